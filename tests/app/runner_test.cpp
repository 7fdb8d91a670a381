// The headless runner as a tester uses it: farmsim --headless --scene FILE [--seconds N].
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <fstream>
#include <sstream>

#include "app/runner.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Calls the runner's entry point in-process with a list of arguments and checks its return code
// and the two streams it was given. A finished run returns 0, a scene that does not load returns
// 1, and arguments, folders or levels that are refused return 2. The game's log and the faults of
// a scene go to out, while the reasons for a refusal go to err. Only the help test starts the
// built program, through the shell. Tests that need files make them in the temporary folder, with
// the process id in the name so that parallel runs do not collide.
const std::string kContent = std::string(FARMSIM_SOURCE_DIR) + "/content";

TEST(HeadlessRunner, RunsASceneFilePrintingTheLogStampedWithGameTime) {
    std::ostringstream out, err;
    int rc = app::RunHeadless({"--headless", "--scene", kContent + "/scenes/Demo.json", "--seconds", "4.5",
                               "--content-dir", kContent},
                              out, err);
    EXPECT_EQ(rc, 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("[    2.000] info: The sun is up; hour 1\n"));
    EXPECT_THAT(out.str(), HasSubstr("[    4.000] info: The sun is up; hour 2\n"));
    // The hours come at 2 s and 4 s, so the next would be due at 6 s, after the run has ended at
    // 4.5 s.
    EXPECT_THAT(out.str(), Not(HasSubstr("hour 3")));
    // 4.5 s in 270 frames is a fixed step of 1/60 s, so the count does not depend on how fast the
    // machine is.
    EXPECT_THAT(out.str(), HasSubstr("info: Ran 4.500 s of game time in 270 frames"));
}

TEST(HeadlessRunner, FileWithFaultsPrintsEachAndFails) {
    auto file = std::filesystem::temp_directory_path() / ("farmsim-runner-" + std::to_string(::getpid()) + ".json");
    // Two faults in one component, a misspelt key and a string where a number belongs: both must
    // be reported, so checking may not stop at the first. The spelling "mesage" is part of the
    // test. The unnamed stream closes at the end of the statement, so the file is complete before
    // the runner opens it.
    std::ofstream(file) << R"({"objects": [{"id": "a", "components": [{"type": "Heartbeat", "fields": {"mesage": "x", "interval": "1"}}]}]})";
    std::ostringstream out, err;
    int rc = app::RunHeadless({"--headless", "--scene", file.string()}, out, err);
    std::filesystem::remove(file);
    EXPECT_EQ(rc, 1);
    EXPECT_THAT(out.str(), HasSubstr(file.string() + ": object \"a\", component Heartbeat: field \"interval\": "
                                                     "expected a number, found a string"));
    EXPECT_THAT(out.str(), HasSubstr(file.string() + ": object \"a\", component Heartbeat: unknown field \"mesage\""));
    EXPECT_THAT(out.str(), HasSubstr("was not loaded"));
}

TEST(HeadlessRunner, ABareNameRunsThatSceneOfTheContentFolder) {
    std::ostringstream out, err;
    // The run is as long as the first beat is late: an event due at exactly 2.000 s still belongs
    // to a 2 s run.
    EXPECT_EQ(app::RunHeadless({"--headless", "--scene", "Demo", "--seconds", "2", "--content-dir", kContent}, out, err),
              0);
    EXPECT_THAT(out.str(), HasSubstr("[    2.000] info: The sun is up; hour 1\n"));
    // A fresh stream, so that nothing printed by the first run can satisfy the check on the
    // second.
    std::ostringstream out2;
    EXPECT_EQ(app::RunHeadless({"--headless", "--scene", "Nowhere", "--content-dir", kContent}, out2, err), 1);
    EXPECT_THAT(out2.str(), HasSubstr("content/scenes/Nowhere.json: no such file"));
}

