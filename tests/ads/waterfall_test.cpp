// The advert wrappers' tier waterfall: which tier is asked for, which one shows, what a
// destroy or a close does, and how a waterfall that keeps failing is paced.
#include "ads_fixture.h"

#include "platform/core/log.h"
#include "platform/services/prefs.h"

using adstest::AdsTest;
using eng::AdOutcome;
using game::kTierHf;

namespace {

using WaterfallTest = AdsTest;

TEST_F(WaterfallTest, BannerAllTiersFailOnceThenHfLoadsAndShowsOnlyHf) {
    auto ads = MakeAds();
    sdk().network().Script("ban-hf", {AdOutcome::Fail(0.2), AdOutcome::Fill(0.2)});
    sdk().network().Script("ban-mf", {AdOutcome::Fail(0.2)});
    sdk().network().Script("ban-lf", {AdOutcome::Fail(0.2)});

    ads.manager->_ShowBannerAd();
    game.Step(10);

    EXPECT_EQ(Loads("ban-"), (std::vector<std::string>{"ban-hf", "ban-mf", "ban-lf", "ban-hf"}));
    EXPECT_TRUE(ads.banner->showingBanner_hf);
    EXPECT_FALSE(ads.banner->showingBanner_mf);
    EXPECT_FALSE(ads.banner->showingBanner_lf);
    auto visible = sdk().visibleBanners();
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0].id, ads.banner->bannerView_hf->id());
}

// Both banner wrappers: the tier that loads after the earlier ones failed is the one shown,
// the only flag set, and the one a destroy call removes.
TEST_F(WaterfallTest, BannerShowsTheTierThatLoadsAndDestroyRemovesIt) {
    struct Case {
        bool large;
        int failingTiers;  // _hf, then _mf, fail before the next loads
        const char* shownUnit;
    };
    const Case cases[] = {
        {false, 1, "ban-mf"}, {false, 2, "ban-lf"}, {true, 1, "big-mf"}, {true, 2, "big-lf"},
    };
    for (const Case& c : cases) {
        game = testkit::HeadlessGame();
        SCOPED_TRACE(c.shownUnit);
        auto ads = MakeAds();
        std::string p = c.large ? "big-" : "ban-";
        sdk().network().Script(p + "hf", {AdOutcome::Fail(0.2)});
        sdk().network().Script(p + "mf", {c.failingTiers > 1 ? AdOutcome::Fail(0.2) : AdOutcome::Fill(0.2)});
        sdk().network().Script(p + "lf", {AdOutcome::Fill(0.2)});

        if (c.large) ads.manager->_ShowCustomBanner();
        else ads.manager->_ShowBannerAd();
        game.Step(2);

        bool hf = c.large ? ads.custom->showingBanner_hf : ads.banner->showingBanner_hf;
        bool mf = c.large ? ads.custom->showingBanner_mf : ads.banner->showingBanner_mf;
        bool lf = c.large ? ads.custom->showingBanner_lf : ads.banner->showingBanner_lf;
        EXPECT_FALSE(hf);
        EXPECT_EQ(mf, c.failingTiers == 1);
        EXPECT_EQ(lf, c.failingTiers == 2);
        auto visible = sdk().visibleBanners();
        ASSERT_EQ(visible.size(), 1u);
        EXPECT_EQ(visible[0].unitId, c.shownUnit);
        EXPECT_EQ(visible[0].position, c.large ? eng::AdPosition::BottomRight : eng::AdPosition::Top);
        std::uint64_t shown = visible[0].id;

        if (c.large) ads.manager->_DestroyCustomBannerAd();
        else ads.manager->_DestroyBannerAd();
        EXPECT_TRUE(sdk().IsDestroyed(shown));
        EXPECT_TRUE(sdk().visibleBanners().empty());
        // The flags stay as they were.
        EXPECT_EQ(c.large ? ads.custom->showingBanner_lf : ads.banner->showingBanner_lf, c.failingTiers == 2);
    }
}

TEST_F(WaterfallTest, BannerDestroyWithNothingShowingDoesNothing) {
    auto ads = MakeAds();
    Network(0.0);
    ads.manager->_ShowBannerAd();
    game.Step(1);
    ads.manager->_DestroyBannerAd();
    ads.manager->_DestroyCustomBannerAd();
    EXPECT_FALSE(sdk().IsDestroyed(ads.banner->bannerView_mf->id()));
}

