/*
 * Runs the game without a window from a command line and answers with an exit code. Arguments are
 * parsed and their combinations checked before any engine exists, so a bad command fails without
 * starting the game. A single run then builds the engine, stores the chosen level, loads one scene
 * and steps fixed frames, with input coming from a replay, one of the two players or nobody. The
 * --all run branches off early and leaves its levels to PlayAllLevels. In both, a recording
 * belongs to the engine and is saved before the result is judged.
 */
#include "app/runner.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "app/all_levels.h"
#include "app/autopilot.h"
#include "app/autopilot/controls.h"
#include "app/autopilot/input_record.h"
#include "app/autopilot/screen_player.h"
#include "levelplay/gameplay_manager.h"
#include "app/level_choice.h"
#include "app/setup.h"
#include "platform/data/content.h"
#include "platform/services/prefs.h"

namespace app {

namespace {

// The loop hands this same step to the engine however long a frame really takes, so a frame number
// stands for the same game time in a recording and in its replay.
constexpr double kFrameTime = 1.0 / 60.0;
// A day of game time is 86400 * 60 = 5184000 frames, which still fits a 32-bit long.
constexpr double kMaxSeconds = 24 * 3600.0;

// The defaults of 10 and 900 seconds are written out here by hand; they have to agree with the
// ones RunHeadless fills in.
const char* kUsage =
    "usage: farmsim --headless --scene FILE [--seconds N] [--data-dir DIR] [--content-dir DIR]\n"
    "  runs the scene file for N seconds of game time (default 10), printing the engine log\n"
    "       farmsim --headless --autoplay [--scene FILE] [--seconds N] ...\n"
    "  the autopilot plays from the splash (default) to the level-complete panel, for at most\n"
    "  N seconds of game time (default 900); exit 3 when it did not get there in time\n"
    "  (FARMSIM_AUTOPILOT_TRACE=1 also logs the tractor's way every 2 s; FARMSIM_AUTOPILOT_TRACTOR=N\n"
    "  takes the garage's tractor N, bought on the way when the cash covers it)\n"
    "       farmsim --headless [--autoplay] --level N [--series normal|cotton] ...\n"
    "  picks level N (0-based) of the series as the level selection does, in the saved progress,\n"
    "  and starts in that series' gameplay scene unless --scene says otherwise (with --autoplay\n"
    "  from the splash, the player picks that series and level in the level selection)\n"
    "       farmsim --headless --autoplay=screen [...]\n"
    "  the same with the screen-only player: it reads only what the screen shows and presses\n"
    "  only on-screen controls, a reaction time after it saw what it answers\n"
    "       farmsim --headless --autoplay[=screen] --all [--record FILE | --replay FILE]\n"
    "  from a fresh store, plays every level of both series in order through the front end's\n"
    "  buttons and prints one line per level; --record writes the player's presses frame by\n"
    "  frame, --replay presses them again instead of the player (also with a single level)\n";

// The level-complete panel is up (how the run knows a level is over, not what a player reads).
bool LevelCompleteShown(eng::Engine& engine) {
    // With no level being played the answer is false, so the loop can ask on any frame.
    game::GameplayManager* level = autopilot::PlayedLevel(engine);
    return level && autopilot::Visible(level->LevelCompletePanel);
}

// Accepts the text only when the whole of it is a number in range, and leaves `out` as it was
// otherwise.
bool ParseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // make a good number look bad.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // The end check refuses "12abc", where strtod stops at the "a"; isfinite refuses "inf" and
    // "nan", which strtod reads as numbers.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v) || v < 0 || v > kMaxSeconds)
        return false;
    out = v;
    return true;
}

// Every level of both series, from a fresh store kept in memory, printed as a table.
int RunAll(const GameOptions& options, const std::string& recordFile, autopilot::InputReplay* replay, bool screenOnly,
           std::ostream& out, std::ostream& err) {
    auto engine = CreateGame(options);
    const bool verbose = std::getenv("FARMSIM_AUTOPILOT_VERBOSE") != nullptr;
    if (verbose) engine->log().SetSink([&out](const eng::LogEntry& e) { out << eng::FormatLogLine(e) << std::endl; });
    // The engine owns the recorder, so this pointer is good only while `engine` lives; null means
    // nothing is recorded.
    autopilot::InputRecord* record =
        recordFile.empty() ? nullptr : &engine->Add(std::make_unique<autopilot::InputRecord>());
    AllLevelsRun run = PlayAllLevels(*engine, replay, record, verbose, screenOnly);
    PrintLevelTable(run, out);
    // Saved before looking at `finished`, so a run that stopped halfway still leaves its
    // recording. A failed save returns 1 even if the run was unfinished too.
    if (record) {
        std::string why;
        if (!record->Save(recordFile, why)) {
            err << "farmsim: " << why << "\n";
            return 1;
        }
    }
    if (!run.finished) {
        err << "farmsim: " << run.error << "\n";
        return 3;
    }
    return 0;
}

}  // namespace

