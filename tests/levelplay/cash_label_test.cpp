// The cash counters: they follow the stored cash, and a rise shows as "+N" for a while,
// also on a paused level.
#include <gtest/gtest.h>

#include "levelplay/cash_label.h"
#include "levelplay/prefs_keys.h"
#include "platform/core/time.h"
#include "platform/services/prefs.h"
#include "testkit/headless.h"

namespace {

TEST(CashLabel, FollowsTheStoredCashAndShowsAGainForAWhile) {
    testkit::HeadlessGame game;
    eng::PlayerPrefs::SetInt(game::keys::Earning, 120);
    auto& counter = game->CreateObject("Cash").AddComponent<game::CashLabel>();
    counter.label = counter.gameObject().AddComponent<eng::Text>();
    auto& gain = game->CreateObject("Gain").AddComponent<eng::Text>();
    counter.gainLabel = gain;
    counter.gainSeconds = 2;
    game.Frames(1);
    EXPECT_EQ(counter.label->text, "120");
    EXPECT_EQ(gain.text, "");

    game::prefs::Add(game::keys::Earning, 500);
    eng::Time::SetTimeScale(0);  // the gain still fades on a paused screen
    game.Frames(1);
    EXPECT_EQ(counter.label->text, "620");
    EXPECT_EQ(gain.text, "+500");
    game.Step(1.5);
    EXPECT_EQ(gain.text, "+500");
    game.Step(1.0);
    EXPECT_EQ(gain.text, "");
    eng::Time::SetTimeScale(1);

    eng::PlayerPrefs::SetInt(game::keys::Earning, 20);  // spent at the pump: no "+"
    game.Frames(1);
    EXPECT_EQ(counter.label->text, "20");
    EXPECT_EQ(gain.text, "");
}

}  // namespace
