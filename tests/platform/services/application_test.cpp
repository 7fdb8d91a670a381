/*
 * Checks which addresses the application service agrees to open, how they reach a launcher, and
 * the small pieces of state it keeps for the player. The static facades find the service through
 * the current engine, so those cases need only a headless engine, whose recording launcher
 * collects addresses without starting anything. The system launcher is tested with a small script
 * as its handler. A last case runs the facades on an engine that has no such service.
 */
#include "platform/services/application.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "testkit/engine/temp_dir.h"
#include "testkit/engine/headless_engine.h"

namespace {

using eng::Application;
using eng::ApplicationService;
using eng::RecordingLinkLauncher;
using testkit::ReadFile;
using testkit::TempDir;

// The cast is made on a pointer, so a launcher of another type gives null and a clear exception.
// Throwing suits a helper that returns a reference, since gtest's ASSERT macros work only in
// functions returning void.
RecordingLinkLauncher& Recorder(testkit::HeadlessEngine& game) {
    auto* r = dynamic_cast<RecordingLinkLauncher*>(&game->Get<ApplicationService>().launcher());
    if (!r) throw std::runtime_error("tests expect the recording launcher");
    return *r;
}

TEST(Links, WebAddressesGoToTheLauncherUnchanged) {
    testkit::HeadlessEngine game;
    // Scheme and host keep their capitals, and characters special to a shell stay as they are: the
    // launcher must get the same bytes the caller passed.
    const char* accepted[] = {
        "https://play.google.com/store/apps/details?id=com.example.farm",
        "http://example.com",
        "HTTPS://Example.com/Privacy",
        "https://example.com/a?b=1&c=$(touch${IFS}pwned);d=`id`|e",
    };
    for (const char* url : accepted) EXPECT_TRUE(Application::OpenURL(url)) << url;
    ASSERT_EQ(Recorder(game).launched.size(), std::size(accepted));
    for (std::size_t i = 0; i < std::size(accepted); ++i) EXPECT_EQ(Recorder(game).launched[i], accepted[i]);
}

TEST(Links, OtherSchemesAndMalformedAddressesAreRefusedAndNothingIsStarted) {
    testkit::HeadlessEngine game;
    // Many of these are one step from a valid address: a single slash, an empty host, a leading
    // space, a blank or line break in the path, or one letter too many in the scheme.
    const char* refused[] = {
        "",
        "market://details?id=com.example.farm",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com/file",
        "mailto:someone@example.com",
        "http://",
        "https:///path-without-host",
        "http:/example.com",
        "example.com",
        " https://example.com",
        "https://example.com/a b",
        "https://example.com/\n--help",
        "-https://example.com",
        "httpsx://example.com",
    };
    for (const char* url : refused) {
        EXPECT_FALSE(Application::OpenURL(url)) << "[" << url << "]";
        // The address is expected between quotes in the log, which keeps an empty one or a leading
        // space visible.
        EXPECT_TRUE(game->log().Contains(std::string("refused to open \"") + url + "\"")) << "[" << url << "]";
    }
    EXPECT_TRUE(Recorder(game).launched.empty());
}

// The system launcher hands the address to the handler as one argument, with no shell in
// between: a fake handler records what it received.
TEST(Links, TheSystemLauncherPassesTheAddressAsOneArgumentWithoutAShell) {
    TempDir dir;
    std::string handler = (dir / "fake-open").string();
    // The script writes its argument count and its first argument to args.txt beside itself. A
    // single address therefore gives "1", a line break, the address and another line break; an
    // address split in two would give "2".
    testkit::WriteFile(handler, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$(dirname \"$0\")/args.txt\"\n");
    ASSERT_EQ(chmod(handler.c_str(), 0755), 0);

    eng::Engine engine;
    auto launcher = std::make_unique<eng::SystemLinkLauncher>(handler);
    // Taken before the move below. Moving the unique_ptr hands over ownership but leaves the
    // object where it is, so the reference stays good while the service holds the launcher.
    eng::SystemLinkLauncher& system = *launcher;
    ApplicationService app(std::move(launcher));

    EXPECT_FALSE(app.OpenURL("file:///etc/passwd"));
    // Children run on their own, so a check for a missing file means something only after they
    // have ended.
    system.WaitForChildren();
    EXPECT_FALSE(std::filesystem::exists(dir / "args.txt")) << "a refused address starts nothing";

    std::string url = "https://example.com/a?b=1&c=$(touch${IFS}pwned);x=`touch${IFS}pwned2`";
    EXPECT_TRUE(app.OpenURL(url));
    system.WaitForChildren();
    EXPECT_EQ(ReadFile(dir / "args.txt"), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned2"));
}

TEST(Links, AHandlerThatCannotStartIsLoggedNotThrown) {
    TempDir dir;
    eng::Engine engine;
    ApplicationService app(std::make_unique<eng::SystemLinkLauncher>((dir / "no-such-program").string()));
    EXPECT_FALSE(app.OpenURL("https://example.com"));
    EXPECT_TRUE(engine.log().Contains("could not start"));
}

TEST(ApplicationState, QuitQualityAndSleepTimeoutAreKeptForThePlayer) {
    testkit::HeadlessEngine game;
    auto& app = game->Get<ApplicationService>();
    EXPECT_FALSE(app.quitRequested());
    Application::Quit();
    EXPECT_TRUE(app.quitRequested());

    // Pairs of the level asked for and the level kept. Values outside 0 to 5 go to the nearest
    // end, so 9 gives 5 and -1 gives 0.
    const std::pair<int, int> levels[] = {{1, 1}, {2, 2}, {3, 3}, {5, 5}, {0, 0}, {9, 5}, {-1, 0}};
    for (auto [asked, kept] : levels) {
        eng::QualitySettings::SetQualityLevel(asked, true);
        EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), kept) << asked;
    }
    EXPECT_TRUE(game->log().Contains("quality level 9 is outside 0..5"));

    eng::Screen::SetSleepTimeout(ApplicationService::kNeverSleep);
    EXPECT_EQ(app.sleepTimeout(), -1);
    EXPECT_EQ(eng::Screen::sleepTimeout(), -1);
}

TEST(ApplicationState, WithoutTheServiceTheFacadesLogAndChangeNothing) {
    eng::Engine engine;
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    Application::Quit();
    eng::QualitySettings::SetQualityLevel(1);
    // One entry for each of the three facade calls above.
    EXPECT_EQ(engine.log().Count("no application service attached"), 3);
}

}  // namespace
