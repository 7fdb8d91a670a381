/*
 * Puts up toast messages through the static Toast::Show and checks them on the ToastService of the
 * running engine. Show takes no engine argument, so each test builds its engine before calling it.
 * Stepping that engine's frame time runs a message down; the last test builds a bare eng::Engine
 * and looks in its log instead.
 */
#include "platform/services/toast.h"

#include <gtest/gtest.h>

#include "testkit/engine/headless_engine.h"

namespace {

using eng::Toast;
using eng::ToastPosition;
using eng::ToastService;

TEST(Toast, ShowsItsTextForItsSecondsOfFrameTimeThenClears) {
    testkit::HeadlessEngine game;
    auto& toasts = game->Get<ToastService>();
    EXPECT_FALSE(toasts.visible());

    Toast::Show("Vehicle Unlocked", 1, ToastPosition::Bottom);
    EXPECT_TRUE(toasts.visible());
    EXPECT_EQ(toasts.text(), "Vehicle Unlocked");
    EXPECT_EQ(toasts.position(), ToastPosition::Bottom);
    game.Step(0.5);
    EXPECT_TRUE(toasts.visible());
    EXPECT_NEAR(toasts.remaining(), 0.5f, 0.02f);
    game.Step(0.5);
    EXPECT_FALSE(toasts.visible());
    EXPECT_EQ(toasts.remaining(), 0.0f);
}

TEST(Toast, DurationsAreOneTwoOrThreeSeconds) {
    testkit::HeadlessEngine game;
    auto& toasts = game->Get<ToastService>();
    // Pairs of seconds asked for and seconds kept: 0 and -4 rise to 1, 10 drops to 3.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 1}, {-4, 1}, {10, 3}};
    for (auto [asked, kept] : cases) {
        Toast::Show("x", asked, ToastPosition::Top);
        EXPECT_EQ(toasts.duration(), kept) << asked;
        // Brackets the expiry: asking for 10 keeps 3, so it shows at 2.9 and is gone at 3.1.
        game.Step(kept - 0.1);
        EXPECT_TRUE(toasts.visible()) << asked;
        game.Step(0.2);
        EXPECT_FALSE(toasts.visible()) << asked;
    }
}

TEST(Toast, RunsOnUnscaledTimeSoAPausedGameStillClearsIt) {
    testkit::HeadlessEngine game;
    eng::Time::SetTimeScale(0);
    Toast::Show("Not Enough Cash", 1);
    game.Step(1.05);
    EXPECT_FALSE(game->Get<ToastService>().visible());
}

TEST(Toast, ANewMessageReplacesTheOneOnScreenWithItsOwnTime) {
    testkit::HeadlessEngine game;
    auto& toasts = game->Get<ToastService>();
    Toast::Show("first", 3, ToastPosition::Top);
    game.Step(2.5);
    Toast::Show("second", 1, ToastPosition::Bottom);
    EXPECT_EQ(toasts.text(), "second");
    EXPECT_EQ(toasts.position(), ToastPosition::Bottom);
    // The first message had 0.5 s left. Showing at 0.9 rules out inheriting that; gone at 1.1
    // rules out adding it.
    game.Step(0.9);
    EXPECT_TRUE(toasts.visible());
    game.Step(0.2);
    EXPECT_FALSE(toasts.visible());
}

TEST(Toast, WithoutTheServiceTheTextIsLogged) {
    eng::Engine engine;
    Toast::Show("Vehicle Unlocked");
    EXPECT_TRUE(engine.log().Contains("toast \"Vehicle Unlocked\" not shown"));
}

}  // namespace
