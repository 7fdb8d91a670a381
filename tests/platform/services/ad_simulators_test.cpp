// Our advert simulators: the simulated network's scripted and seeded answers, the ads SDK's
// posted events and shown adverts, and the second ad network's placements.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/services/ad_fill.h"
#include "platform/services/ads_sdk.h"
#include "platform/services/second_ad_network.h"

namespace {

using eng::AdOutcome;
using eng::SimulatedAdNetwork;

// Scripted answers belong to one unit id and are used up in order. The third call for "u" finds
// its script empty and falls back to the policy, whose latency bounds are both 1.0, so the delay
// is exact. "other" has no script and takes the policy at once.
TEST(SimulatedAdNetwork, ScriptedOutcomesComeFirstThenThePolicy) {
    SimulatedAdNetwork net({0.0, 1.0, 1.0, 3});
    net.Script("u", {AdOutcome::Fill(0.25), AdOutcome::Fill(0.5)});
    AdOutcome a = net.Next("u"), b = net.Next("u"), c = net.Next("u");
    EXPECT_TRUE(a.fills);
    EXPECT_EQ(a.latency, 0.25);
    EXPECT_TRUE(b.fills);
    EXPECT_EQ(b.latency, 0.5);
    EXPECT_FALSE(c.fills);  // fill rate 0
    EXPECT_EQ(c.latency, 1.0);
    EXPECT_FALSE(net.Next("other").fills);
}

// Two networks with the same policy and seed are asked in step, so answer i of one must equal
// answer i of the other. An extra draw on one side alone would break the match.
TEST(SimulatedAdNetwork, SeededPolicyRepeatsAndKeepsToItsBounds) {
    SimulatedAdNetwork::Policy p{0.5, 0.3, 1.5, 42};
    SimulatedAdNetwork a(p), b(p);
    int fills = 0;
    for (int i = 0; i < 1000; ++i) {
        AdOutcome x = a.Next("u"), y = b.Next("u");
        EXPECT_EQ(x.fills, y.fills);
        EXPECT_EQ(x.latency, y.latency);
        EXPECT_GE(x.latency, 0.3);
        EXPECT_LE(x.latency, 1.5);
        fills += x.fills;
    }
    // At a fill rate of 0.5, 1000 draws average 500 fills with a standard deviation of about 16,
    // so 60 leaves nearly four deviations. The seed is fixed, so the count does not change from
    // run to run.
    EXPECT_NEAR(fills, 500, 60);
}

// Gives each test its own engine with an ads SDK in it and moves time only by stepping frames. The
// engine must be declared before the reference, because members are initialised in that order and
// the reference comes from engine.Add.
class AdsSdkTest : public ::testing::Test {
protected:
    eng::Engine engine;
    eng::AdsSdk& sdk = engine.Add(std::make_unique<eng::AdsSdk>(engine.time()));
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
    // Adding 0.5 rounds to the nearest frame; a plain cast would lose one whenever the product
    // falls just below a whole number. Seconds(0.2) steps 12 frames.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
};

// Even with both latency bounds at zero, no handler may run before the next frame, so callers can
// finish their own setup after LoadAd or Initialize returns.
TEST_F(AdsSdkTest, EventsArePostedNeverRaisedInsideTheCall) {
    sdk.network().SetPolicy({1.0, 0.0, 0.0, 1});
    int loaded = 0, initialised = 0;
    // Adding the flag counts only callbacks that report ready; one reporting false would leave the
    // count at 0.
    sdk.Initialize([&](const eng::InitializationStatus& s) { initialised += s.ready; });
    eng::InterstitialAd ad(sdk, "u");
    ad.OnAdLoaded = [&] { ++loaded; };
    ad.LoadAd(eng::AdRequestBuilder().Build());
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(initialised, 0);
    Frames(1);
    EXPECT_EQ(loaded, 1);
    // Twelve more frames are allowed for initialisation, which may take longer than the load; the
    // test does not fix the exact frame.
    Seconds(0.2);
    EXPECT_EQ(initialised, 1);
    EXPECT_TRUE(sdk.initialized());
}

TEST_F(AdsSdkTest, InitializeRaisesTheSetError) {
    sdk.initializeError = "blocked";
    // Unlike a failed load, this error leaves the call itself as an exception, so a caller has to
    // catch it around Initialize.
    EXPECT_THROW(sdk.Initialize({}), eng::AdsSdkError);
}

TEST_F(AdsSdkTest, LatencyDelaysTheAnswerAndFailuresCarryAnError) {
    // The scripted failure is due after 1.0 s. The checks stand at 54 frames (0.9 s) and 66 frames
    // (1.1 s), far enough to either side that frame rounding cannot decide the result.
    sdk.network().Script("u", {AdOutcome::Fail(1.0)});
    std::string error;
    eng::BannerView view(sdk, "u", eng::AdSize::Banner(), eng::AdPosition::Top);
    view.OnAdFailedToLoad = [&](const eng::AdError& e) { error = e.message; };
    view.LoadAd({});
    Seconds(0.9);
    EXPECT_TRUE(error.empty());
    Seconds(0.2);
    EXPECT_FALSE(error.empty());
}

// Each refused Show is silent: the only evidence is which advert, if any, is on screen. The steps
// build on one another, so their order matters.
TEST_F(AdsSdkTest, ShowIsIgnoredWhenNotLoadedAlreadyShownOrDestroyed) {
    sdk.network().SetPolicy({1.0, 0.1, 0.1, 1});
    eng::InterstitialAd a(sdk, "a"), b(sdk, "b");
    a.Show();  // not loaded yet
    EXPECT_FALSE(sdk.fullScreenAdvert());
    a.LoadAd({});
    b.LoadAd({});
    Seconds(0.5);
    // This also proves that the early a.Show() was dropped and not remembered: had it taken effect
    // on loading, a would be up now and b would be refused.
    b.Show();
    a.Show();  // another advert is up
    ASSERT_TRUE(sdk.fullScreenAdvert());
    EXPECT_EQ(sdk.fullScreenAdvert()->id, b.id());
    // The close button has to be due first, or CloseFullScreenAdvert would refuse and the ASSERT
    // would end the test.
    Seconds(sdk.interstitialCloseWait);
    ASSERT_TRUE(sdk.CloseFullScreenAdvert());
    b.Show();  // shown already
    EXPECT_FALSE(sdk.fullScreenAdvert());
    // The advert of a is loaded and has never been on screen, so after this call only its
    // destruction can explain why Show does nothing.
    a.Destroy();
    a.Show();  // destroyed
    EXPECT_FALSE(sdk.fullScreenAdvert());
    EXPECT_TRUE(sdk.IsDestroyed(a.id()));
}

// With a wait of 2 s, the first check comes 1.9 s after Show and the second at 2.1 s. Closing
// takes the advert down at once, but OnAdClosed is posted and needs one more frame.
TEST_F(AdsSdkTest, AnInterstitialGetsItsCloseButtonAfterItsWaitAndClosingSendsClosedAtTheNextFrame) {
    sdk.network().SetPolicy({1.0, 0.1, 0.1, 1});
    sdk.interstitialCloseWait = 2;
    int closed = 0;
    eng::InterstitialAd ad(sdk, "u");
    ad.OnAdClosed = [&] { ++closed; };
    ad.LoadAd({});
    Seconds(0.5);
    ad.Show();
    Seconds(1.9);
    EXPECT_FALSE(sdk.fullScreenAdvert()->closeButton);
    EXPECT_FALSE(sdk.CloseFullScreenAdvert());
    Seconds(0.2);
    EXPECT_TRUE(sdk.fullScreenAdvert()->closeButton);
    ASSERT_TRUE(sdk.CloseFullScreenAdvert());
    EXPECT_EQ(closed, 0);
    Frames(1);
    EXPECT_EQ(closed, 1);
    // Nothing is on screen any more, so a second close reports false and posts nothing.
    EXPECT_FALSE(sdk.CloseFullScreenAdvert());
}

// The video lasts 3 s and is checked at 2.5 s and 3.5 s. Both handlers append to one list, which
// pins their order, the reward before the close, but not the frame in which the reward arrived.
TEST_F(AdsSdkTest, RewardedGetsItsCloseButtonAndRewardAfterTheVideo) {
    sdk.network().SetPolicy({1.0, 0.1, 0.1, 1});
    sdk.rewardedVideoLength = 3;
    std::vector<std::string> events;
    eng::RewardedAd ad(sdk, "u");
    ad.OnUserEarnedReward = [&](const eng::AdReward& r) { events.push_back("reward " + r.type); };
    ad.OnAdClosed = [&] { events.push_back("closed"); };
    ad.LoadAd({});
    Seconds(0.5);
    ad.Show();
    Seconds(2.5);
    EXPECT_FALSE(sdk.fullScreenAdvert()->closeButton);
    EXPECT_FALSE(sdk.CloseFullScreenAdvert());
    Seconds(1);
    EXPECT_TRUE(sdk.fullScreenAdvert()->closeButton);
    EXPECT_TRUE(sdk.CloseFullScreenAdvert());
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"reward coins", "closed"}));
}

