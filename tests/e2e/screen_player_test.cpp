// The screen-only player: it finishes every level of both series from a fresh store, in the
// same order and with the same cash as the built-in player, within twice its game time; and
// it plays as a person can: it answers a panel no sooner than a reaction time after it came
// up and changes each held control at most four times a second; and it buys the tractor it
// is asked for through the garage's buttons and drives it through the first level.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/all_levels.h"
#include "app/autopilot/controls.h"
#include "app/autopilot/screen_player.h"
#include "app/setup.h"
#include "frontend/daily_rewards.h"
#include "frontend/garage.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/prefs_keys.h"
#include "platform/services/prefs.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"
#include "testkit/headless.h"

namespace {

// How many levels the whole-run tests play: every level (0), or in the sanitizer build the
// first levels of the normal series, one of each kind among them.
constexpr int kSampleLevels = FARMSIM_SAMPLE_LEVELS;

app::AllLevelsRun PlayBothSeries(bool screenOnly) {
    app::GameOptions options;
    options.contentDir = FARMSIM_CONTENT_DIR;
    auto engine = app::CreateGame(options);
    return app::PlayAllLevels(*engine, nullptr, nullptr, false, screenOnly, kSampleLevels);
}

// How many levels the two series hold: the lengths of the gameplay scenes' lists (the
// cotton scene's is an override of the normal one's).
std::size_t LevelsOfBothSeries() {
    std::size_t count = 0;
    for (const char* scene : {"/scenes/Gameplay.json", "/scenes/C_Gameplay.json"}) {
        std::ifstream in(std::string(FARMSIM_CONTENT_DIR) + scene);
        const nlohmann::json doc = nlohmann::json::parse(in);
        const nlohmann::json& entries = doc.contains("overrides") ? doc["overrides"] : doc["objects"];
        for (const auto& entry : entries) {
            const nlohmann::json& components =
                entry.contains("components") ? entry["components"] : nlohmann::json::array({entry});
            for (const auto& c : components) {
                const auto type = c.value("type", c.value("component", ""));
                if (type == "LevelsManager") count += c["fields"]["Levels"].size();
            }
        }
    }
    return count;
}

TEST(ScreenPlayer, FinishesEveryLevelWithinTwiceTheBuiltInPlayersTime) {
    const app::AllLevelsRun builtIn = PlayBothSeries(false);
    const app::AllLevelsRun screen = PlayBothSeries(true);
    ASSERT_TRUE(builtIn.finished) << builtIn.error;
    ASSERT_TRUE(screen.finished) << screen.error;
    ASSERT_EQ(screen.rows.size(), builtIn.rows.size());
    if (kSampleLevels > 0) {
        EXPECT_EQ(screen.rows.size(), static_cast<std::size_t>(kSampleLevels));
        std::set<std::string> kinds;
        for (const app::LevelRow& row : screen.rows) kinds.insert(row.kind);
        EXPECT_EQ(kinds.size(), 7u) << "the sample holds one level of each kind";
    } else {
        EXPECT_EQ(screen.rows.size(), LevelsOfBothSeries());
        EXPECT_GE(LevelsOfBothSeries(), 42u) << "the scenes' lists were not read";
    }
    for (std::size_t i = 0; i < screen.rows.size(); ++i) {
        EXPECT_EQ(screen.rows[i].series, builtIn.rows[i].series) << i;
        EXPECT_EQ(screen.rows[i].index, builtIn.rows[i].index) << i;
        EXPECT_EQ(screen.rows[i].kind, builtIn.rows[i].kind) << i;
        EXPECT_EQ(screen.rows[i].cash, builtIn.rows[i].cash) << i;
    }
    EXPECT_LE(screen.seconds, 2 * builtIn.seconds) << "screen " << screen.seconds << " s, built-in " << builtIn.seconds;
    RecordProperty("screen_game_seconds", std::to_string(screen.seconds));
    RecordProperty("builtin_game_seconds", std::to_string(builtIn.seconds));
}

// Level 0 from the splash, watched from outside frame by frame.
TEST(ScreenPlayer, AnswersAfterAReactionTimeAndChangesHeldControlsAtMostFourTimesASecond) {
    testkit::HeadlessGame game;
    eng::PlayerPrefs::SetInt(game::keys::AddCash, 1);
    eng::PlayerPrefs::SetString(game::keys::RewardClaimDatetime, game::FormatRewardTime(eng::LocalNow()));
    ASSERT_TRUE(game->LoadSceneImmediate("Splash"));
    app::ScreenPlayer player;
    player.verbose = false;

    std::map<const eng::GameObject*, bool> held;        // each held control's state last frame
    std::map<const eng::GameObject*, double> changedAt;  // and when it last changed
    std::map<const eng::GameObject*, eng::Vector2> stick;
    int changes = 0, panels = 0;
    std::string shownText;
    double shownAt = -1;
    bool done = false;
    const double frame = game.frameTime;
    while (game->time().time < 900 && !done) {
        player.Update(game.engine());
        game.Frames(1);
        const double now = game->time().unscaledTime;
        game::GameplayManager* level = app::autopilot::PlayedLevel(game.engine());
        if (!level) continue;
        done = app::autopilot::Visible(level->LevelCompletePanel);
        for (eng::PointerEvents* p : game->FindObjectsOfType<eng::PointerEvents>()) {
            const bool down = p->isHeld();
            auto [it, fresh] = held.emplace(&p->gameObject(), down);
            if (fresh || it->second == down) continue;
            it->second = down;
            ++changes;
            auto last = changedAt.find(&p->gameObject());
            if (last != changedAt.end()) {
                EXPECT_GE(now - last->second, 0.25 - frame / 2) << p->gameObject().name << " changed again at " << now;
            }
            changedAt[&p->gameObject()] = now;
        }
        for (eng::Joystick* j : game->FindObjectsOfType<eng::Joystick>()) {
            eng::Vector2 v = j->value();
            auto [it, fresh] = stick.emplace(&j->gameObject(), v);
            if (fresh || (it->second.x == v.x && it->second.y == v.y)) continue;
            it->second = v;
            auto last = changedAt.find(&j->gameObject());
            if (last != changedAt.end()) {
                EXPECT_GE(now - last->second, 0.25 - frame / 2) << "the stick at " << now;
            }
            changedAt[&j->gameObject()] = now;
        }
        // A line of the instruction panel is read a reaction time at least before it is left.
        const bool panel = app::autopilot::Visible(level->MissionStartInstructions);
        const std::string text = panel ? level->StartMissionInstructionsText->text : std::string();
        if (text != shownText) {
            if (!shownText.empty()) {
                EXPECT_GE(now - shownAt, 0.25 - frame / 2) << "\"" << shownText << "\" was answered too soon";
                ++panels;
            }
            shownText = text;
            shownAt = now;
        }
        if (HasFailure()) break;
    }
    EXPECT_TRUE(done) << "level 0 was not finished: " << player.activity();
    EXPECT_GT(changes, 20) << "it hardly drove";
    EXPECT_GT(panels, 5) << "it read hardly any lines";
}

// From the splash with the cash for any tractor: the player browses to the tractor asked
// for, buys it through BUY, YES and the unlock panel's OK, selects it and finishes level 0
// in it. The last tractor of the row is among them: its > button goes away once it is shown.
TEST(ScreenPlayer, BuysTheTractorAskedForAndFinishesTheFirstLevelInIt) {
    for (int tractor : {4, 7}) {
        SCOPED_TRACE(tractor);
        testkit::HeadlessGame game;
        constexpr int kCash = 20000;
        eng::PlayerPrefs::SetInt(game::keys::AddCash, 1);
        eng::PlayerPrefs::SetInt(game::keys::Earning, kCash);
        eng::PlayerPrefs::SetString(game::keys::RewardClaimDatetime, game::FormatRewardTime(eng::LocalNow()));
        ASSERT_TRUE(game->LoadSceneImmediate("Splash"));
        app::ScreenPlayer player;
        player.verbose = false;
        player.tractor = tractor;
        int price = -1;
        bool done = false;
        while (game->time().time < 900 && !done) {
            player.Update(game.engine());
            game.Frames(1);
            if (game::VehicleSelection* garage = game::VehicleSelection::instance.get())
                price = garage->Price.at(static_cast<std::size_t>(tractor));
            game::GameplayManager* level = app::autopilot::PlayedLevel(game.engine());
            done = level && app::autopilot::Visible(level->LevelCompletePanel);
        }
        ASSERT_TRUE(done) << "level 0 was not finished: " << player.activity();
        EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::Car(tractor)), 1) << "bought";
        EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::SelectedTractor), tractor) << "driven";
        EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::Earning), kCash - price + game::LevelPay(0))
            << "paid its price once; the level paid; fuel is free with this much cash";
    }
}

}  // namespace
