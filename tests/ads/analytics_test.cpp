// Analytics events: the event name is the given name followed at once by the level number.
#include <gtest/gtest.h>

#include <climits>

#include "ads/analytics_manager.h"
#include "platform/services/analytics.h"
#include "testkit/headless.h"

namespace {

// Checks when the analytics manager becomes reachable and what text its events carry. Each test
// gets its own headless game with one manager component, and reads the events back from the game's
// sink in the order they were sent. The shared instance is set only when the first frame runs, so
// a test that goes through it must run a frame first.
class AnalyticsTest : public ::testing::Test {
protected:
    testkit::HeadlessGame game;
    game::AnalyticsManager* manager = nullptr;

    void SetUp() override {
        auto& go = game->CreateObject("Analytics");
        manager = &go.AddComponent<game::AnalyticsManager>();
    }
    const std::vector<std::string>& recorded() { return game->Get<eng::AnalyticsSink>().recorded(); }
};

TEST_F(AnalyticsTest, InstanceIsSetBeforeTheFirstFrameNotOnCreation) {
    EXPECT_FALSE(game::AnalyticsManager::instance);
    game.Frames(1);
    EXPECT_EQ(game::AnalyticsManager::instance.get(), manager);
}

TEST_F(AnalyticsTest, EventNameIsTheNameFollowedByTheLevelInDecimal) {
    struct Case {
        const char* name;
        int level;
        const char* event;
    };
    // Zero, a negative level and INT_MIN are the edge cases; INT_MIN has no positive counterpart
    // in an int, so formatting by negating it would overflow.
    const Case cases[] = {
        {"Start: ", 0, "Start: 0"},
        {"Complete: ", 12, "Complete: 12"},
        {"Restart: ", -3, "Restart: -3"},
        {"Start: ", 3, "Start: 3"},
        {"Complete: ", INT_MIN, "Complete: -2147483648"},
    };
    game.Frames(1);
    for (const Case& c : cases) game::AnalyticsManager::instance->PellAnalyticsEvent(c.name, c.level);
    std::vector<std::string> expected;
    for (const Case& c : cases) expected.push_back(c.event);
    EXPECT_EQ(recorded(), expected);
    // "Start: " is seven characters and the digit makes eight, so nothing is added between or
    // after them.
    EXPECT_EQ(recorded()[3].size(), 8u);
}

// Equal events are kept as separate entries, not merged.
TEST_F(AnalyticsTest, RestartingTwiceRecordsTwoEqualEvents) {
    game.Frames(1);
    manager->PellAnalyticsEvent("Restart: ", 7);
    manager->PellAnalyticsEvent("Restart: ", 7);
    EXPECT_EQ(recorded(), (std::vector<std::string>{"Restart: 7", "Restart: 7"}));
}

}  // namespace
