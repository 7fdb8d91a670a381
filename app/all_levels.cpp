/*
 * Steps one engine through the game at a fixed frame length and gathers a row of figures for each
 * level whose complete panel comes up. Each pass of the loop checks which level is on, then
 * whether its panel has appeared, then lets one source act: the recording, the panel handling
 * here, or one of the two players. The engine advances a frame after that, so the input is in
 * place first. The chosen player also works the menus between levels, while no level is set.
 */
#include "app/all_levels.h"

#include <chrono>
#include <cstdio>

#include "app/autopilot.h"
#include "app/autopilot/screen_player.h"
#include "app/autopilot/controls.h"
#include "fieldwork/level_kind.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/prefs_keys.h"
#include "platform/services/clock.h"
#include "platform/services/prefs.h"

namespace app {

namespace {

constexpr double kFrameTime = 1.0 / 60.0;
constexpr char kSplash[] = "Splash";
// Longer than any level takes a player: a level still running then has got stuck.
constexpr double kLevelLimit = 900;
// A player reads the level-complete panel a moment before pressing on.
constexpr double kPanelSeconds = 1.0;

using WallClock = std::chrono::steady_clock;

// Real time goes into the report alone; no decision in the run depends on it, so a slow machine
// plays the same frames.
long MsSince(WallClock::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(WallClock::now() - start).count());
}

// One line per stored entry, with text in quotes and whole numbers bare, so a stored number 5 and
// a stored text "5" stay distinct. Without a store the result is empty.
std::string StoreText(eng::Engine& engine) {
    std::string out;
    if (auto* store = engine.Find<eng::PrefsStore>())
        for (const eng::PrefEntry& e : store->List()) {
            out += e.key + "=";
            if (auto* i = std::get_if<std::int32_t>(&e.value)) out += std::to_string(*i);
            else out += "\"" + std::get<std::string>(e.value) + "\"";
            out += "\n";
        }
    return out;
}

}  // namespace