// What opening the save finds is printed with the rest of the log: the log's output is
// connected before the store opens.
TEST(HeadlessRunner, WhatOpeningTheSaveFindsIsPrinted) {
    auto dir = std::filesystem::temp_directory_path() / ("farmsim-runner-data-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // 3000 bytes that form no database, so opening the store has to fail and leave something to
    // report.
    std::ofstream(dir / "prefs.db") << std::string(3000, 'x');
    std::ostringstream out, err;
    // Zero seconds are enough, since the warning comes from opening the store and not from play.
    // The result is still 0: an unreadable store is moved away and the run goes on.
    int rc = app::RunHeadless({"--headless", "--scene", "Demo", "--seconds", "0", "--content-dir", kContent,
                               "--data-dir", dir.string()},
                              out, err);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(rc, 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("warning: prefs: " + (dir / "prefs.db").string() +
                                     " cannot be read as a preference store (file is not a database); moved to"));
}

TEST(HeadlessRunner, BadUsageIsExplained) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // x.json is not created here: a result of 2 and not 1 shows that the arguments are refused
    // before the scene is loaded. A --scene with nothing after it counts as an unexpected
    // argument. "nan" has its own case because number parsers commonly accept it and a test for
    // less than zero lets it through.
    const Case cases[] = {
        {{"--headless"}, "--headless needs --scene FILE"},
        {{"--headless", "--scene"}, "unexpected argument \"--scene\""},
        {{"--headless", "--scene", "x.json", "--seconds", "ten"}, "--seconds wants a number of seconds"},
        {{"--headless", "--scene", "x.json", "--seconds", "-1"}, "--seconds wants a number of seconds"},
        {{"--headless", "--scene", "x.json", "--seconds", "nan"}, "--seconds wants a number of seconds"},
        {{"--headless", "--scene", "x.json", "--fast"}, "unexpected argument \"--fast\""},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(app::RunHeadless(c.args, out, err), 2) << c.message;
        EXPECT_THAT(err.str(), HasSubstr(c.message));
        EXPECT_THAT(err.str(), HasSubstr("usage: farmsim --headless --scene FILE"));
    }
}

// The flag counts wherever it stands, as in the second list, where another option and its value
// come first.
TEST(HeadlessRunner, RecognisesItsCommand) {
    EXPECT_TRUE(app::IsHeadlessCommand({"--headless", "--scene", "x"}));
    EXPECT_TRUE(app::IsHeadlessCommand({"--data-dir", "d", "--headless"}));
    EXPECT_FALSE(app::IsHeadlessCommand({"prefs", "list"}));
}

TEST(ProgramHelp, HelpAndHPrintTheUsageAndSucceedInEveryMode) {
    const std::string program = std::string(FARMSIM_BINARY_DIR) + "/app/farmsim";
    const auto out = std::filesystem::temp_directory_path() / ("farmsim-help-" + std::to_string(::getpid()));
    for (const char* flags : {"--help", "-h", "--headless --help", "prefs -h"}) {
        // The paths are quoted against spaces, but the flags are not, so that the shell splits
        // "--headless --help" into two arguments. 2>&1 follows the redirection to the file, so
        // both streams land there, and > empties the file again for each round.
        int status = std::system(("'" + program + "' " + flags + " > '" + out.string() + "' 2>&1").c_str());
        // std::system returns a wait status, not an exit code; WEXITSTATUS means something only
        // once WIFEXITED holds, hence the ASSERT.
        ASSERT_TRUE(WIFEXITED(status)) << flags;
        EXPECT_EQ(WEXITSTATUS(status), 0) << flags;
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_THAT(text.str(), HasSubstr("usage: farmsim")) << flags;
        EXPECT_THAT(text.str(), HasSubstr("--headless --autoplay")) << flags;
    }
    std::filesystem::remove(out);
}