TEST_F(WaterfallTest, EarlierBannerStaysOnScreenWhenTheMenuAsksAgain) {
    auto ads = MakeAds();
    Network(1.0, 0.2);
    ads.manager->_ShowBannerAd();
    game.Step(1);
    ads.manager->_ShowBannerAd();
    game.Step(1);
    EXPECT_EQ(sdk().visibleBanners().size(), 2u);
    ads.manager->_DestroyBannerAd();  // only the current _hf view goes
    EXPECT_EQ(sdk().visibleBanners().size(), 1u);
}

TEST_F(WaterfallTest, InterstitialShowsHfThenMfAfterHfClosed) {
    auto ads = MakeAds();
    // First call: _hf fails, _mf is asked for and takes a while. A second call before it
    // answers finds nothing loaded and asks for _hf again, which loads first.
    sdk().network().Script("int-hf", {AdOutcome::Fail(0.1), AdOutcome::Fill(0.2), AdOutcome::Fill(30)});
    sdk().network().Script("int-mf", {AdOutcome::Fill(1.0)});
    ads.manager->_ShowInterstitialAd();
    game.Step(0.5);
    ads.manager->_ShowInterstitialAd();
    EXPECT_EQ(ShownId(), 0u);
    game.Step(2);
    ASSERT_TRUE(ads.interstitial->adisLoaded_hf);
    ASSERT_TRUE(ads.interstitial->adisLoaded_mf);

    std::uint64_t hf = ads.interstitial->interstitial_hf->id();
    std::uint64_t mf = ads.interstitial->interstitial_mf->id();
    ads.manager->_ShowInterstitialAd();
    EXPECT_EQ(ShownId(), hf);

    CloseAdvert();
    EXPECT_TRUE(sdk().IsDestroyed(hf));
    EXPECT_EQ(sdk().LoadCount("int-hf"), 3);
    EXPECT_FALSE(ads.interstitial->adisLoaded_hf);

    ads.manager->_ShowInterstitialAd();  // _hf is still loading
    EXPECT_EQ(ShownId(), mf);
}

TEST_F(WaterfallTest, ShownAndClosedMfKeepsItsFlagAndTheSdkIgnoresShowingItAgain) {
    auto ads = MakeAds();
    sdk().network().Script("int-hf", {AdOutcome::Fail(0.1), AdOutcome::Fill(30)});
    sdk().network().Script("int-mf", {AdOutcome::Fill(0.1)});
    ads.manager->_ShowInterstitialAd();
    game.Step(1);
    ads.manager->_ShowInterstitialAd();
    EXPECT_EQ(ShownId(), ads.interstitial->interstitial_mf->id());
    CloseAdvert();  // _mf destroyed, _hf asked for again and slow to answer
    game.Step(0.5);
    EXPECT_TRUE(ads.interstitial->adisLoaded_mf);
    ads.manager->_ShowInterstitialAd();
    EXPECT_EQ(ShownId(), 0u);
}

TEST_F(WaterfallTest, RewardedWithNothingLoadedShowsNothingAndRequestsHf) {
    auto ads = MakeAds();
    Network(1.0, 0.0);
    ads.manager->_ShowRewardedAd();
    EXPECT_EQ(ShownId(), 0u);
    EXPECT_EQ(Loads("rew-"), std::vector<std::string>{"rew-hf"});
    // The answer comes at the frame boundary, never inside the call.
    EXPECT_FALSE(ads.rewarded->adisLoaded_hf);
    game.Frames(1);
    EXPECT_TRUE(ads.rewarded->adisLoaded_hf);
    EXPECT_EQ(ShownId(), 0u);
}

TEST_F(WaterfallTest, WatchedRewardedVideoChangesNoPreferenceAndOnlyLogs) {
    auto ads = MakeAds();
    Network(1.0, 0.2);
    eng::PlayerPrefs::SetInt("TotalCash", 500);
    sdk().reward = {2.5, "Gems"};
    ads.manager->_ShowRewardedAd();
    game.Step(1);
    auto before = game->Get<eng::PrefsStore>().List();
    std::size_t linesBefore = game->log().entries().size();

    ads.manager->_ShowRewardedAd();
    ASSERT_NE(ShownId(), 0u);
    EXPECT_FALSE(sdk().CloseFullScreenAdvert());  // no close button while the video plays
    game.Step(sdk().rewardedVideoLength + 0.1);
    ASSERT_TRUE(sdk().CloseFullScreenAdvert());
    game.Step(1);

    auto after = game->Get<eng::PrefsStore>().List();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].key, before[i].key);
        EXPECT_EQ(after[i].value, before[i].value);
    }
    std::vector<std::string> lines;
    for (std::size_t i = linesBefore; i < game->log().entries().size(); ++i) lines.push_back(game->log().entries()[i].text);
    EXPECT_EQ(lines, std::vector<std::string>{"HandleRewardedAdRewarded event received for 2.5 Gems"});
    // Closing asked for _hf again; the watched advert was not destroyed.
    EXPECT_EQ(sdk().LoadCount("rew-hf"), 2);
}