AllLevelsRun PlayAllLevels(eng::Engine& engine, autopilot::InputReplay* replay, autopilot::InputRecord* record,
                           bool verbose, bool screenOnly, int levels) {
    AllLevelsRun run;
    const auto wallStart = WallClock::now();
    // No wall clock in the run: the daily rewards and stamps read this moment and on.
    engine.Get<eng::Clock>().Set({2026, 12, 24, 9, 0, 0});
    if (!engine.LoadSceneImmediate(kSplash)) {
        run.error = "the splash scene did not load";
        return run;
    }

    Autopilot pilot;
    pilot.verbose = verbose;
    ScreenPlayer screenPlayer;
    screenPlayer.verbose = verbose;
    const game::GameplayManager* level = nullptr;  // the level being played
    std::uint32_t levelScene = 0;                   // its scene (a new one may reuse the address)
    long levelFrame = 0;
    double levelTime = 0;
    auto levelWall = wallStart;
    double completeAt = -1;  // game time the complete panel was first seen; -1 while playing
    double pressedAt = -1;   // game time the panel's next or home button was pressed
    bool toCotton = false;   // home was pressed after the normal series' last level

    // A recording sets its own length. Otherwise the cap is 900 * 40 * 60, about 2,160,000 frames,
    // which also ends a run stuck in the menus, where the per-level limit does not apply.
    const long limit = replay ? replay->frames() : static_cast<long>(kLevelLimit * 40 / kFrameTime);
    long frame = 0;
    for (; frame < limit; ++frame) {
        // Presses are noted without a frame number, so the record must hold the current one before
        // anything in this pass is pressed.
        if (record) record->frame = frame;
        const double now = engine.time().time;
        game::GameplayManager* played = autopilot::PlayedLevel(engine);
        // This also fires when a level goes away and `played` is null, so the menus get a fresh
        // player too.
        if (played != level || (played && engine.activeScene() != levelScene)) {
            // A new level's scene: a fresh player for it, the level's count starts.
            level = played;
            levelScene = engine.activeScene();
            levelFrame = frame;
            levelTime = now;
            levelWall = WallClock::now();
            completeAt = -1;
            pressedAt = -1;
            pilot = Autopilot{};
            pilot.verbose = verbose;
            // Once home from the normal series, the player picks the cotton series' first level.
            pilot.cottonSeries = toCotton;
            screenPlayer.ReleaseAll();
            screenPlayer = ScreenPlayer{};
            screenPlayer.verbose = verbose;
            screenPlayer.cottonSeries = toCotton;
        }
        if (level && now - levelTime > kLevelLimit) {
            run.error = "level " + std::to_string(game::prefs::SelectedLevel()) + " was not complete after " +
                        std::to_string(static_cast<int>(kLevelLimit)) + " s (" +
                        (screenOnly ? screenPlayer.activity() : pilot.activity()) + ")";
            break;
        }
        // `completeAt` still at -1 lets a level in once, so a panel that stays up for many frames
        // gives a single row. Rows are taken in a replay as well.
        if (level && completeAt < 0 && autopilot::Visible(level->LevelCompletePanel)) {
            completeAt = now;
            LevelRow row;
            row.series = game::prefs::CottonSeriesScene() ? "cotton" : "normal";
            row.index = game::prefs::SelectedLevel();
            row.kind = std::string(game::LevelKindName(game::LevelKindOf(engine)));
            row.seconds = now - levelTime;
            row.frames = frame - levelFrame;
            row.wallMs = MsSince(levelWall);
            row.cash = game::prefs::Int(game::keys::Earning);
            run.rows.push_back(row);
            if (toCotton && row.series != "cotton") {
                run.error = "the way home led to the normal series again, not to the cotton series";
                break;
            }
        }
        // The recording shuts out the branches below, since it already holds the presses made on
        // the panel.
        if (replay) {
            std::string why;
            if (!replay->Apply(engine, frame, why)) {
                run.error = why;
                break;
            }
        } else if (level && completeAt >= 0 && pressedAt >= 0) {
            // 900 / 30 gives the button 30 s to bring a change of level, which resets `pressedAt`
            // above.
            if (now - pressedAt > kLevelLimit / 30) {
                run.error = "the level-complete panel's button led nowhere";
                break;
            }
        } else if (level && completeAt >= 0) {
            // Read the panel, then on: next level, or home to the other series, or the end.
            if (now - completeAt >= kPanelSeconds) {
                // This level's row is already in, so `levels` = 2 ends the run on the second
                // panel.
                if (levels > 0 && static_cast<int>(run.rows.size()) >= levels) {
                    run.finished = true;
                    break;
                }
                eng::GameObject* panel = level->LevelCompletePanel.get();
                // Limited to the panel because other screens, such as the briefing, have a control
                // with the same Next action.
                if (eng::GameObject* next = autopilot::FindControl(engine, "Next", panel)) {
                    autopilot::Tap(*next);
                    // No Next button is taken as the end of the series. Home is tried from the
                    // normal series; a run already in the cotton series ends instead.
                    pressedAt = now;
                } else if (!game::prefs::CottonSeriesScene() && !toCotton) {
                    eng::GameObject* home = autopilot::FindControl(engine, "Home", panel);
                    if (!home) {
                        run.note = "the cotton series was not played: the panel offers no way home to the menus yet";
                        run.finished = true;
                        break;
                    }
                    autopilot::Tap(*home);
                    toCotton = true;
                    pressedAt = now;
                } else {
                    run.finished = true;
                    break;
                }
            }
        } else if (screenOnly) {
            screenPlayer.Update(engine);
        } else {
            pilot.Update(engine);
        }
        engine.Frame(static_cast<float>(kFrameTime));
    }
    // A break leaves `frame` below the limit, so this holds when the whole recording ran without
    // an error, whichever levels it reached.
    if (replay && frame >= limit && run.error.empty()) run.finished = true;
    if (!run.finished && run.error.empty()) run.error = "the run stopped before the last level";
    // A break skips the increment, so this counts the frames the engine actually ran.
    run.frames = frame;
    run.seconds = engine.time().time;
    run.wallMs = MsSince(wallStart);
    run.store = StoreText(engine);
    if (record) record->frames = frame;
    return run;
}

void PrintLevelTable(const AllLevelsRun& run, std::ostream& out) {
    out << "series  level  kind        game_s  frames  wall_ms   cash\n";
    char line[128];
    for (const LevelRow& r : run.rows) {
        std::snprintf(line, sizeof line, "%-7s %5d  %-10s %7.1f %7ld %8ld %6d\n", r.series.c_str(), r.index,
                      r.kind.c_str(), r.seconds, r.frames, r.wallMs, r.cash);
        out << line;
    }
    // 600 s of game time in 30,000 ms of real time prints 20.0x; a run too short to measure prints
    // 0.0 rather than divide by zero.
    std::snprintf(line, sizeof line, "total %d levels, %.1f s of game time in %ld frames, %ld ms (%.1fx real time)\n",
                  static_cast<int>(run.rows.size()), run.seconds, run.frames, run.wallMs,
                  run.wallMs > 0 ? run.seconds * 1000.0 / static_cast<double>(run.wallMs) : 0.0);
    out << line;
    if (!run.note.empty()) out << "note: " << run.note << "\n";
    out << "store:\n" << run.store;
}

}  // namespace app