TEST_F(AdsSdkTest, DroppedBannerViewStaysOnScreenUntilDestroyed) {
    sdk.network().SetPolicy({1.0, 0.1, 0.1, 1});
    auto view = std::make_unique<eng::BannerView>(sdk, "u", eng::AdSize::MediumRectangle(), eng::AdPosition::BottomRight);
    // A banner remembers a Show made before loading, whereas an interstitial drops it.
    view->Show();  // before it has loaded: appears once it does
    view->LoadAd({});
    EXPECT_TRUE(sdk.visibleBanners().empty());
    Seconds(0.5);
    ASSERT_EQ(sdk.visibleBanners().size(), 1u);
    view->Hide();
    EXPECT_TRUE(sdk.visibleBanners().empty());
    view->Show();
    // Only the C++ object goes here; Destroy was not called. The SDK still holds the banner, so
    // code that drops a view without destroying it leaves the advert on screen.
    view.reset();
    EXPECT_EQ(sdk.visibleBanners().size(), 1u);
}

// The handler replaces the very object that holds it, so the SDK must not touch that object once
// the handler returns.
TEST_F(AdsSdkTest, HandlerMayDropItsOwnAdvertObject) {
    sdk.network().SetPolicy({1.0, 0.1, 0.1, 1});
    auto ad = std::make_unique<eng::InterstitialAd>(sdk, "u");
    int calls = 0;
    ad->OnAdLoaded = [&] {
        // Counting comes before the assignment because the assignment destroys the advert and its
        // stored handler, which may take these captures with it.
        ++calls;
        ad = std::make_unique<eng::InterstitialAd>(sdk, "u");
    };
    ad->LoadAd({});
    Seconds(0.5);
    EXPECT_EQ(calls, 1);
}

