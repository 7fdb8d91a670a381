// The ads facade: identifiers and test mode handed to the wrappers on creation, the
// banner's edge, an SDK that fails to start, the first interstitial of a run, and the
// second network reached through its initializer and interstitial loader.
#include "ads_fixture.h"

using adstest::AdsObject;
using adstest::AdsTest;
using eng::AdOutcome;

namespace {

using FacadeTest = AdsTest;

TEST_F(FacadeTest, CreationSetsInstanceAndCopiesLiveIdentifiers) {
    auto ads = MakeAds();
    EXPECT_EQ(game::AdsManager::instance.get(), ads.manager);
    EXPECT_EQ(ads.interstitial->interstitialId_hf, "int-hf");
    EXPECT_EQ(ads.interstitial->interstitialId_mf, "int-mf");
    EXPECT_EQ(ads.interstitial->interstitialId_lf, "int-lf");
    EXPECT_EQ(ads.banner->bannerId_hf, "ban-hf");
    EXPECT_EQ(ads.banner->bannerId_lf, "ban-lf");
    EXPECT_EQ(ads.custom->customBannerId_mf, "big-mf");
    EXPECT_EQ(ads.rewarded->rewardedId_lf, "rew-lf");
    EXPECT_FALSE(ads.interstitial->TestAds || ads.banner->TestAds || ads.custom->TestAds || ads.rewarded->TestAds);
    // Live mode has a single identifier for the second network, so both platform fields receive
    // the same one.
    EXPECT_EQ(ads.initializer->androidGameId, "alt-live");
    EXPECT_EQ(ads.initializer->iOSGameId, "alt-live");
    EXPECT_FALSE(ads.initializer->testMode);
    // MakeAds returns after the frame in which the second network begins starting; this step gives
    // it time to finish.
    game.Step(1);
    EXPECT_EQ(second().gameId(), "alt-live");
    EXPECT_FALSE(second().testMode());
}

TEST_F(FacadeTest, TestModeUsesTheSampleUnitsOnEveryTierAndTheSecondNetworksTestIds) {
    auto ads = MakeAds([](AdsObject& a) { a.manager->adsType = game::AdsType::TestAds; });
    // With nothing filling, each wrapper walks through all three of its tiers. Three failures of
    // 0.2 s take 0.6 s and the pause before the next pass is 2 s, so the one-second step below
    // sees exactly one pass: 4 wrappers x 3 tiers = 12 loads.
    Network(0.0, 0.2);
    ads.manager->_ShowBannerAd();
    ads.manager->_ShowCustomBanner();
    ads.manager->_ShowInterstitialAd();
    ads.manager->_ShowRewardedAd();
    game.Step(1);  // one full pass of each

    const std::vector<std::string> all = Loads();
    ASSERT_EQ(all.size(), 12u);
    // The standard and the custom banner share one sample unit, which gives 3 + 3 loads.
    EXPECT_EQ(sdk().LoadCount(game::kTestBannerId), 6);
    EXPECT_EQ(sdk().LoadCount(game::kTestInterstitialId), 3);
    EXPECT_EQ(sdk().LoadCount(game::kTestRewardedId), 3);
    EXPECT_EQ(ads.initializer->androidGameId, "alt-test-android");
    EXPECT_EQ(ads.initializer->iOSGameId, "alt-test-ios");
    EXPECT_TRUE(ads.initializer->testMode);
    EXPECT_EQ(second().gameId(), "alt-test-android");
    EXPECT_TRUE(second().testMode());
}

TEST_F(FacadeTest, StandardBannerSitsAtTheChosenEdge) {
    struct Case {
        game::BannerPosition position;
        bool wrapperTopBanner;  // the wrapper's own value before the facade runs
        eng::AdPosition expected;
        int y;  // on a 1280 x 720 screen
    };
    // The y values follow from a 320 x 50 banner: 0 at the top edge, 720 - 50 = 670 at the bottom.
    // Centred, its x is (1280 - 320) / 2 = 480 in each case.
    const Case cases[] = {
        {game::BannerPosition::Top, false, eng::AdPosition::Top, 0},
        {game::BannerPosition::Bottom, false, eng::AdPosition::Bottom, 670},
        {game::BannerPosition::Bottom, true, eng::AdPosition::Top, 0},  // Bottom leaves it alone
    };
    for (const Case& c : cases) {
        // A new game for each case keeps the previous case's banner out of the visible list, which
        // must hold exactly one.
        game = testkit::HeadlessGame();
        auto ads = MakeAds([&](AdsObject& a) {
            a.manager->bannerPosition = c.position;
            a.banner->TopBanner = c.wrapperTopBanner;
        });
        Network(1.0, 0.2);
        ads.manager->_ShowBannerAd();
        game.Step(1);
        auto visible = sdk().visibleBanners();
        ASSERT_EQ(visible.size(), 1u);
        EXPECT_EQ(visible[0].position, c.expected);
        EXPECT_EQ(visible[0].size, eng::AdSize::Banner());
        EXPECT_EQ(eng::PlaceAdvert(visible[0].size, visible[0].position, 1280, 720),
                  (eng::AdRect{480, c.y, 320, 50}));
    }
}

TEST_F(FacadeTest, SdkStartErrorSilencesTheSixSdkOperationsButNotTheSecondNetwork) {
    // Set before MakeAds, because the SDK starts in the frame that MakeAds runs.
    sdk().initializeError = "no advertising on this device";
    auto ads = MakeAds();
    Network(1.0, 0.2);
    EXPECT_FALSE(ads.manager->AdsLoaded());
    // Counted after the start, so that lines logged while starting do not matter and only the
    // calls below are measured.
    std::size_t linesAfterStart = game->log().entries().size();

    game.Step(2);  // the second network is up and has loaded its advert
    ads.manager->_ShowInterstitialAd();
    ads.manager->_ShowBannerAd();
    ads.manager->_ShowCustomBanner();
    ads.manager->_DestroyCustomBannerAd();
    ads.manager->_DestroyBannerAd();
    ads.manager->_ShowRewardedAd();
    game.Step(2);
    // A first call normally just requests an advert and a later one shows it, so the full-screen
    // calls are repeated after two seconds, when a load would have had time to fill.
    ads.manager->_ShowInterstitialAd();
    ads.manager->_ShowRewardedAd();

    EXPECT_TRUE(sdk().loads().empty());
    EXPECT_TRUE(sdk().visibleBanners().empty());
    EXPECT_FALSE(sdk().fullScreenAdvert());
    EXPECT_FALSE(sdk().initialized());
    EXPECT_EQ(game->log().entries().size(), linesAfterStart);  // nothing is reported

    // The second network has its own start result, so the SDK's error must leave this flag set.
    ASSERT_TRUE(ads.initializer->canShowAd);
    ads.manager->_ShowAltAd();
    game.Frames(1);
    auto shown = second().fullScreenAdvert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->placementId, "Interstitial_Android");
}

