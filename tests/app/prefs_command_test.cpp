/*
 * Runs the prefs command in-process, passing argument vectors and checking the exit code and both
 * output streams instead of starting a program. A small helper puts a temporary data directory in
 * front of the words under test, so calls given the same TempDir share one store and see what
 * earlier calls wrote. Two tests also open the SQLite store directly, as the game does, to check
 * that each side sees the other's writes. The exit code is 0 on success, 1 for an absent key or an
 * unusable directory and 2 for bad usage.
 */
#include "app/prefs_command.h"

#include <sstream>

#include <gtest/gtest.h>

#include "platform/services/prefs.h"
#include "testkit/engine/temp_dir.h"

namespace {

using testkit::TempDir;

struct CommandResult {
    int code;
    std::string out;
    std::string err;
};

// The words go after "prefs", so {"get", "Earning"} becomes --data-dir DIR prefs get Earning. An
// empty list leaves a bare "prefs", which the bad-usage test relies on.
CommandResult Prefs(const TempDir& dir, std::vector<std::string> words) {
    std::vector<std::string> args = {"--data-dir", dir.path().string(), "prefs"};
    args.insert(args.end(), words.begin(), words.end());
    std::ostringstream out, err;
    int code = app::RunPrefsCommand(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(PrefsCommand, SetAndGetEachTypeAndListEverything) {
    TempDir dir;
    EXPECT_EQ(Prefs(dir, {"set", "Earning", "250"}).code, 0);
    // The smallest 32-bit int is still accepted; one less is among the refused values further
    // down.
    EXPECT_EQ(Prefs(dir, {"set", "Low", "-2147483648"}).code, 0);
    EXPECT_EQ(Prefs(dir, {"set-text", "Reward_Claim_Datetime", "12/23/2026 7:15:00 AM"}).code, 0);
    EXPECT_EQ(Prefs(dir, {"set-text", "Number as text", "42"}).code, 0);

    CommandResult get = Prefs(dir, {"get", "Earning"});
    EXPECT_EQ(get.code, 0);
    EXPECT_EQ(get.out, "250\n");
    EXPECT_EQ(Prefs(dir, {"get", "Reward_Claim_Datetime"}).out, "12/23/2026 7:15:00 AM\n");

    CommandResult list = Prefs(dir, {"list"});
    EXPECT_EQ(list.code, 0);
    // Entries come in key order, not in the order they were stored: "Number as text" was set last
    // but precedes "Reward_Claim_Datetime". Its 42 stays text because set-text stored it.
    EXPECT_EQ(list.out,
              "Earning\tint\t250\n"
              "Low\tint\t-2147483648\n"
              "Number as text\ttext\t42\n"
              "Reward_Claim_Datetime\ttext\t12/23/2026 7:15:00 AM\n");
}

TEST(PrefsCommand, ReadsAndWritesTheSameStoreAsTheGame) {
    TempDir dir;
    {
        // The inner scope closes this store before the command opens the same file.
        eng::SqlitePrefsStore game(dir / eng::SqlitePrefsStore::kFileName);
        game.SetInt("Earning", 100);
    }
    EXPECT_EQ(Prefs(dir, {"get", "Earning"}).out, "100\n");
    EXPECT_EQ(Prefs(dir, {"set-text", "Earning", "repaired"}).code, 0);
    eng::SqlitePrefsStore game(dir / eng::SqlitePrefsStore::kFileName);
    EXPECT_EQ(game.GetString("Earning"), "repaired");
    // set-text replaced the type as well as the value, so reading the key as an int gives 0, not
    // the earlier 100.
    EXPECT_EQ(game.GetInt("Earning"), 0);
}

// The command works beside a running game, and neither undoes the other: the game's next
// pay adds to the repaired cash, and the game shows the repair within a second.
TEST(PrefsCommand, ARepairBesideARunningGameIsKeptByTheGame) {
    TempDir dir;
    eng::SqlitePrefsStore game(dir / eng::SqlitePrefsStore::kFileName);
    game.SetInt("Earning", 100);

    EXPECT_EQ(Prefs(dir, {"set", "Earning", "1000"}).code, 0);
    {
        // The read and the write sit in one transaction, so the sum starts from the repaired 1000
        // and gives 1300. Adding to the 100 this store wrote itself would give 400 and lose the
        // repair.
        eng::PrefsTransaction pay(game);
        game.SetInt("Earning", game.GetInt("Earning") + 300);
    }
    EXPECT_EQ(Prefs(dir, {"get", "Earning"}).out, "1300\n");

    EXPECT_EQ(Prefs(dir, {"set", "Earning", "5000"}).code, 0);
    game.Poll();
    EXPECT_EQ(game.GetInt("Earning"), 5000);
}

TEST(PrefsCommand, ListWritesOneLinePerEntryWhateverTheTextHolds) {
    TempDir dir;
    Prefs(dir, {"set-text", "multi\tline", "a\nb\\c"});
    // A tab, newline or backslash inside a key or text is written as an escape, so a real tab only
    // separates fields and a real newline only ends an entry.
    EXPECT_EQ(Prefs(dir, {"list"}).out, "multi\\tline\ttext\ta\\nb\\\\c\n");
}

TEST(PrefsCommand, AnAbsentKeyIsAnErrorNotAnEmptyValue) {
    TempDir dir;
    CommandResult r = Prefs(dir, {"get", "car0"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("no value under \"car0\""), std::string::npos) << r.err;
}

TEST(PrefsCommand, BadUsagePrintsTheUsageAndChangesNothing) {
    TempDir dir;
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"remove", "Earning"},
        {"list", "extra"},
        {"get"},
        {"set", "Earning"},
        {"set", "Earning", "1", "2"},
        {"set", "Earning", "ten"},
        {"set", "Earning", "1.5"},
        {"set", "Earning", ""},
        {"set", "Earning", "12abc"},
        {"set", "Earning", "2147483648"},
        {"set", "Earning", "-2147483649"},
        {"set-text", "Earning"},
    };
    for (const auto& words : cases) {
        std::string shown;
        for (auto& w : words) shown += "[" + w + "] ";
        CommandResult r = Prefs(dir, words);
        EXPECT_EQ(r.code, 2) << shown;
        EXPECT_NE(r.err.find("usage: farmsim [--data-dir DIR] prefs list"), std::string::npos) << shown;
    }
    // The cases share one directory, so a single list at the end shows whether one of them wrote a
    // value.
    EXPECT_EQ(Prefs(dir, {"list"}).out, "") << "no bad command stored anything";
    EXPECT_NE(Prefs(dir, {"set", "Earning", "ten"}).err.find("\"ten\""), std::string::npos);
}

TEST(PrefsCommand, RecognisesItsCommandLines) {
    // In {"--data-dir", "prefs"} the word is the option's value, not the command, so finding
    // "prefs" among the arguments is not enough.
    struct Case {
        std::vector<std::string> args;
        bool isPrefs;
    } cases[] = {
        {{"prefs", "list"}, true},
        {{"--data-dir", "/tmp/x", "prefs", "list"}, true},
        {{"--data-dir=/tmp/x", "prefs"}, true},
        {{"--headless", "--scene", "a.json"}, false},
        {{"--data-dir", "prefs"}, false},
        {{}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(app::IsPrefsCommand(c.args), c.isPrefs) << c.args.size();
}

TEST(PrefsCommand, AnUnwritableDataDirectoryIsAnError) {
    TempDir dir;
    // A plain file stands where a parent folder is needed, so creating "sub" fails whatever
    // permissions the test runs with.
    testkit::WriteFile(dir / "file", "x");
    std::ostringstream out, err;
    int code = app::RunPrefsCommand({"--data-dir", (dir / "file" / "sub").string(), "prefs", "set", "a", "1"}, out, err);
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.str().find("cannot create data directory"), std::string::npos) << err.str();
}

}  // namespace
