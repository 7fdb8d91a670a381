// The preference store on a machine that misbehaves: a save damaged in ways the quick check
// misses or damaged while the game runs, a full disk, a second writer, a read-only folder.
#include <grp.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/services/prefs.h"
#include "testkit/engine/faulty_vfs.h"
#include "testkit/engine/headless_engine.h"
#include "testkit/engine/temp_dir.h"

namespace {

using eng::PrefsTransaction;
using eng::SqlitePrefsStore;
using testkit::ReadFile;
using testkit::TempDir;
using testkit::WriteFile;
namespace fs = std::filesystem;

// The first column of the first row `sql` gives, through a connection of its own.
std::string Sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
            sqlite3_column_text(st, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        else
            out = std::string("error: ") + sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Runs statements through a connection of its own; SQLite's result code.
int Exec(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open(file.c_str(), &db);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc;
}

// A closed store of the kind a player has after a few levels.
void MakeSave(const fs::path& file) {
    SqlitePrefsStore s(file);
    s.SetInt("Earning", 250);
    s.SetInt("Mode", 1);
    s.SetInt("TOTALUNLOCKEDLEVELS", 3);
    s.SetString("Reward_Claim_Datetime", "12/23/2026 7:15:00 AM");
}

void ExpectSave(const SqlitePrefsStore& s) {
    EXPECT_EQ(s.GetInt("Mode"), 1);
    EXPECT_EQ(s.GetInt("TOTALUNLOCKEDLEVELS"), 3);
    EXPECT_EQ(s.GetString("Reward_Claim_Datetime"), "12/23/2026 7:15:00 AM");
}

// Overwrites bytes of one page of the key index in the main file, as a bad sector would.
void DamageIndexPage(const fs::path& file, const std::function<void(std::string& page)>& damage) {
    int root = std::stoi(Sql(file, "SELECT rootpage FROM sqlite_master WHERE type = 'index'"));
    int size = std::stoi(Sql(file, "PRAGMA page_size"));
    std::string bytes = ReadFile(file);
    std::string page = bytes.substr(static_cast<std::size_t>(root - 1) * size, size);
    damage(page);
    bytes.replace(static_cast<std::size_t>(root - 1) * size, size, page);
    WriteFile(file, bytes);
}

TEST(SqlitePrefsFaults, ADamagedIndexThatPassesTheQuickCheckIsSetAsideAndItsValuesKept) {
    TempDir dir;
    fs::path file = dir / "prefs.db";
    MakeSave(file);
    // "Mode" becomes "Modf" in the index only: still in order, so the quick check passes,
    // but the index no longer matches the table.
    DamageIndexPage(file, [](std::string& page) {
        auto at = page.find("Mode");
        ASSERT_NE(at, std::string::npos);
        page[at + 3] = 'f';
    });
    ASSERT_EQ(Sql(file, "PRAGMA quick_check"), "ok");
    ASSERT_NE(Sql(file, "PRAGMA integrity_check"), "ok");

    eng::Engine engine;
    {
        SqlitePrefsStore s(file);
        ASSERT_FALSE(s.setAsidePath().empty());
        EXPECT_TRUE(s.persistent());
        EXPECT_EQ(s.GetInt("Earning"), 250);
        ExpectSave(s);
        EXPECT_TRUE(engine.log().Contains("damaged"));
        EXPECT_TRUE(engine.log().Contains("the 4 values still readable in it go into a fresh store"));
        s.SetInt("Earning", 550);
        EXPECT_EQ(s.unsavedCount(), 0u);
    }
    EXPECT_EQ(Sql(file, "PRAGMA integrity_check"), "ok");
    SqlitePrefsStore again(file);
    EXPECT_TRUE(again.setAsidePath().empty());
    EXPECT_EQ(again.GetInt("Earning"), 550);
    ExpectSave(again);
}

TEST(SqlitePrefsFaults, AWriteThatFindsTheFileDamagedMovesThisRunsValuesIntoAFreshFile) {
    TempDir dir;
    fs::path file = dir / "prefs.db";
    MakeSave(file);
    eng::Engine engine;
    SqlitePrefsStore s(file);
    s.SetInt("Earning", 400);

    // Everything into the main file, then the index page's type byte destroyed; a small
    // commit of another connection makes the store read its pages again.
    ASSERT_EQ(Sql(file, "PRAGMA wal_checkpoint(TRUNCATE)"), "0");
    DamageIndexPage(file, [](std::string& page) { page[0] = 0; });
    ASSERT_EQ(Exec(file, "PRAGMA user_version = 1"), SQLITE_OK);

    s.SetInt("Earning", 700);
    ASSERT_FALSE(s.setAsidePath().empty()) << "the write should have found the damage";
    EXPECT_TRUE(fs::exists(s.setAsidePath()));
    EXPECT_EQ(s.unsavedCount(), 0u);
    EXPECT_EQ(s.SaveProblem(), "");
    EXPECT_TRUE(engine.log().Contains("writing the values held in memory into a fresh store"));

    SqlitePrefsStore fresh(file);
    EXPECT_TRUE(fresh.setAsidePath().empty());
    EXPECT_EQ(fresh.GetInt("Earning"), 700);
    ExpectSave(fresh);
}

// A file of ours whose table was edited to refuse integers (found by fuzzing the save):
// the writes go into a fresh file rather than waiting for ever.
TEST(SqlitePrefsFaults, AFileWhoseTableRefusesTheGamesValuesIsReplacedByAFreshOne) {
    TempDir dir;
    fs::path file = dir / "prefs.db";
    ASSERT_EQ(Exec(file, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL CHECK (typeof(value) = "
                         "'text')); INSERT INTO prefs VALUES ('Reward_Claim_Datetime', 'x'); PRAGMA user_version = 1;"),
              SQLITE_OK);
    eng::Engine engine;
    {
        SqlitePrefsStore s(file);
        s.SetInt("Earning", 300);
        EXPECT_EQ(s.unsavedCount(), 0u);
        EXPECT_FALSE(s.setAsidePath().empty());
    }
    SqlitePrefsStore again(file);
    EXPECT_EQ(again.GetInt("Earning"), 300);
    EXPECT_EQ(again.GetString("Reward_Claim_Datetime"), "x");
}

// A header byte asking for a newer writer than this SQLite (found by fuzzing the save): the
// file opens and reads as whole, then every write is refused as read-only. It is set aside
// and what it held goes into a fresh file with this run's writes.
TEST(SqlitePrefsFaults, AFileSQLiteWillOnlyReadIsReplacedByAFreshOneWithItsValues) {
    TempDir dir;
    fs::path file = dir / "prefs.db";
    MakeSave(file);
    ASSERT_EQ(Sql(file, "PRAGMA journal_mode=DELETE"), "delete");
    std::string bytes = ReadFile(file);
    bytes[18] = 3;  // the file format's write version: 1 and 2 are the ones SQLite writes
    WriteFile(file, bytes);
    ASSERT_EQ(Sql(file, "PRAGMA integrity_check"), "ok");
    eng::Engine engine;
    {
        SqlitePrefsStore s(file);
        EXPECT_FALSE(s.setAsidePath().empty());
        EXPECT_TRUE(engine.log().Contains("will only read it"));
        s.SetInt("Earning", 550);
        EXPECT_EQ(s.unsavedCount(), 0u);
        EXPECT_EQ(s.SaveProblem(), "");
    }
    SqlitePrefsStore again(file);
    EXPECT_TRUE(again.setAsidePath().empty());
    EXPECT_EQ(again.GetInt("Earning"), 550);
    ExpectSave(again);
}

// --- a full disk ------------------------------------------------------------------------------

TEST(SqlitePrefsFaults, OnAFullDiskWritesAreKeptAndSavedWholeOnceThereIsRoom) {
    TempDir dir;
    fs::path file = dir / "prefs.db";
    testkit::FaultyVfs disk;
    eng::Engine engine;
    SqlitePrefsStore s(file);
    s.SetInt("Earning", 100);

    disk.failWith = SQLITE_FULL;
    {
        PrefsTransaction completion(s);
        s.SetInt("TOTALUNLOCKEDLEVELS", 1);
        s.SetInt("Earning", s.GetInt("Earning") + 500);
    }
    s.SetString("NextReward_Datetime", "12/24/2026 7:15:00 AM");
    EXPECT_EQ(s.SaveProblem(), "Progress cannot be saved: the disk is full");
    EXPECT_EQ(s.unsavedCount(), 3u);
    EXPECT_EQ(s.GetInt("Earning"), 600) << "the run goes on with what it wrote";
    EXPECT_EQ(engine.log().Count("they are kept and saved once writing works again"), 1) << "said once, not per write";
    // Nothing of the completion reached the file, not half of it.
    EXPECT_EQ(Sql(file, "SELECT value FROM prefs WHERE key = 'Earning'"), "100");
    EXPECT_EQ(Sql(file, "SELECT count(*) FROM prefs WHERE key = 'TOTALUNLOCKEDLEVELS'"), "0");

    s.Poll();
    EXPECT_EQ(s.unsavedCount(), 3u) << "still full";

    disk.failWith = 0;
    s.Poll();
    EXPECT_EQ(s.unsavedCount(), 0u);
    EXPECT_EQ(s.SaveProblem(), "");
    EXPECT_TRUE(engine.log().Contains("works again"));
    SqlitePrefsStore again(file);
    EXPECT_EQ(again.GetInt("Earning"), 600);
    EXPECT_EQ(again.GetInt("TOTALUNLOCKEDLEVELS"), 1);
    EXPECT_EQ(again.GetString("NextReward_Datetime"), "12/24/2026 7:15:00 AM");
}

TEST(SqlitePrefsFaults, TheNoticeStaysWhileTheDiskIsFullAndTheEngineSavesWhenItEmpties) {
    TempDir dir;
    testkit::FaultyVfs disk;
    testkit::EngineOptions options;
    options.dataDir = dir.path();
    {
        testkit::HeadlessEngine game(options);
        disk.failWith = SQLITE_FULL;
        eng::PlayerPrefs::SetInt("Earning", 800);
        EXPECT_EQ(eng::PlayerPrefs::SaveProblem(), "Progress cannot be saved: the disk is full");
        game.Step(3);
        EXPECT_NE(eng::PlayerPrefs::SaveProblem(), "");
        disk.failWith = 0;
        game.Step(1.5);  // the store tries again on its own, about once a second
        EXPECT_EQ(eng::PlayerPrefs::SaveProblem(), "");
        EXPECT_EQ(Sql(dir / "prefs.db", "SELECT value FROM prefs WHERE key = 'Earning'"), "800");
    }
}

TEST(SqlitePrefsFaults, AGameEndingOnAFullDiskSaysWhatWasNotSaved) {
    TempDir dir;
    testkit::FaultyVfs disk;
    eng::Engine engine;
    {
        SqlitePrefsStore s(dir / "prefs.db");
        disk.failWith = SQLITE_FULL;
        s.SetInt("Earning", 300);
    }
    EXPECT_TRUE(engine.log().Contains("1 value(s) written in this run could not be saved"));
}

// A save that cannot be read at launch (a full disk makes even the open fail) is never
// written over by what the run wrote meanwhile on an empty store: once it can be read, its
// values stand, and the run goes on from them.
TEST(SqlitePrefsFaults, ASaveThatCouldNotBeReadIsNeverWrittenOverByTheRunsBlindWrites) {
    struct Case {
        const char* name;
        bool saveExists;
        std::int32_t earningAfter;  // what the file holds once it could be read and saved
    } cases[] = {
        {"a save with progress", true, 5000},
        {"no save yet: the run's writes are all there is", false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::path file = dir / "prefs.db";
        if (c.saveExists) {
            SqlitePrefsStore s(file);
            s.SetInt("Earning", 5000);
            s.SetInt("AddCash", 1);
        }
        testkit::FaultyVfs disk;
        eng::Engine engine;
        disk.failReadsWith = SQLITE_IOERR_READ;
        disk.failWith = SQLITE_FULL;
        SqlitePrefsStore s(file);
        EXPECT_FALSE(s.persistent());
        EXPECT_NE(s.SaveProblem(), "") << "the player is told";
        // The main menu's first-run grant, made on what reads as an empty store.
        {
            PrefsTransaction grant(s);
            if (s.GetInt("AddCash") == 0) {
                s.SetInt("Earning", 100);
                s.SetInt("AddCash", 1);
            }
        }
        s.Poll();
        disk.failReadsWith = 0;
        disk.failWith = 0;
        s.Poll();
        EXPECT_TRUE(s.persistent());
        EXPECT_EQ(s.SaveProblem(), "");
        EXPECT_EQ(s.GetInt("Earning"), c.earningAfter) << "the run goes on from the file";
        if (c.saveExists) {
            EXPECT_TRUE(engine.log().Contains("before it could be read"));
        }
        s.SetInt("Diamonds", 3);  // a later write saves as usual
        SqlitePrefsStore again(file);
        EXPECT_EQ(again.GetInt("Earning"), c.earningAfter);
        EXPECT_EQ(again.GetInt("AddCash"), 1);
        EXPECT_EQ(again.GetInt("Diamonds"), 3);
    }
}

// --- two writers -------------------------------------------------------------------------------

// Two copies of the game pay into the same cash at the same time, each adding to the value
// it reads inside its transaction: neither pay is lost. They queue for the lock as long as it
// takes, since on a loaded machine one commit can outlast the game's short wait.
TEST(SqlitePrefsFaults, TwoCopiesOfTheGameNeverOverwriteEachOthersCash) {
    TempDir dir;
    fs::path file = dir / "prefs.db";
    { SqlitePrefsStore(file).SetInt("Earning", 0); }
    constexpr int kRounds = 100;
    auto pay = [&](int amount) {
        SqlitePrefsStore s(file, 60'000);
        for (int i = 0; i < kRounds; ++i) {
            PrefsTransaction t(s);
            s.SetInt("Earning", s.GetInt("Earning") + amount);
        }
        return s.unsavedCount() == 0;
    };
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(pay(1) ? 0 : 1);
    EXPECT_TRUE(pay(1000));
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(SqlitePrefsStore(file).GetInt("Earning"), kRounds * 1001);
}

// Another program holding the save's write lock (the maintenance command, a tool left open):
// the first write waits a moment and finds it busy; the writes after it wait no more while
// it stays busy, the player is told the save is in use, and everything is saved once the
// lock is let go. (The faulty layer counts the waits instead of sleeping them.)
TEST(SqlitePrefsFaults, WhileAnotherProgramHoldsTheSaveWritesDoNotStallTheGame) {
    TempDir dir;
    fs::path file = dir / "prefs.db";
    MakeSave(file);
    testkit::FaultyVfs disk;
    eng::Engine engine;
    SqlitePrefsStore s(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    for (int i = 0; i < 20; ++i) s.SetInt("Earning", 300 + i);
    s.Poll();
    s.Poll();
    EXPECT_EQ(s.SaveProblem(), "Progress cannot be saved: the save file is in use");
    EXPECT_EQ(s.GetInt("Earning"), 319) << "the run goes on with what it wrote";
    EXPECT_LE(disk.sleptMicroseconds, 2 * SqlitePrefsStore::kBusyWaitMs * 1000LL)
        << "20 writes and two tries sat through " << disk.sleptMicroseconds / 1000 << " ms of waiting";

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    s.Poll();
    EXPECT_EQ(s.SaveProblem(), "");
    EXPECT_EQ(s.unsavedCount(), 0u);
    SqlitePrefsStore again(file);
    EXPECT_EQ(again.GetInt("Earning"), 319);
    ExpectSave(again);
}

// --- a read-only folder ----------------------------------------------------------------------

// Runs `body` in a child process that file permissions bind: as the user "nobody" when the
// tests run as root. True when the child's body returned true.
bool RunUnprivileged(const fs::path& dir, const std::function<bool()>& body) {
    const bool root = geteuid() == 0;
    const uid_t nobody = 65534;
    if (root) {
        std::error_code ec;
        if (chown(dir.c_str(), nobody, nobody) != 0) return false;
        for (auto& entry : fs::recursive_directory_iterator(dir, ec))
            if (lchown(entry.path().c_str(), nobody, nobody) != 0) return false;
    }
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        if (root && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(2);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What a child reports about a check that failed (gtest's own checks stay in the parent).
bool Check(bool ok, const std::string& what) {
    if (!ok) std::fprintf(stderr, "read-only case: %s\n", what.c_str());
    return ok;
}

TEST(SqlitePrefsFaults, AReadOnlyFolderIsReadAndLeftAsItIsAndTheGamePlaysOn) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> make;
        bool folderReadOnly;
        std::int32_t earning;  // what the store reads
    };
    const Case cases[] = {
        {"a save closed cleanly", [](const fs::path& d) { MakeSave(d / "prefs.db"); }, true, 250},
        {"a save with the log of a killed game",
         [](const fs::path& d) {
             // Copies taken while the store is open: its last commit is only in the log.
             TempDir live;
             MakeSave(live / "prefs.db");
             SqlitePrefsStore s(live / "prefs.db");
             s.SetInt("Earning", 900);
             fs::copy_file(live / "prefs.db", d / "prefs.db");
             fs::copy_file(live / "prefs.db-wal", d / "prefs.db-wal");
         },
         true, 900},
        {"no save yet", [](const fs::path&) {}, true, 0},
        {"a read-only file in a writable folder",
         [](const fs::path& d) {
             MakeSave(d / "prefs.db");
             fs::permissions(d / "prefs.db", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         false, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(dir.path());
        if (c.folderReadOnly) fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
        auto before = [&] {
            std::vector<std::pair<std::string, std::string>> files;
            for (auto& e : fs::directory_iterator(dir.path())) files.push_back({e.path().filename(), ReadFile(e.path())});
            std::sort(files.begin(), files.end());
            return files;
        };
        auto original = before();

        bool ok = RunUnprivileged(dir.path(), [&] {
            testkit::EngineOptions options;
            options.dataDir = dir.path();
            testkit::HeadlessEngine game(options);
            auto& store = dynamic_cast<SqlitePrefsStore&>(game->Get<eng::PrefsStore>());
            bool good = Check(store.readOnly() && !store.persistent(), "read-only and not persistent");
            good &= Check(store.setAsidePath().empty(), "nothing set aside");
            good &= Check(eng::PlayerPrefs::GetInt("Earning") == c.earning,
                          "Earning " + std::to_string(eng::PlayerPrefs::GetInt("Earning")));
            good &= Check(eng::PlayerPrefs::SaveProblem() == "Progress cannot be saved: the data folder is read-only",
                          "notice: " + eng::PlayerPrefs::SaveProblem());
            int warned = game->log().Count("is read-only");
            good &= Check(warned == 1, "warned " + std::to_string(warned) + " times");
            eng::PlayerPrefs::SetInt("Earning", 1234);
            game.Step(2);
            good &= Check(eng::PlayerPrefs::GetInt("Earning") == 1234, "the run keeps what it wrote");
            return good;
        });
        EXPECT_TRUE(ok) << "see the read-only case lines above";
        fs::permissions(dir.path(), fs::perms::owner_all);
        EXPECT_EQ(before(), original) << "the folder is left as it was";
    }
}

}  // namespace