TEST_F(FacadeTest, SdkStartsBeforeTheFirstFrameWithoutWaiting) {
    auto ads = MakeAds();
    EXPECT_TRUE(ads.manager->AdsLoaded());
    ads.manager->_ShowBannerAd();  // before the SDK has finished starting
    // Checked before another frame runs: the request goes out inside the call itself and is not
    // held back until the SDK is ready.
    EXPECT_EQ(Loads("ban-").size(), 1u);
    game.Step(1);
    EXPECT_TRUE(sdk().initialized());
}

TEST_F(FacadeTest, FirstInterstitialOfARunShowsNothingTheNextOneShows) {
    auto ads = MakeAds();
    Network(1.0, 0.5);
    ads.manager->_ShowInterstitialAd();
    // The first call finds nothing loaded and requests an advert that fills after 0.5 s. This step
    // ends before the fill and the next one well after it, so the second call has an advert ready
    // and shows it at once, without a frame in between.
    game.Step(0.1);
    EXPECT_FALSE(sdk().fullScreenAdvert());
    game.Step(1);
    ads.manager->_ShowInterstitialAd();
    auto shown = sdk().fullScreenAdvert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->unitId, "int-hf");
    EXPECT_EQ(shown->format, eng::AdFormat::Interstitial);
    EXPECT_FALSE(shown->closeButton);  // it comes after the interstitial's wait
    game.Step(sdk().interstitialCloseWait + 0.1);
    EXPECT_TRUE(sdk().fullScreenAdvert()->closeButton);
}

TEST_F(FacadeTest, ServesEverySceneAfterASceneChange) {
    // The new scene creates nothing, so an instance found after the change can only be the object
    // that MakeAds marked to survive scene loads.
    game->RegisterScene("Next", [](eng::Engine&, const std::string&) { return true; });
    MakeAds();
    Network(1.0, 0.2);
    ASSERT_TRUE(game->LoadSceneImmediate("Next"));
    game.Step(0.1);
    ASSERT_TRUE(game::AdsManager::instance);
    game::AdsManager::instance->_ShowBannerAd();
    game.Step(1);
    EXPECT_EQ(sdk().visibleBanners().size(), 1u);
}

