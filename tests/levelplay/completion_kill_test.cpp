// A level completion survives the game being killed at any moment: the process is killed
// at every write the store makes to its files while a level ends, from a first run and from
// a save with progress, and the store opens afterwards holding all of the completion or
// none of it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "gameplay_scene.h"
#include "levelplay/prefs_keys.h"
#include "testkit/engine/temp_dir.h"
#include "testkit/engine/faulty_vfs.h"

namespace {

namespace fs = std::filesystem;
namespace keys = game::keys;

struct Progress {
    std::int32_t earning, unlocked;
    bool operator==(const Progress&) const = default;
};

Progress Read(const eng::PrefsStore& s) { return {s.GetInt(keys::Earning), s.GetInt(keys::TotalUnlockedLevels)}; }

// In a child process: opens the game on `dir`, plays the scene's first frame and the level's
// end through the manager's own operation, and closes the game. Killed at store write
// `killAt`; otherwise reports through `countFd` how many writes there were.
[[noreturn]] void EndLevelInChild(const fs::path& dir, int killAt, int countFd) {
    int writes = 0;
    {
        testkit::FaultyVfs disk;
        disk.killAt = killAt;
        {
            app::GameOptions options;
            options.dataDir = dir;
            gameplay_test::GameplayScene scene(options);
            scene.Load();
            if (!scene.Call("LevelComplete")) _exit(4);
        }
        writes = disk.writes;
    }
    _exit(write(countFd, &writes, sizeof writes) == sizeof writes ? 0 : 3);
}

// Runs the child; the number of writes it made, or -1 when it was killed.
int RunChild(const fs::path& dir, int killAt) {
    int fds[2];
    if (pipe(fds) != 0) return -2;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        EndLevelInChild(dir, killAt, fds[1]);
    }
    close(fds[1]);
    int writes = -1;
    if (read(fds[0], &writes, sizeof writes) != sizeof writes) writes = -1;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? writes : -2;
}

void CopyFolder(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    for (auto& e : fs::directory_iterator(from)) fs::copy_file(e.path(), to / e.path().filename());
}

struct Start {
    const char* name;
    std::function<void(eng::PrefsStore&)> save;  // empty: the first run, no file at all
    Progress before, after;
};

void PrintTo(const Start& start, std::ostream* out) { *out << start.name; }

class CompletionKill : public ::testing::TestWithParam<Start> {};

TEST_P(CompletionKill, TheStoreHoldsAllOfTheCompletionOrNoneOfIt) {
    const Start& start = GetParam();
    testkit::TempDir root;
    fs::path original = root / "original", dir = root / "farmsim";
    fs::create_directories(original);
    if (start.save) {
        eng::SqlitePrefsStore s(original / eng::SqlitePrefsStore::kFileName);
        start.save(s);
    }

    CopyFolder(original, dir);
    const int writes = RunChild(dir, 0);
    ASSERT_GT(writes, 0) << "the child did not finish the level";
    {
        eng::SqlitePrefsStore s(dir / eng::SqlitePrefsStore::kFileName);
        ASSERT_EQ(Read(s), start.after) << "played without a kill";
    }

    int none = 0, all = 0;
    for (int k = 1; k <= writes; ++k) {
        SCOPED_TRACE("killed at write " + std::to_string(k) + " of " + std::to_string(writes));
        CopyFolder(original, dir);
        ASSERT_EQ(RunChild(dir, k), -1) << "the child was not killed";
        eng::Engine engine;
        eng::SqlitePrefsStore s(dir / eng::SqlitePrefsStore::kFileName);
        EXPECT_TRUE(s.setAsidePath().empty()) << "the killed game left a store that opens";
        EXPECT_TRUE(s.persistent());
        Progress p = Read(s);
        if (p == start.before) ++none;
        else if (p == start.after) ++all;
        else ADD_FAILURE() << "half a completion: cash " << p.earning << ", unlocked " << p.unlocked;
    }
    EXPECT_GT(none, 0);
    EXPECT_GT(all, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, CompletionKill,
    ::testing::Values(Start{"FirstRun", nullptr, {0, 0}, {500, 1}},
                      Start{"LevelThreeOfTheNormalSeries",
                            [](eng::PrefsStore& s) {
                                s.SetInt(keys::Earning, 250);
                                s.SetInt(keys::TotalUnlockedLevels, 3);
                                s.SetInt(keys::SelectedLevel, 3);
                                s.SetInt(keys::Mode, keys::NormalSeries);
                            },
                            {250, 3},
                            {550, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
