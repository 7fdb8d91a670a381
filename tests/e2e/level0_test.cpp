// Level 0 of the normal series played from the splash through the player's controls only:
// the autopilot reads the screen and answers with the next button, the joystick, the engine
// button, the driving buttons and the refuelling panel's buttons. The test watches the story
// from the outside as it goes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "frontend/daily_rewards.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/handover.h"
#include "levelplay/level_script.h"
#include "levelplay/prefs_keys.h"
#include "platform/services/analytics.h"
#include "platform/services/prefs.h"
#include "platform/ui/shortcuts.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/car_controller.h"
#include "testkit/headless.h"

namespace {

constexpr double kLevelBound = 15 * 60.0;  // game seconds a level may take at most

// The content played: the game's own, or a copy named by FARMSIM_E2E_CONTENT (a designer
// trying out changes).
std::string ContentDir() {
    const char* other = std::getenv("FARMSIM_E2E_CONTENT");
    return other && *other ? other : FARMSIM_CONTENT_DIR;
}

app::GameOptions Options() {
    app::GameOptions options;
    options.contentDir = ContentDir();
    return options;
}

// The level's lines in the order the player meets them, read from the level file.
std::vector<std::string> StoryLines() {
    std::ifstream in(ContentDir() + "/levels/normal_00.json");
    if (!in) return {};
    nlohmann::json file = nlohmann::json::parse(in);
    for (const auto& object : file.at("objects"))
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component.value("type", "") == "LevelScript") {
                const auto& fields = component.at("fields");
                std::vector<std::string> lines;
                for (const char* list : {"StartInstructions", "AfterTractorStartInstructions",
                                         "AfterMachineConnectedInstructions", "FarmingCompleteInstructions",
                                         "AfterMachineDisconnectedInstructions"})
                    for (const auto& line : fields.value(list, nlohmann::json::array()))
                        lines.push_back(line.get<std::string>());
                return lines;
            }
    return {};
}

bool Visible(const eng::Ref<eng::GameObject>& object) { return object && object->activeInHierarchy(); }

// The button marked with `action` that a press would reach now.
eng::Button* ButtonFor(eng::Engine& engine, const std::string& action, const eng::GameObject* scope = nullptr) {
    eng::Button* found = nullptr;
    for (eng::ShortcutKey* s : engine.FindObjectsOfType<eng::ShortcutKey>()) {
        if (s->action != action) continue;
        if (scope && !s->gameObject().transform().IsChildOf(scope->transform())) continue;
        if (auto* b = s->gameObject().GetComponent<eng::Button>(); b && b->interactable) found = b;
    }
    return found;
}

class Level0 : public ::testing::Test {
protected:
    void SetUp() override { pilot.verbose = false; }

    // The run starts at the splash with the store as the player left it: the starting cash
    // and today's daily reward already taken, the tractor owned; the pilot goes through the
    // menus and picks that tractor in the garage.
    void StartWith(int tractor, int cash) {
        eng::PlayerPrefs::SetInt(game::keys::AddCash, 1);
        eng::PlayerPrefs::SetString(game::keys::RewardClaimDatetime, game::FormatRewardTime(eng::LocalNow()));
        eng::PlayerPrefs::SetInt(game::keys::Car(tractor), 1);
        eng::PlayerPrefs::SetInt(game::keys::Earning, cash);
        pilot.tractor = tractor;
        ASSERT_TRUE(game->LoadSceneImmediate("Splash"));
    }

    game::GameplayManager* gm() {
        game::GameplayManager* m = game::GameplayManager::instance.get();
        return m && m->gameObject().engine().serial() == game->serial() ? m : nullptr;
    }

    // One frame with the pilot at the controls, and what the test watches on screen.
    void Frame() {
        pilot.Update(game.engine());
        game.Frames(1);
        Watch();
    }

