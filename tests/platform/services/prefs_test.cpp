/*
 * Runs one set of read and write rules against both the in-memory and the SQLite store, then tries
 * the SQLite store on reopening, on a killed writer and on files it cannot use or write. The last
 * tests go through the static facade, the choice of data directory and callbacks that wait for a
 * copy to finish. Tests of stored data close one store by leaving its scope and open another on
 * the same path, so the second can know only what reached the file. The store is never handed an
 * engine, yet its messages are read from the engine's log, so an engine must exist before the
 * store is built.
 */
#include "platform/services/prefs.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <memory>
#include <regex>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "testkit/engine/temp_dir.h"
#include "testkit/engine/headless_engine.h"

namespace {

using eng::PrefsStore;
using eng::SqlitePrefsStore;
using testkit::ReadFile;
using testkit::TempDir;
using testkit::WriteFile;
namespace fs = std::filesystem;

// The store semantics hold for both stores: the game cannot tell them apart.
struct StoreKind {
    // Becomes the suffix of the generated test names, so it must be unique and made of letters and
    // digits.
    const char* name;
    // Receives the test's own directory; the memory store has no use for it.
    std::function<std::unique_ptr<PrefsStore>(const fs::path& dir)> make;
};

// Each test gets a fresh store in a fresh directory. The store is declared after the directory and
// so is destroyed before it, which closes a SQLite file while its directory object is still alive.
class PrefsSemantics : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store = GetParam().make(dir.path()); }
    TempDir dir;
    std::unique_ptr<PrefsStore> store;
};

// All keys are written before any is read, so a write that disturbed another key would show.
// Reading with a default of 99 proves that a stored 0 is not mistaken for an absent key.
TEST_P(PrefsSemantics, IntegersRoundTripAcrossTheWholeRange) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"zero", 0}, {"Earning", 250}, {"negative", -17}, {"min", INT32_MIN}, {"max", INT32_MAX}};
    for (auto& [key, value] : cases) store->SetInt(key, value);
    for (auto& [key, value] : cases) {
        EXPECT_EQ(store->GetInt(key), value) << key;
        EXPECT_EQ(store->GetInt(key, 99), value) << key;
        EXPECT_TRUE(store->HasKey(key)) << key;
    }
}

TEST_P(PrefsSemantics, TextsRoundTripByteForByte) {
    // Strings with a nul inside need an explicit length, since a bare literal would stop at the
    // nul: "a\0b" is 3 bytes, and the last key is 12 + 1 + 6 = 19. A store that passed keys or
    // values on as C strings would cut them short.
    const std::pair<std::string, std::string> cases[] = {
        {"Reward_Claim_Datetime", "12/23/2026 7:15:00 AM"},
        {"empty", ""},
        {"looks like a number", "42"},
        {"quotes and breaks", "it's \"here\"\nline two\ttab"},
        {"unicode", "Tracteur \xc3\xa9t\xc3\xa9 \xe2\x9c\x93"},
        {"embedded nul", std::string("a\0b", 3)},
        {"long", std::string(100000, 'x')},
        {std::string("key with nul\0inside", 19), "v"},
    };
    for (auto& [key, value] : cases) store->SetString(key, value);
    for (auto& [key, value] : cases) {
        EXPECT_EQ(store->GetString(key), value) << key;
        EXPECT_TRUE(store->HasKey(key)) << key;
    }
    // A text is not an integer, even when it reads like one.
    EXPECT_EQ(store->GetInt("looks like a number"), 0);
}

TEST_P(PrefsSemantics, AbsentKeysGiveTheReadersDefault) {
    EXPECT_EQ(store->GetInt("SelectedFarmer"), 0);
    EXPECT_EQ(store->GetInt("SelectedFarmer", -5), -5);
    EXPECT_EQ(store->GetString("NextReward_Datetime"), "");
    EXPECT_FALSE(store->HasKey("SelectedFarmer"));
    // Checked after the reads, so it also shows that asking for an absent key, with or without a
    // default, does not create it.
    EXPECT_TRUE(store->List().empty());
}