TEST(PlaceAdvert, AnchorsOnA1280By720Screen) {
    struct Case {
        eng::AdSize size;
        eng::AdPosition position;
        eng::AdRect rect;
    };
    // The origin is the top left corner. A centred banner has x = (1280 - 320) / 2 = 480, and at
    // the bottom y = 720 - 50 = 670. The rectangle sits at 1280 - 300 = 980 and 720 - 250 = 470 in
    // the corner, and at 490, 235 in the centre.
    const Case cases[] = {
        {eng::AdSize::Banner(), eng::AdPosition::Top, {480, 0, 320, 50}},
        {eng::AdSize::Banner(), eng::AdPosition::Bottom, {480, 670, 320, 50}},
        {eng::AdSize::MediumRectangle(), eng::AdPosition::BottomRight, {980, 470, 300, 250}},
        {eng::AdSize::MediumRectangle(), eng::AdPosition::TopLeft, {0, 0, 300, 250}},
        {eng::AdSize::MediumRectangle(), eng::AdPosition::Center, {490, 235, 300, 250}},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::PlaceAdvert(c.size, c.position, 1280, 720), c.rect);
}

class SecondNetworkTest : public ::testing::Test {
protected:
    eng::Engine engine;
    eng::SecondAdNetwork& net = engine.Add(std::make_unique<eng::SecondAdNetwork>(engine.time()));
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.Frame(1.0f / 60);
    }
};