    // Plays until `done` or `seconds` of game time have passed; true when done.
    template <class F>
    bool PlayUntil(F done, double seconds) {
        const double end = game->time().unscaledTime + seconds;
        while (game->time().unscaledTime < end) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    void Watch() {
        game::GameplayManager* m = gm();
        if (!m) return;
        bool panel = Visible(m->MissionStartInstructions);
        if (panel && m->StartMissionInstructionsText) {
            const std::string& text = m->StartMissionInstructionsText->text;
            if (!panelUp || text != lines.back()) lines.push_back(text);
        }
        panelUp = panel;
        if (Visible(m->PetrolfillingAnim)) sawFilling = true;
        if (Visible(m->CropsStatsBar) && m->CropsStatsSlider) {
            float v = m->CropsStatsSlider->value();
            if (progress.empty() || v != progress.back()) progress.push_back(v);
        }
    }

    void PressPause() {
        eng::Button* pause = ButtonFor(game.engine(), "Pause");
        ASSERT_NE(pause, nullptr) << "no reachable pause button";
        ASSERT_TRUE(pause->Click());
        EXPECT_TRUE(Visible(gm()->PausePanel));
        EXPECT_EQ(game->time().timeScale, 0.0f);
    }

    // The pause panel's resume button, as the player finds it: marked "Back" or "Pause", or
    // the panel's button that resumes.
    void ResumeFromPause() {
        game::GameplayManager& m = *gm();
        eng::Button* resume = ButtonFor(game.engine(), "Back", m.PausePanel.get());
        if (!resume) resume = ButtonFor(game.engine(), "Pause", m.PausePanel.get());
        if (!resume)
            for (eng::Button* b : m.PausePanel->GetComponentsInChildren<eng::Button>())
                for (const eng::Binding& bound : b->onClick)
                    if (bound.operation == "Resume") resume = b;
        ASSERT_NE(resume, nullptr) << "no resume button on the pause panel";
        ASSERT_TRUE(resume->Click());
        EXPECT_FALSE(Visible(m.PausePanel));
    }

    bool Complete() {
        game::GameplayManager* m = gm();
        return m && Visible(m->LevelCompletePanel);
    }

    testkit::HeadlessGame game{Options()};
    app::Autopilot pilot;
    std::vector<std::string> lines;  // instruction panel lines, in the order shown
    std::vector<float> progress;     // progress bar values, as they changed
    bool panelUp = false;
    bool sawFilling = false;
};

struct StoryCase {
    int tractor;  // "SELECTEDTRACTOR"
    int cash;     // "Earning" at the start: 100 or more buys fuel at the pump
};

class Level0Story : public Level0, public ::testing::WithParamInterface<StoryCase> {};

TEST_P(Level0Story, PlayedFromTheSplashToTheLevelCompletePanel) {
    const std::vector<std::string> story = StoryLines();
    ASSERT_FALSE(story.empty()) << "content/levels/normal_00.json has no LevelScript lines";
    StartWith(GetParam().tractor, GetParam().cash);
    const int cashBefore = GetParam().cash;
    ASSERT_EQ(game::prefs::Int(game::keys::TotalUnlockedLevels), 0);

    ASSERT_TRUE(PlayUntil([&] { return gm() != nullptr; }, 60)) << "the splash never reached the gameplay scene";
    EXPECT_EQ(game->activeSceneName(), "Gameplay");
    EXPECT_EQ(game::prefs::Int(game::keys::SelectedTractor), GetParam().tractor) << "picked in the garage";
    // Pause answers on the walking screen too.
    ASSERT_TRUE(PlayUntil([&] { return Visible(gm()->FarmerControls); }, 60));
    PressPause();
    ResumeFromPause();

    ASSERT_TRUE(PlayUntil([&] { return Complete(); }, kLevelBound))
        << "the autopilot did not finish level 0; it was " << pilot.activity() << " at "
        << game->time().time << " s";
    RecordProperty("level0_game_seconds", std::to_string(game->time().time));

    EXPECT_EQ(lines, story);

    // The progress bar came up empty and filled, a few tiles a frame at most, to the target.
    // The bar goes away with the field's last contact, sometimes in the frame it fills, so
    // the full bar is read from the slider it leaves behind.
    const int target = game::LevelScript::instance->MaxSliderValue;
    ASSERT_GT(progress.size(), 2u);
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_LE(progress.back(), static_cast<float>(target));
    EXPECT_EQ(game::GameplayManager::instance->CropsStatsSlider->value(), static_cast<float>(target));
    EXPECT_EQ(game::GameplayManager::instance->CropsStatsSlider->maxValue(), static_cast<float>(target));
    for (std::size_t i = 1; i < progress.size(); ++i) {
        EXPECT_GT(progress[i], progress[i - 1]) << "the bar went back at change " << i;
        EXPECT_LE(progress[i] - progress[i - 1], 8.0f) << "the bar jumped at change " << i;
    }

    // Fuel is free for a player with enough cash; the level pays 500.
    EXPECT_EQ(sawFilling, cashBefore >= 100);
    EXPECT_EQ(game::prefs::Int(game::keys::Earning), cashBefore + 500);
    EXPECT_EQ(game::prefs::Int(game::keys::TotalUnlockedLevels), 1);
    // The panel counts the payment up into the cash the player now holds.
    game.Step(2.0);
    std::vector<std::string> panelTexts;
    for (eng::Text* t : game::GameplayManager::instance->LevelCompletePanel->GetComponentsInChildren<eng::Text>())
        if (t->gameObject().activeInHierarchy()) panelTexts.push_back(t->text);
    EXPECT_THAT(panelTexts, ::testing::Contains("+500"));
    EXPECT_THAT(panelTexts, ::testing::Contains(std::to_string(cashBefore + 500)));

    const auto& events = game->Get<eng::AnalyticsSink>().recorded();
    auto start = std::find(events.begin(), events.end(), "Start: 0");
    auto complete = std::find(events.begin(), events.end(), "Complete: 0");
    ASSERT_NE(start, events.end());
    ASSERT_NE(complete, events.end());
    EXPECT_LT(start, complete);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Complete: 0"), 1);
}

INSTANTIATE_TEST_SUITE_P(Tractors, Level0Story,
                         ::testing::Values(StoryCase{0, 0}, StoryCase{1, 0}, StoryCase{0, 1000}, StoryCase{4, 0},
                                           StoryCase{5, 1000}, StoryCase{6, 0}, StoryCase{7, 1000}),
                         [](const auto& info) {
                             return "Tractor" + std::to_string(info.param.tractor) +
                                    (info.param.cash >= 100 ? "BuysFuel" : "NoCash");
                         });

TEST_F(Level0, PauseHoldsTheWaitingRoutinesAndTheTractorAndResumeGoesOn) {
    StartWith(0, 0);
    ASSERT_TRUE(PlayUntil([&] { return gm() != nullptr; }, 60));
    game::GameplayManager& m = *gm();
    auto& car = m.CurrentTractor->GetRequiredComponent<eng::CarController>();
    auto never = [] { return false; };

    // The engine button was just pressed: the after-start lines are 1.5 s away.
    ASSERT_TRUE(PlayUntil([&] { return car.engineStarting() || car.engineRunning(); }, kLevelBound));
    ASSERT_FALSE(Visible(m.MissionStartInstructions));
    PressPause();
    const double heldAt = game->time().time;
    PlayUntil(never, 10);
    EXPECT_EQ(game->time().time, heldAt);
    EXPECT_FALSE(Visible(m.MissionStartInstructions)) << "the after-start lines came during the pause";
    ResumeFromPause();
    EXPECT_EQ(game->time().timeScale, 1.0f);
    EXPECT_FALSE(PlayUntil([&] { return Visible(m.MissionStartInstructions); }, 1.4))
        << "the wait started over or was cut short by the pause";
    EXPECT_TRUE(PlayUntil([&] { return Visible(m.MissionStartInstructions); }, 0.2))
        << "the after-start lines did not follow 1.5 s after the press";

    // Driving along: the tractor stands still through the pause and drives on after.
    ASSERT_TRUE(PlayUntil([&] { return car.speed() > 8.0f && !Visible(m.MissionStartInstructions); }, kLevelBound));
    PressPause();
    const eng::Vector3 where = m.CurrentTractor->transform().position();
    PlayUntil(never, 10);
    EXPECT_EQ(m.CurrentTractor->transform().position(), where) << "the tractor moved during the pause";
    ResumeFromPause();
    PlayUntil(never, 1);
    EXPECT_GT(eng::Vector3::Distance(m.CurrentTractor->transform().position(), where), 1.0f)
        << "the tractor did not carry on after resuming";

    // Through a checkpoint gate: the confetti's 2 s are held too.
    ASSERT_TRUE(game::DriverState::instance && game::DriverState::instance->Confetti);
    eng::GameObject* confetti = game::DriverState::instance->Confetti.get();
    ASSERT_TRUE(PlayUntil([&] { return confetti->activeInHierarchy(); }, kLevelBound)) << "no checkpoint was passed";
    PressPause();
    PlayUntil(never, 10);
    EXPECT_TRUE(confetti->activeInHierarchy()) << "the confetti went during the pause";
    ResumeFromPause();
    EXPECT_FALSE(PlayUntil([&] { return !confetti->activeInHierarchy(); }, 1.9));
    EXPECT_TRUE(PlayUntil([&] { return !confetti->activeInHierarchy(); }, 0.3));

    // Coupled: the lines come 0.5 s after the plough hooks on, not during a pause.
    ASSERT_TRUE(PlayUntil([&] { return Visible(m.CropsStatsBar); }, kLevelBound)) << "the plough never hooked on";
    ASSERT_FALSE(Visible(m.MissionStartInstructions));
    PressPause();
    PlayUntil(never, 10);
    EXPECT_FALSE(Visible(m.MissionStartInstructions)) << "the after-coupling lines came during the pause";
    ResumeFromPause();
    EXPECT_TRUE(PlayUntil([&] { return Visible(m.MissionStartInstructions); }, 0.6));

    EXPECT_TRUE(PlayUntil([&] { return Complete(); }, kLevelBound)) << "the level did not go on to its end";
}

TEST_F(Level0, RestartFromTheCompletePanelPlaysTheLevelAgainWithTheCashKept) {
    StartWith(0, 0);
    ASSERT_TRUE(PlayUntil([&] { return Complete(); }, kLevelBound)) << "the first run did not finish";
    eng::Ref<game::GameplayManager> first = gm();
    ASSERT_EQ(game::prefs::Int(game::keys::Earning), 500);

    eng::Button* restart = ButtonFor(game.engine(), "Restart", first->LevelCompletePanel.get());
    ASSERT_NE(restart, nullptr) << "no restart button on the level-complete panel";
    ASSERT_TRUE(restart->Click());
    // The loading screen holds the old level for its 5 s, then the scene loads again.
    ASSERT_TRUE(PlayUntil([&] { return !first && gm() != nullptr; }, 30)) << "the level was not loaded again";
    EXPECT_EQ(game->activeSceneName(), "Gameplay");
    PlayUntil([] { return false; }, 0.5);
    ASSERT_TRUE(gm() != nullptr);
    EXPECT_TRUE(Visible(gm()->MissionStartInstructions));
    EXPECT_EQ(gm()->StartMissionInstructionsText->text, StoryLines().at(0));
    EXPECT_FALSE(Visible(gm()->LevelCompletePanel));
    EXPECT_EQ(game::prefs::Int(game::keys::Earning), 500) << "the cash earned stays";
    EXPECT_EQ(game::prefs::Int(game::keys::TotalUnlockedLevels), 1);

    const auto& events = game->Get<eng::AnalyticsSink>().recorded();
    EXPECT_EQ(std::count(events.begin(), events.end(), "Restart: 0"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Start: 0"), 2) << "the level started twice";
}

// The player taps the next button again, or the pause button, while the loading screen holds
// the finished level: the game goes on to the next level, once, not past it.
TEST_F(Level0, NextPressedAgainOrPauseDuringTheLoadingScreenGoesOnOneLevel) {
    StartWith(0, 0);
    ASSERT_TRUE(PlayUntil([&] { return Complete(); }, kLevelBound)) << "the level did not finish";
    eng::Ref<game::GameplayManager> first = gm();
    eng::Button* next = ButtonFor(game.engine(), "Next", first->LevelCompletePanel.get());
    ASSERT_NE(next, nullptr) << "no next button on the level-complete panel";
    ASSERT_TRUE(next->Click());
    PlayUntil([] { return false; }, 1);
    ASSERT_TRUE(first) << "the loading screen holds the level for its 5 s";
    // Whatever the next and pause keys reach now, pressed as well.
    if (eng::Button* again = ButtonFor(game.engine(), "Next")) again->Click();
    if (eng::Button* pause = ButtonFor(game.engine(), "Pause")) pause->Click();
    ASSERT_TRUE(PlayUntil([&] { return !first && gm() != nullptr; }, 30)) << "the next level was not loaded";
    EXPECT_EQ(game::prefs::Int(game::keys::SelectedLevel), 1);
    PlayUntil([] { return false; }, 0.5);
    const auto& events = game->Get<eng::AnalyticsSink>().recorded();
    EXPECT_EQ(std::count(events.begin(), events.end(), "Start: 1"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Start: 2"), 0);
}

}  // namespace