TEST(HeadlessRunner, ADataFolderThatCannotBeUsedStopsTheRunWithWhy) {
    const auto base = std::filesystem::temp_directory_path() / ("farmsim-datadir-" + std::to_string(::getpid()));
    std::filesystem::create_directories(base);
    std::ofstream(base / "plain-file") << "not a folder";
    // The first path is itself a file and the second lies beneath one, so neither can be made a
    // folder, whatever rights the user running the test has.
    for (const auto& dir : {base / "plain-file", base / "plain-file" / "inside"}) {
        std::ostringstream out, err;
        int rc = app::RunHeadless({"--headless", "--autoplay", "--data-dir", dir.string(), "--content-dir", kContent}, out, err);
        EXPECT_EQ(rc, 2) << dir;
        EXPECT_THAT(err.str(), HasSubstr("--data-dir")) << dir;
        EXPECT_THAT(err.str(), HasSubstr(dir.string())) << dir;
        EXPECT_THAT(out.str(), Not(HasSubstr("Autopilot"))) << "nothing is played without a place to save";
    }
    std::filesystem::remove_all(base);
}

// A level the saved progress has not opened is refused before anything is played, saying
// why: the built-in player would otherwise wait at a locked button until its time ran out,
// or the game would play another level than the one asked for.
TEST(HeadlessRunner, ALevelTheSaveHasNotOpenedIsRefusedWithWhy) {
    // With no saved progress the normal levels are open up to 7, so 9 and 40 are refused. The
    // cotton series is closed as a whole, so even its level 0 is refused, and for the series'
    // reason rather than the level's.
    struct Case {
        std::vector<std::string> choice;
        std::string message;
    } cases[] = {
        {{"--level", "0", "--series", "cotton"},
         "cotton level 0 is still locked: the cotton series opens once 5 levels of the normal series are done"},
        {{"--level", "3", "--series", "cotton"}, "cotton level 3 is still locked: the cotton series opens"},
        {{"--level", "9"}, "normal level 9 is still locked (the saved progress has levels up to 7 open)"},
        {{"--level", "40", "--series", "normal"}, "normal level 40 is still locked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto dir = std::filesystem::temp_directory_path() / ("farmsim-fresh-" + std::to_string(::getpid()));
        // Every case uses the same folder name, so it is cleared first to start without progress.
        // It is not created again: the runner has to accept a data folder that does not exist yet
        // and get as far as judging the level.
        std::filesystem::remove_all(dir);
        std::vector<std::string> args = {"--headless", "--autoplay", "--data-dir", dir.string(), "--content-dir", kContent};
        args.insert(args.end(), c.choice.begin(), c.choice.end());
        std::ostringstream out, err;
        EXPECT_EQ(app::RunHeadless(args, out, err), 2);
        EXPECT_THAT(err.str(), HasSubstr(c.message));
        EXPECT_THAT(out.str(), Not(HasSubstr("Autopilot"))) << "nothing is played";
        std::filesystem::remove_all(dir);
    }
}

// With --content-dir, a fault names the file that was read: a scene's missing template is
// named inside the folder given, not as the shipped content/templates/... of that name.
TEST(HeadlessRunner, AFaultInAnotherContentFolderNamesTheFileRead) {
    const auto dir = std::filesystem::temp_directory_path() / ("farmsim-mods-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    // The scene file itself is sound; only the template it names is never written, so the fault
    // arises while the template is looked up.
    std::ofstream(dir / "scenes" / "Yard.json")
        << R"({"objects": [{"id": "shed", "template": "templates/shed.json"}]})";
    std::ostringstream out, err;
    EXPECT_EQ(app::RunHeadless({"--headless", "--scene", "Yard", "--content-dir", dir.string()}, out, err), 1);
    EXPECT_THAT(out.str(), HasSubstr(dir.string() + "/templates/shed.json: no such file"));
    // The temporary folder's own path does not contain this text, so finding it would mean the
    // message named the shipped folder.
    EXPECT_THAT(out.str(), Not(HasSubstr("content/templates")));
    std::filesystem::remove_all(dir);
}

}  // namespace