// Asking for the other spellings while only "Car0" exists catches a lookup that ignores case;
// writing "car0" afterwards catches a write that would overwrite its neighbour.
TEST_P(PrefsSemantics, KeysAreCaseSensitive) {
    store->SetInt("Car0", 1);
    EXPECT_EQ(store->GetInt("car0"), 0);
    EXPECT_FALSE(store->HasKey("car0"));
    EXPECT_FALSE(store->HasKey("CAR0"));
    store->SetInt("car0", 7);
    EXPECT_EQ(store->GetInt("Car0"), 1);
    EXPECT_EQ(store->GetInt("car0"), 7);
    EXPECT_EQ(store->List().size(), 2u);
}

TEST_P(PrefsSemantics, WritingReplacesTheValueAlsoAcrossTypes) {
    store->SetInt("k", 5);
    store->SetInt("k", 6);
    EXPECT_EQ(store->GetInt("k"), 6);

    store->SetString("k", "six");
    EXPECT_EQ(store->GetString("k"), "six");
    EXPECT_EQ(store->GetInt("k"), 0) << "the integer was replaced, not kept beside the text";
    // A value of the wrong type counts as absent to the reader, so the caller's default comes
    // back. HasKey alone therefore does not tell whether GetInt will find a number.
    EXPECT_EQ(store->GetInt("k", 3), 3);

    store->SetInt("k", 8);
    EXPECT_EQ(store->GetString("k"), "");
    EXPECT_EQ(store->GetInt("k"), 8);
    ASSERT_EQ(store->List().size(), 1u);
    // std::get throws if the entry still holds a text, so this checks the listed type as well as
    // the number.
    EXPECT_EQ(std::get<std::int32_t>(store->List()[0].value), 8);
}