TEST_F(FacadeTest, MissingWrapperStopsCreationAtThatStepWithAnError) {
    // Built by hand because MakeAds adds all the wrappers. The facade sets `instance` before it
    // looks for them, so it is still reachable here although creation stopped at the first one
    // missing.
    game->BeginCreation();
    auto& go = game->CreateObject("Ads");
    auto& manager = go.AddComponent<game::AdsManager>();
    manager.adsType = game::AdsType::LiveAds;
    game->EndCreation();
    EXPECT_TRUE(game::AdsManager::instance);
    EXPECT_TRUE(game->log().Contains("AdsManager.admobInterstitial"));
}

// --- the second network -----------------------------------------------------------------------

TEST_F(FacadeTest, SecondNetworkUsesThePlatformsIdentifiers) {
    struct Case {
        bool iPhone;
        const char* gameId;  // test mode: the two test identifiers differ
        const char* placement;
    };
    // Test mode is needed to tell the platforms apart, since live mode copies one identifier into
    // both fields.
    const Case cases[] = {{false, "alt-test-android", "Interstitial_Android"},
                          {true, "alt-test-ios", "Interstitial_iOS"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        game = testkit::HeadlessGame();
        // The platform and the network's policy are set before MakeAds, whose frame already begins
        // starting the second network.
        second().runningOnIPhone = c.iPhone;
        Network(1.0, 0.2);
        auto ads = MakeAds([](AdsObject& a) { a.manager->adsType = game::AdsType::TestAds; });
        game.Step(1);
        EXPECT_EQ(second().gameId(), c.gameId);
        EXPECT_EQ(ads.alt->adUnitId(), c.placement);
        // The one load comes without any facade call: the interstitial requests its advert by
        // itself once the network is up.
        EXPECT_EQ(second().loads(), std::vector<std::string>{c.placement});
        EXPECT_TRUE(ads.alt->adLoaded());
    }
}

TEST_F(FacadeTest, SecondNetworkStartFailureClearsCanShow) {
    second().initializeFails = true;
    auto ads = MakeAds();
    game.Step(1);
    EXPECT_FALSE(ads.initializer->canShowAd);
    // Called although the flag is clear: it must show nothing, and must not set off the reload
    // that a failed show brings once the network is running.
    ads.manager->_ShowAltAd();
    game.Step(1);
    EXPECT_FALSE(second().fullScreenAdvert());
    EXPECT_TRUE(second().loads().empty());
}

TEST_F(FacadeTest, AltInterstitialReloadsAfterFailedShowButNotAfterACompletedOne) {
    auto ads = MakeAds();
    Network(1.0, 0.2);
    game.Step(1);
    // This is the load made at start, the baseline for the counts below: still 1 after a completed
    // show, 2 after a failed one.
    ASSERT_EQ(second().loads().size(), 1u);
    ads.manager->_ShowAltAd();
    // The advert can be closed only once its wait has passed, hence the extra 0.1 s.
    game.Step(second().interstitialCloseWait + 0.1);
    ASSERT_TRUE(second().CloseFullScreenAdvert());
    game.Step(1);
    EXPECT_EQ(second().loads().size(), 1u);  // completed: no new load

    ads.manager->_ShowAltAd();  // nothing loaded: the show fails and a load follows
    game.Step(1);
    EXPECT_EQ(second().loads().size(), 2u);
    EXPECT_TRUE(ads.alt->adLoaded());
}

TEST_F(FacadeTest, AltInterstitialFailedLoadsArePacedAndAFillIsPickedUp) {
    auto ads = MakeAds();
    Network(0.0, 0.5);
    // Retrying straight after each 0.5 s failure would make about 1200 loads in these 600 s. The
    // upper bound shows that the retries are spaced out, the lower one that they never stop.
    game.Step(600);
    EXPECT_LE(second().loads().size(), 20u);
    EXPECT_GE(second().loads().size(), 10u);
    Network(1.0, 0.5);
    // Long enough for a pause of up to a minute that is already running, plus the 0.5 s the fill
    // takes.
    game.Step(62);
    EXPECT_TRUE(ads.alt->adLoaded());
}

}  // namespace
