// The level-complete panel's report: the level won and its kind, the pay counting up into
// the cash, the next level's kind, and the celebration that runs when it is shown.
#include <gtest/gtest.h>

#include "frontend/level_complete_panel.h"
#include "screens.h"

namespace {

using game::LevelCompleteReport;

TEST(LevelCompleteCount, CountsUpFromNothingToThePayAndStaysThere) {
    struct Case {
        int reward;
        float elapsed, seconds;
        int shown;
    } cases[] = {
        {500, 0, 1.2f, 0},      {500, 0.6f, 1.2f, 375}, {500, 1.2f, 1.2f, 500},
        {500, 9, 1.2f, 500},    {300, 0.3f, 1.2f, 131}, {300, -1, 1.2f, 0},
        {300, 0.5f, 0, 300},  // no time to count: the sum at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reward << " at " << c.elapsed);
        EXPECT_EQ(LevelCompleteReport::CountedUpTo(c.reward, c.elapsed, c.seconds), c.shown);
    }
    int last = 0;
    for (float t = 0; t <= 1.3f; t += 0.05f) {
        const int now = LevelCompleteReport::CountedUpTo(300, t, 1.2f);
        EXPECT_GE(now, last) << "the count never goes back";
        last = now;
    }
}

class CompletePanel : public screens::ScreenTest {};

// Shown in the shipped gameplay scene after the level's pay is saved (as the gameplay
// manager shows it): the heading counts as the level grid does, the pay counts up into the
// cash, and the confetti is put away once the celebration is over.
TEST_F(CompletePanel, ReportsTheLevelItsPayAndTheNextLevel) {
    struct Case {
        int level;
        const char* heading;
        const char* kind;
        const char* gain;
        const char* next;
    } cases[] = {
        {0, "LEVEL 0 COMPLETE!", "PLOUGHING", "+500", "NEXT: SEEDING"},
        {2, "LEVEL 2 COMPLETE!", "TRANSPORT", "+300", "NEXT: WATERING"},
        {11, "LEVEL 11 COMPLETE!", "HARVESTING", "+300", "NEXT: WATERING"},
        {15, "LEVEL 15 COMPLETE!", "PLOUGHING", "+300", "NEXT: HARVESTING"},
        {16, "LEVEL 16 COMPLETE!", "HARVESTING", "+300", "NEXT: PLOUGHING"},
        {33, "LEVEL 33 COMPLETE!", "LEVELLING", "+300", ""},  // the series' last level: the grader levels a field
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        Open("Splash");
        eng::PlayerPrefs::SetInt(game::keys::SelectedLevel, c.level);
        eng::PlayerPrefs::SetInt(game::keys::Mode, 0);
        eng::PlayerPrefs::SetInt(game::keys::Earning, 2000);  // the pay already in
        Open("Gameplay");
        Object("panel_complete").SetActive(true);
        game().Frames(1);
        EXPECT_EQ(TextOf("complete_title"), c.heading);
        EXPECT_EQ(TextOf("complete_kind"), c.kind);
        EXPECT_EQ(TextOf("complete_next"), c.next);
        EXPECT_TRUE(Shown("confetti_0"));
        const int pay = std::stoi(std::string(c.gain).substr(1));
        const int early = std::stoi(TextOf("complete_gain").substr(1));
        EXPECT_LT(early, pay) << "counting up, not there at once";
        EXPECT_EQ(std::stoi(TextOf("complete_cash")), 2000 - pay + early) << "the cash counts up with the pay";
        game().Step(3);
        EXPECT_EQ(TextOf("complete_gain"), c.gain);
        EXPECT_EQ(TextOf("complete_cash"), "2000");
        EXPECT_FALSE(Shown("confetti_0")) << "the celebration is short";
    }
}

}  // namespace