TEST(RewardLogLine, AmountInItsShortestDecimalForm) {
    struct Case {
        double amount;
        const char* type;
        const char* line;
    };
    const Case cases[] = {
        {10, "coins", "HandleRewardedAdRewarded event received for 10 coins"},
        {2.5, "Gems", "HandleRewardedAdRewarded event received for 2.5 Gems"},
        {0.1, "", "HandleRewardedAdRewarded event received for 0.1 "},
        {-1, "x", "HandleRewardedAdRewarded event received for -1 x"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::RewardLogLine(c.amount, c.type), c.line);
}

// --- pacing -------------------------------------------------------------------------------

TEST_F(WaterfallTest, FailingPassesPauseTwoSecondsDoublingToAMinute) {
    auto ads = MakeAds();
    Network(0.0, 0.5);
    ads.manager->_ShowBannerAd();
    game.Step(400);

    // Each pass is three 0.5 s failures, then the pause before the next pass's _hf.
    auto starts = LoadTimes("ban-hf");
    ASSERT_GE(starts.size(), 9u);
    const double pauses[] = {2, 4, 8, 16, 32, 60, 60, 60};
    for (std::size_t i = 0; i < std::size(pauses); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(starts[i + 1] - starts[i], 1.5 + pauses[i], 0.1);
    }
}

TEST_F(WaterfallTest, TenMinutesOfFailuresStayBoundedAndALaterFillIsPickedUp) {
    auto ads = MakeAds();
    Network(0.0, 0.5);
    ads.manager->_ShowBannerAd();
    ads.manager->_ShowCustomBanner();
    ads.manager->_ShowInterstitialAd();
    ads.manager->_ShowRewardedAd();
    // A player pressing the interstitial buttons over and over does not multiply chains.
    for (int i = 0; i < 5; ++i) {
        game.Step(0.2);
        ads.manager->_ShowInterstitialAd();
    }
    game.Step(600);

    // About 15 passes of three requests in ten minutes; unpaced it would be 1200.
    for (const char* prefix : {"ban-", "big-", "int-", "rew-"}) {
        SCOPED_TRACE(prefix);
        EXPECT_LE(Loads(prefix).size(), 60u);
        EXPECT_GE(Loads(prefix).size(), 30u);  // it keeps trying
    }

    Network(1.0, 0.5);
    game.Step(62);
    EXPECT_EQ(sdk().visibleBanners().size(), 2u);
    EXPECT_TRUE(ads.interstitial->adisLoaded_hf);
    EXPECT_TRUE(ads.rewarded->adisLoaded_hf);
}

TEST_F(WaterfallTest, FacadeCallDuringThePauseStartsAPassAtOnce) {
    auto ads = MakeAds();
    Network(0.0, 0.5);
    ads.manager->_ShowInterstitialAd();
    game.Step(20);  // several passes: now waiting 16 s or more
    ASSERT_TRUE(ads.interstitial->PassPaused());
    int before = sdk().LoadCount("int-hf");
    ads.manager->_ShowInterstitialAd();
    EXPECT_EQ(sdk().LoadCount("int-hf"), before + 1);
    EXPECT_FALSE(ads.interstitial->PassPaused());
}

TEST_F(WaterfallTest, ALoadResetsThePause) {
    auto ads = MakeAds();
    Network(0.0, 0.5);
    ads.manager->_ShowBannerAd();
    game.Step(30);
    EXPECT_GT(ads.banner->pacing().nextPause(), game::WaterfallPacing::kFirstPause);
    Network(1.0, 0.5);
    ads.manager->_ShowBannerAd();
    game.Step(1);
    EXPECT_EQ(ads.banner->pacing().nextPause(), game::WaterfallPacing::kFirstPause);
}

TEST_F(WaterfallTest, PausedGameStillGetsItsAdverts) {
    auto ads = MakeAds();
    Network(0.0, 0.5);
    ads.manager->_ShowBannerAd();
    game.Step(2);
    eng::Time::SetTimeScale(0);
    Network(1.0, 0.5);
    game.Step(5);
    EXPECT_EQ(sdk().visibleBanners().size(), 1u);
}

}  // namespace