bool IsHeadlessCommand(const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), "--headless") != args.end();
}

int RunHeadless(const std::vector<std::string>& args) { return RunHeadless(args, std::cout, std::cerr); }

// Returns 0 when the run did what was asked, 1 when the scene did not load or the recording was
// not saved, 2 for arguments or inputs that cannot be used, and 3 when a player did not finish or
// a replay could not be applied.
int RunHeadless(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string scene;
    // Negative means not given. ParseSeconds refuses negatives, so an explicit 0 stays distinct
    // and runs no frames.
    double seconds = -1;
    bool autoplay = false;
    bool screenOnly = false;  // --autoplay=screen
    LevelChoice choice;
    bool all = false;
    std::string recordFile, replayFile;
    GameOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that needs a value but comes last matches none of the branches below and ends
        // up as an unexpected argument.
        bool hasValue = i + 1 < args.size();
        if (a == "--headless") continue;
        if (a == "--autoplay" || a == "--autoplay=screen") {
            autoplay = true;
            screenOnly = a == "--autoplay=screen";
            continue;
        }
        if (a == "--all") {
            all = true;
            continue;
        }
        std::string why;
        // True with a filled `why` means the argument was a level option but its value was no
        // good; false passes it on to the other options.
        if (TakeLevelArgument(args, i, choice, why)) {
            if (!why.empty()) {
                err << "farmsim: " << why << "\n" << kUsage;
                return 2;
            }
        } else if (a == "--record" && hasValue) {
            recordFile = args[++i];
        } else if (a == "--replay" && hasValue) {
            replayFile = args[++i];
        } else if (a == "--scene" && hasValue) {
            scene = args[++i];
        } else if (a == "--seconds" && hasValue) {
            if (!ParseSeconds(args[++i], seconds)) {
                err << "farmsim: --seconds wants a number of seconds from 0 to " << kMaxSeconds << ", not \""
                    << args[i] << "\"\n"
                    << kUsage;
                return 2;
            }
        } else if (a == "--data-dir" && hasValue) {
            options.dataDir = args[++i];
        } else if (a == "--content-dir" && hasValue) {
            options.contentDir = args[++i];
        } else {
            err << "farmsim: unexpected argument \"" << a << "\"\n" << kUsage;
            return 2;
        }
    }
    if (!options.dataDir.empty()) {
        std::string error;
        if (!eng::EnsureDataDir(options.dataDir, error)) {
            err << "farmsim: --data-dir: " << error << "\n";
            return 2;
        }
    }
    // Waits until all arguments are read, because the level and the series may come in either
    // order.
    if (std::string why; !CheckLevelChoice(choice, why)) {
        err << "farmsim: " << why << "\n" << kUsage;
        return 2;
    }
    if (!recordFile.empty() && !replayFile.empty()) {
        err << "farmsim: --record and --replay go one at a time\n" << kUsage;
        return 2;
    }
    if ((!recordFile.empty() || !replayFile.empty() || all) && !autoplay) {
        err << "farmsim: --all, --record and --replay go with --autoplay\n" << kUsage;
        return 2;
    }
    // Loaded before the engine is made, so an unreadable replay ends with 2 at once. It lives to
    // the end of this function because RunAll is given its address.
    autopilot::InputReplay replay;
    if (!replayFile.empty()) {
        std::string why;
        if (!replay.Load(replayFile, why)) {
            err << "farmsim: " << why << "\n";
            return 2;
        }
    }
    if (all) {
        if (choice.chosen() || !scene.empty() || !options.dataDir.empty()) {
            err << "farmsim: --all starts at the splash from a fresh store; it takes no --level, --scene or --data-dir\n"
                << kUsage;
            return 2;
        }
        return RunAll(options, recordFile, replayFile.empty() ? nullptr : &replay, screenOnly, out, err);
    }
    if (seconds < 0) seconds = autoplay ? 900 : 10;
    // An explicit --scene wins, then the chosen series' gameplay scene, then the splash for
    // autoplay. So --autoplay --level 3 starts right in the gameplay scene, while adding --scene
    // with the splash file makes the player go through the menus to that level.
    if (scene.empty() && choice.chosen()) scene = GameplaySceneOf(choice);
    if (scene.empty() && autoplay) scene = (options.contentDir / "scenes" / "Splash.json").string();
    if (scene.empty()) {
        err << "farmsim: --headless needs --scene FILE\n" << kUsage;
        return 2;
    }

    options.logSink = [&out](const eng::LogEntry& e) { out << eng::FormatLogLine(e) << std::endl; };
    auto engine = CreateGame(options);
    // Stored before the scene is loaded, so the scene starts with the choice already in the saved
    // progress.
    if (std::string why; choice.chosen() && !StoreLevelChoice(choice, why)) {
        err << "farmsim: " << why << "\n";
        return 2;
    }

    auto& library = engine->Get<eng::ContentLibrary>();
    std::error_code ec;
    // "Splash" is a scene name unless a file of that name exists; anything ending in .json is a
    // file even when missing, so its load errors get reported. The error_code form of exists keeps
    // a bad path from throwing.
    if (std::filesystem::path(scene).extension() != ".json" && !std::filesystem::exists(scene, ec)) {
        // A scene name: content/scenes/<name>.json, loaded as the game loads it.
        if (!engine->LoadSceneImmediate(scene)) return 1;
        engine->log().Write(eng::LogLevel::Info, "Running scene " + scene, engine->time().time);
    } else {
        std::vector<std::string> faults;
        auto tree = library.LoadFile(scene, faults);
        if (!tree) {
            for (auto& f : faults) engine->log().Write(eng::LogLevel::Error, f, 0);
            engine->log().Write(eng::LogLevel::Error, "Scene file " + scene + " was not loaded", 0);
            return 1;
        }
        std::string name = std::filesystem::path(scene).stem().string();
        // The file is registered under its stem, "dir/Farm.json" as "Farm", and then loaded by
        // that name. The builder holds `tree` by value because it may be called after this block
        // has ended.
        engine->RegisterScene(name, [tree](eng::Engine& e, const std::string&) {
            eng::BuildObjects(e, *tree);
            return true;
        });
        if (!engine->LoadSceneImmediate(name)) return 1;
        engine->log().Write(eng::LogLevel::Info,
                            "Running " + scene + " (" + std::to_string(tree->objects.size()) + " objects)",
                            engine->time().time);
    }

    // Rounds up to whole frames: 0.01 s is 0.6 of a frame and runs one. The small subtraction
    // stops a division landing just above a whole number, such as 600.0000000001 for 10 s, from
    // adding a frame.
    auto frames = static_cast<long>(std::ceil(seconds / kFrameTime - 1e-6));
    Autopilot pilot;
    ScreenPlayer screenPlayer;
    screenPlayer.tractor = AutopilotTractorFromEnvironment();
    if (choice.chosen()) screenPlayer.cottonSeries = choice.cotton, screenPlayer.level = choice.level;
    // Through the menus (from the splash), the player picks the level chosen.
    if (choice.chosen()) {
        pilot.level = choice.level;
        pilot.cottonSeries = choice.cotton;
    }
    pilot.trace = std::getenv("FARMSIM_AUTOPILOT_TRACE") != nullptr;
    pilot.tractor = AutopilotTractorFromEnvironment();
    autopilot::InputRecord* record =
        recordFile.empty() ? nullptr : &engine->Add(std::make_unique<autopilot::InputRecord>());
    const bool replaying = !replayFile.empty();
    // A replay ends with its recording, or sooner if the time limit is shorter.
    if (replaying) frames = std::min(frames, replay.frames());
    long i = 0;
    for (; i < frames; ++i) {
        // Set before the player acts, so presses are filed under the number that Apply is later
        // given for the same frame.
        if (record) record->frame = i;
        // Comes before the players because --replay requires --autoplay, so `autoplay` is true
        // here as well.
        if (replaying) {
            std::string why;
            if (!replay.Apply(*engine, i, why)) {
                err << "farmsim: " << why << "\n";
                return 3;
            }
        } else if (autoplay && screenOnly) {
            // The player acts before Frame, so the engine handles its presses in this same step.
            // Leaving the loop here skips Frame, and `i` stays the count of frames really run.
            screenPlayer.Update(*engine);
            if (LevelCompleteShown(*engine)) break;
        } else if (autoplay) {
            pilot.Update(*engine);
            if (pilot.levelComplete()) break;
        }
        engine->Frame(static_cast<float>(kFrameTime));
    }
    if (record) {
        record->frames = i;
        std::string why;
        if (!record->Save(recordFile, why)) {
            err << "farmsim: " << why << "\n";
            return 1;
        }
    }
    // A replay counts as a success once its presses are applied; whether the level was completed
    // is not asked.
    if (replaying) {
        char line[96];
        std::snprintf(line, sizeof line, "Replayed %ld frames, %.1f s of game time", i, engine->time().time);
        engine->log().Write(eng::LogLevel::Info, line, engine->time().time);
        return 0;
    }
    if (autoplay) {
        // The loop looks before each Frame, so a panel brought up by the very last one is first
        // seen here by the screen player's check.
        const bool complete = screenOnly ? LevelCompleteShown(*engine) : pilot.levelComplete();
        char line[96];
        std::snprintf(line, sizeof line, complete ? "Autopilot finished the level at %.1f s of game time"
                                                               : "Autopilot did not finish the level in %.1f s",
                      engine->time().time);
        engine->log().Write(complete ? eng::LogLevel::Info : eng::LogLevel::Error, line, engine->time().time);
        return complete ? 0 : 3;
    }
    char done[64];
    // A plain run has no early way out of the loop, so `frames` is also the number run.
    std::snprintf(done, sizeof done, "Ran %.3f s of game time in %ld frames", engine->time().time, frames);
    engine->log().Write(eng::LogLevel::Info, done, engine->time().time);
    return 0;
}

}  // namespace app