// Every TEST_P above runs once for each kind listed here. A further store joins the whole set by
// adding one StoreKind.
INSTANTIATE_TEST_SUITE_P(
    Stores, PrefsSemantics,
    ::testing::Values(StoreKind{"Memory", [](const fs::path&) -> std::unique_ptr<PrefsStore> {
                                    return std::make_unique<eng::MemoryPrefsStore>();
                                }},
                      StoreKind{"Sqlite", [](const fs::path& dir) -> std::unique_ptr<PrefsStore> {
                                    return std::make_unique<SqlitePrefsStore>(dir / "prefs.db");
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- lasting storage -----------------------------------------------------------------------

TEST(SqlitePrefs, ValuesAndTheirTypesAreThereAfterReopening) {
    TempDir dir;
    fs::path file = dir / "prefs.db";
    {
        SqlitePrefsStore s(file);
        ASSERT_TRUE(s.persistent());
        s.SetInt("Earning", 250);
        s.SetInt("AddCash", 1);
        s.SetString("Reward_Claim_Datetime", "12/23/2026 7:15:00 AM");
        // Changing type within one run must leave a single row, of the new type, after reopening.
        s.SetString("Mode", "was text");
        s.SetInt("Mode", 1);  // replaced by an integer
        // Text made of digits must come back as text; a column that converted it to a number would
        // make GetInt("42") return 42.
        s.SetString("42", "42");
    }
    SqlitePrefsStore s(file);
    EXPECT_TRUE(s.setAsidePath().empty());
    EXPECT_EQ(s.GetInt("Earning"), 250);
    EXPECT_EQ(s.GetInt("AddCash"), 1);
    EXPECT_EQ(s.GetString("Reward_Claim_Datetime"), "12/23/2026 7:15:00 AM");
    EXPECT_EQ(s.GetInt("Mode"), 1);
    EXPECT_EQ(s.GetString("Mode"), "");
    EXPECT_EQ(s.GetString("42"), "42");
    EXPECT_EQ(s.GetInt("42"), 0);
    // Seven writes leave five entries, because "Mode" was written twice and "42" is a key of its
    // own beside the other three. Wait-free counting is not involved: the list is read after the
    // reopening.
    EXPECT_EQ(s.List().size(), 5u);
}

// The store stays open while the second connection reads, so the value seen there has been
// committed and is not merely waiting for the store to close. Write-ahead mode is recorded in the
// file, which is why another connection reports it too.
TEST(SqlitePrefs, FileUsesTheWriteAheadLogAndCarriesItsFormatVersion) {
    TempDir dir;
    fs::path file = dir / "prefs.db";
    SqlitePrefsStore s(file);
    s.SetInt("Earning", 1);

    // A second connection, as the maintenance command would open while the game runs.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    auto one = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        // SQLite owns the returned text and frees it on finalize, so it is copied into a string
        // first.
        std::string out = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
        sqlite3_finalize(st);
        return out;
    };
    EXPECT_EQ(one("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(one("PRAGMA user_version"), std::to_string(SqlitePrefsStore::kSchemaVersion));
    EXPECT_EQ(one("SELECT value FROM prefs WHERE key = 'Earning'"), "1") << "committed before SetInt returned";
    sqlite3_close(db);
}

// A child process writes an increasing counter and reports each value through a pipe once
// the write call has returned; it is killed with SIGKILL mid-stream. Every reported value
// must be in the store afterwards.
TEST(SqlitePrefs, EveryWriteThatReturnedSurvivesSigkill) {
    TempDir dir;
    fs::path file = dir / "prefs.db";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The fork comes before any store is opened, because a SQLite connection must not be carried
    // into a child process.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        SqlitePrefsStore s(file);
        for (std::int32_t i = 1;; ++i) {
            // Two separate writes precede each report, so a reported i vouches for both the
            // counter and its "done" row.
            s.SetInt("counter", i);
            s.SetString("done" + std::to_string(i), "text " + std::to_string(i));
            // The child leaves with _exit so that it never returns into the test runner it
            // inherited.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
    }
    // The parent must give up its own writing end, or the draining loop below would never see the
    // end of the pipe.
    close(fds[1]);
    std::int32_t last = 0, v = 0;
    // Waiting for 150 reports puts the kill in the middle of steady writing and not in the
    // creation of the file.
    while (last < 150) {
        ASSERT_EQ(read(fds[0], &v, sizeof v), static_cast<ssize_t>(sizeof v)) << "child stopped early";
        last = v;
    }
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    // With the child gone, the loop that follows empties the pipe and ends. Reports still in it
    // also stand for writes that returned, so they raise the number that has to be found.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    while (read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) last = v;
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    eng::Engine engine;
    SqlitePrefsStore s(file);
    EXPECT_TRUE(s.setAsidePath().empty()) << "the killed writer left a readable store";
    EXPECT_GE(s.GetInt("counter"), last);
    // The kill may fall after the counter was written but before it was reported: with 150 as the
    // last report, the store may hold 150 or 151.
    EXPECT_LE(s.GetInt("counter"), last + 1);
    int missing = 0;
    for (std::int32_t i = 1; i <= last; ++i)
        if (s.GetString("done" + std::to_string(i)) != "text " + std::to_string(i)) ++missing;
    EXPECT_EQ(missing, 0);
    EXPECT_FALSE(engine.log().Contains("prefs:"));
}

// --- unreadable files are set aside --------------------------------------------------------

void MakeDb(const fs::path& file, const char* sql) {
    // Works on an existing database as well as a new one. A failed ASSERT leaves only this helper,
    // and the calling test carries on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// One kind of unusable file: how to put it in place, and what the store must say about it.
struct BadStore {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;  // part of the warning
};

TEST(SqlitePrefs, AFileThatIsNotAStoreOfOursIsSetAsideAndTheGameStartsEmpty) {
    const BadStore cases[] = {
        {"garbage bytes",
         [](const fs::path& f) {
             std::string junk;
             // The bytes are the same on every run. The first is 13, not the "S" that opens a
             // SQLite header, so the file cannot pass for a database.
             for (int i = 0; i < 5000; ++i) junk += static_cast<char>((i * 7919 + 13) % 251);
             WriteFile(f, junk);
         },
         "not a database"},
        {"text file", [](const fs::path& f) { WriteFile(f, "Earning=250\nAddCash=1\n"); }, "not a database"},
        {"another program's database",
         [](const fs::path& f) { MakeDb(f, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);"); },
         "not a preference store"},
        {"newer format",
         [](const fs::path& f) {
             // The table has the expected name and columns; the format number alone makes the
             // store refuse it.
             MakeDb(f, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES ('Earning', 9);"
                       "PRAGMA user_version = 7;");
         },
         "newer version of the game (format 7)"},
        {"our version without the table",
         [](const fs::path& f) { MakeDb(f, "CREATE TABLE other (x); PRAGMA user_version = 1;"); }, "no such table"},
        {"damaged pages",
         [](const fs::path& f) {
             {
                 // Leaving this scope closes the only connection, at which point SQLite moves its
                 // log into the main file. Without that, the pages overwritten below might not be
                 // there yet.
                 SqlitePrefsStore s(f);
                 // 400 values of 200 bytes make 80,000 bytes, well beyond the four blocks of 4096
                 // that the check below asks for.
                 for (int i = 0; i < 400; ++i) s.SetString("key" + std::to_string(i), std::string(200, 'v'));
             }
             std::string bytes = ReadFile(f);
             ASSERT_GT(bytes.size(), 4096u * 4);
             // Bytes 4096 to 12287 are overwritten. The first block keeps its header, so the file
             // still looks like a database and the damage has to be found further in.
             for (std::size_t i = 4096; i < 4096 * 3; ++i) bytes[i] = static_cast<char>(0xA5);
             WriteFile(f, bytes);
         },
         ""},
        {"a directory in its place", [](const fs::path& f) { fs::create_directory(f); }, "not a regular file"},
    };
    // regex_match must cover the whole name, so an added suffix would fail. Each case has a
    // directory of its own, and no earlier set-aside file can force one.
    const std::regex asideName(R"(prefs\.db\.corrupt-\d{8}-\d{6})");

    for (const BadStore& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::path file = dir / "prefs.db";
        c.make(file);
        bool wasFile = fs::is_regular_file(file);
        // Read before the store opens the path, as the store then moves this file away. A
        // directory has no bytes to compare.
        std::string original = wasFile ? ReadFile(file) : "";

        eng::Engine engine;
        fs::path aside;
        {
            // This store must be closed before the one named again opens, which then reads what
            // was written from the file.
            SqlitePrefsStore s(file);
            EXPECT_TRUE(s.persistent());
            EXPECT_TRUE(s.List().empty());
            aside = s.setAsidePath();
            ASSERT_FALSE(aside.empty());
            EXPECT_TRUE(std::regex_match(aside.filename().string(), asideName)) << aside;
            EXPECT_TRUE(fs::exists(aside));
            if (wasFile) {
                EXPECT_TRUE(ReadFile(aside) == original) << "the set-aside file is kept as it was";
            }

            // The new place and the reason must stand in the same warning, and exactly one such
            // warning may appear.
            int warnings = 0;
            for (auto& e : engine.log().entries())
                if (e.level == eng::LogLevel::Warning && e.text.find("moved to " + aside.string()) != std::string::npos &&
                    e.text.find(c.reason) != std::string::npos)
                    ++warnings;
            EXPECT_EQ(warnings, 1) << (engine.log().entries().empty() ? "" : engine.log().entries().back().text);
            s.SetInt("Earning", 100);
        }
        SqlitePrefsStore again(file);
        EXPECT_TRUE(again.setAsidePath().empty());
        EXPECT_EQ(again.GetInt("Earning"), 100) << "the fresh store keeps what the new run wrote";
    }
}

// SQLite takes a file of zero bytes as a new, empty database, so nothing is lost by using it in
// place.
TEST(SqlitePrefs, AnEmptyFileIsAnEmptyStoreNotACorruptOne) {
    TempDir dir;
    fs::path file = dir / "prefs.db";
    WriteFile(file, "");
    eng::Engine engine;
    SqlitePrefsStore s(file);
    EXPECT_TRUE(s.persistent());
    EXPECT_TRUE(s.setAsidePath().empty());
    EXPECT_FALSE(engine.log().Contains("moved to"));
}

// Set-aside names carry a time down to the second, so two files moved within one second would want
// the same name. The contents are compared too, since the second move must not overwrite the
// first.
TEST(SqlitePrefs, TwoBadFilesInOneSecondBothKept) {
    TempDir dir;
    fs::path file = dir / "prefs.db";
    eng::Engine engine;
    WriteFile(file, std::string(3000, 'a'));
    // The temporary store lives to the end of this statement, so the path is copied out and the
    // fresh file closed before the next line writes over it.
    fs::path first = SqlitePrefsStore(file).setAsidePath();
    WriteFile(file, std::string(3000, 'b'));
    fs::path second = SqlitePrefsStore(file).setAsidePath();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadFile(first), std::string(3000, 'a'));
    EXPECT_EQ(ReadFile(second), std::string(3000, 'b'));
}

TEST(SqlitePrefs, ARowEditedOutOfRangeIsSkippedAndTheRestKept) {
    TempDir dir;
    fs::path file = dir / "prefs.db";
    { SqlitePrefsStore(file).SetInt("Earning", 250); }
    // The value is beyond 2147483647, the largest the game can hold. Cut to 32 bits it would read
    // as 410065408, a believable number, so the row is skipped with a warning instead.
    MakeDb(file, "INSERT INTO prefs VALUES ('huge', 9000000000);");
    eng::Engine engine;
    SqlitePrefsStore s(file);
    EXPECT_TRUE(s.setAsidePath().empty());
    EXPECT_EQ(s.GetInt("Earning"), 250);
    EXPECT_FALSE(s.HasKey("huge"));
    EXPECT_TRUE(engine.log().Contains("\"huge\": integer 9000000000 is outside the 32-bit range"));
}

// SQLite does not create missing folders, and the store does not either; creating them is left to
// EnsureDataDir.
TEST(SqlitePrefs, AStoreThatCannotBeCreatedRunsInMemoryAndSaysSo) {
    TempDir dir;
    eng::Engine engine;
    SqlitePrefsStore s(dir / "missing-subdir" / "prefs.db");
    EXPECT_FALSE(s.persistent());
    s.SetInt("Earning", 5);
    EXPECT_EQ(s.GetInt("Earning"), 5) << "the run goes on with what it wrote";
    EXPECT_TRUE(engine.log().Contains("will not be saved"));
}

TEST(SqlitePrefs, AReadOnlyStoreIsReadButNotSetAside) {
    if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
    TempDir dir;
    fs::path file = dir / "prefs.db";
    { SqlitePrefsStore(file).SetInt("Earning", 250); }
    // Changed only after the first store has closed, so the value is already in the file. Being
    // unable to write is no sign of damage, and the file must stay where it is.
    fs::permissions(file, fs::perms::owner_read);
    eng::Engine engine;
    SqlitePrefsStore s(file);
    EXPECT_TRUE(s.setAsidePath().empty());
    EXPECT_EQ(s.GetInt("Earning"), 250);
    EXPECT_FALSE(s.persistent());
    EXPECT_TRUE(engine.log().Contains("is read-only"));
}

// --- the facade and the game's wiring --------------------------------------------------------

TEST(PlayerPrefs, ReachesTheStoreOfTheCurrentEngine) {
    testkit::HeadlessEngine game;
    eng::PlayerPrefs::SetInt("Earning", 300);
    eng::PlayerPrefs::SetString("NextReward_Datetime", "12/24/2026 7:15:00 AM");
    auto& store = game->Get<PrefsStore>();
    EXPECT_EQ(store.GetInt("Earning"), 300);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Earning"), 300);
    EXPECT_EQ(eng::PlayerPrefs::GetString("NextReward_Datetime"), "12/24/2026 7:15:00 AM");
    EXPECT_TRUE(eng::PlayerPrefs::HasKey("Earning"));
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("earning"));
}

TEST(PlayerPrefs, WithoutAStoreReadsGiveDefaultsAndWritesAreLoggedErrors) {
    eng::Engine engine;
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Earning"), 0);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Earning", 4), 4);
    EXPECT_EQ(eng::PlayerPrefs::GetString("x"), "");
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("x"));
    eng::PlayerPrefs::SetInt("Earning", 1);
    eng::PlayerPrefs::SetString("x", "y");
    int errors = 0;
    for (auto& e : engine.log().entries())
        if (e.level == eng::LogLevel::Error && e.text.find("no preference store") != std::string::npos) ++errors;
    // Only the two writes count: a read without a store has a sensible answer in its default, but
    // a dropped write would lose data unnoticed.
    EXPECT_EQ(errors, 2);
}

// --- the data directory ----------------------------------------------------------------------

class ScopedEnv {
public:
    // Keeps the name as a pointer, so the text must outlive the object; the literals used here do.
    explicit ScopedEnv(const char* name) : name_(name) {
        // The value is copied because a later setenv may invalidate what getenv returned. The flag
        // tells a variable that was set but empty from one that was not set.
        if (const char* v = std::getenv(name)) saved_ = v, had_ = true;
    }
    // The environment belongs to the whole process, so a changed value would otherwise leak into
    // later tests. A variable that was absent is removed again, not left empty.
    ~ScopedEnv() {
        if (had_) setenv(name_, saved_.c_str(), 1);
        else unsetenv(name_);
    }
    // Null removes the variable, which is a different case from setting it to an empty text.
    void Set(const char* value) {
        if (value) setenv(name_, value, 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::string saved_;
    bool had_ = false;
};

// Only an absolute XDG_DATA_HOME counts; unset, empty and relative values all lead to the folder
// under HOME. HOME is fixed first so that the expected paths do not depend on who runs the tests.
TEST(DataDir, FollowsXdgDataHomeAndFallsBackToTheHomeDirectory) {
    ScopedEnv xdg("XDG_DATA_HOME"), home("HOME");
    home.Set("/home/tester");
    struct Case {
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"/data/xdg", "/data/xdg/farmsim"},
        {nullptr, "/home/tester/.local/share/farmsim"},
        {"", "/home/tester/.local/share/farmsim"},
        {"relative/dir", "/home/tester/.local/share/farmsim"},
    };
    for (const Case& c : cases) {
        xdg.Set(c.xdg);
        EXPECT_EQ(eng::DefaultDataDir(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(DataDir, IsCreatedWhenMissingAndAFileInTheWayIsAnError) {
    TempDir dir;
    std::string error;
    // Neither "a" nor "b" exists yet, so this covers the creation of parents as well.
    EXPECT_TRUE(eng::EnsureDataDir(dir / "a" / "b", error));
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b"));
    WriteFile(dir / "file", "x");
    EXPECT_FALSE(eng::EnsureDataDir(dir / "file", error));
    EXPECT_NE(error.find((dir / "file").string()), std::string::npos) << error;
}

}  // namespace

namespace {

// A copy to lasting storage that takes as long as the test says.
struct HeldCopy final : eng::LastingCopy {
    // Shared with the test: Start raises it, and the test lowers it to say that the copy has
    // ended.
    bool* copying;
    explicit HeldCopy(bool* c) : copying(c) {}
    void Start() override { *copying = true; }
    bool Copying() const override { return *copying; }
};

// Adds nothing to the base; the test needs a component only to own the callback and to be
// destroyed.
class Owner final : public eng::Behaviour {};

// What tells the player a change is kept waits for the change's copy, and goes with its owner.
TEST(AfterSaved, RunsOnceTheCopyOfWhatWasCommittedHasFinished) {
    struct Case {
        const char* name;
        bool copyTakesFrames;
        bool ownerDestroyed;
        // The number of callback runs expected in total at three moments: right after AfterSaved,
        // five frames into the copy, and after the copy has ended.
        int runsAtCommit, runsWhileCopying, runsAfterCopy;
    } cases[] = {
        {"nothing to copy", false, false, 1, 1, 1},
        {"copy takes frames", true, false, 0, 0, 1},
        {"owner gone before the copy ended", true, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        testkit::HeadlessEngine game({.dataDir = dir.path()});
        auto* store = dynamic_cast<SqlitePrefsStore*>(game->Find<PrefsStore>());
        ASSERT_NE(store, nullptr);
        bool copying = false;
        // Without a lasting copy there is nothing to wait for, and the callback runs inside
        // AfterSaved.
        if (c.copyTakesFrames) store->SetLastingCopy(std::make_unique<HeldCopy>(&copying));
        eng::GameObject& object = game->CreateObject("claim");
        Owner& owner = object.AddComponent<Owner>();
        game.Frames(1);
        int runs = 0;
        eng::PlayerPrefs::SetInt("Earning", 1500);
        // Registered after the write, so that it waits for the copy which that write began.
        eng::AfterSaved(owner, [&] { ++runs; });
        EXPECT_EQ(runs, c.runsAtCommit);
        game.Frames(5);
        EXPECT_EQ(runs, c.runsWhileCopying) << "shown as kept before its copy ended";
        // The owner is destroyed while the copy still runs, and a frame passes before the flag is
        // lowered. By the time the callback could run its owner is gone, and it must be dropped.
        if (c.ownerDestroyed) eng::Destroy(object);
        game.Frames(1);
        copying = false;
        // The end of the copy is noticed during a frame, not at the moment the flag changes.
        game.Frames(2);
        EXPECT_EQ(runs, c.runsAfterCopy);
    }
}

}  // namespace