TEST_F(SecondNetworkTest, InitialisationSucceedsOrFailsAfterTheCall) {
    struct Case {
        std::string gameId;
        bool fails;
        bool expectReady;
    };
    // A missing game id fails by itself, without the switch, and a good id fails when the switch
    // is set. Each case runs in an engine of its own, so one outcome cannot carry over.
    const Case cases[] = {{"g", false, true}, {"", false, false}, {"g", true, false}};
    for (const Case& c : cases) {
        eng::Engine e;
        eng::SecondAdNetwork& n = e.Add(std::make_unique<eng::SecondAdNetwork>(e.time()));
        n.initializeFails = c.fails;
        int ok = 0, failed = 0;
        n.Initialize(c.gameId, true, [&] { ++ok; }, [&](const std::string&) { ++failed; });
        // Neither callback may run inside Initialize. The 30 frames that follow give it half a
        // second, after which exactly one of the two must have run, once.
        EXPECT_EQ(ok + failed, 0);
        for (int i = 0; i < 30; ++i) e.Frame(1.0f / 60);
        EXPECT_EQ(ok, c.expectReady ? 1 : 0);
        EXPECT_EQ(failed, c.expectReady ? 0 : 1);
        EXPECT_EQ(n.initialized(), c.expectReady);
    }
}

TEST_F(SecondNetworkTest, LoadedPlacementShowsOnceAndCloseCompletes) {
    net.network().SetPolicy({1.0, 0.1, 0.1, 1});
    net.Initialize("g", false, {}, {});
    // Initialisation finishes over later frames, so the load has to wait for it.
    Seconds(0.5);
    int loaded = 0, failures = 0, completed = 0;
    net.Load("P", [&](const std::string&) { ++loaded; }, {});
    Seconds(0.5);
    ASSERT_EQ(loaded, 1);
    eng::SecondNetworkShowListener l;
    l.onFailure = [&](const std::string&, const std::string&) { ++failures; };
    l.onComplete = [&](const std::string&) { ++completed; };
    net.Show("P", l);
    ASSERT_TRUE(net.fullScreenAdvert());
    // No close button until its wait is over: the advert stays up and nothing completes.
    Seconds(net.interstitialCloseWait - 0.5);
    EXPECT_FALSE(net.screenAdvert()->closable);
    EXPECT_FALSE(net.CloseFullScreenAdvert());
    // This brings the time since Show to 0.4 s short of the wait; the refused close must have
    // changed nothing. The next half second passes the wait by 0.1 s.
    Seconds(0.1);
    EXPECT_TRUE(net.fullScreenAdvert());
    EXPECT_EQ(completed, 0);
    Seconds(0.5);
    EXPECT_TRUE(net.screenAdvert()->closable);
    EXPECT_TRUE(net.CloseFullScreenAdvert());
    Seconds(0.1);
    EXPECT_EQ(completed, 1);
    // A repeated Show is reported through onFailure here, whereas the interstitial of the other
    // SDK ignores it silently.
    net.Show("P", l);  // shown already
    Seconds(0.1);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(net.fullScreenAdvert());
}

}  // namespace
