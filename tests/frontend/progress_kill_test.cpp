// The front end's changes of progress survive the game being killed at any moment: the
// first-run cash, a daily-reward claim and a tractor purchase, each killed at every write it
// makes, from a first run and from a save with progress. The store opens afterwards holding
// all of the change or none of it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/services/clock.h"
#include "screens.h"
#include "testkit/engine/kill_child.h"
#include "testkit/engine/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace keys = game::keys;
using Snapshot = std::map<std::string, eng::PrefValue>;

const eng::LocalDateTime kNow{2026, 12, 23, 20, 30, 0};

using screens::Launch;

struct Change {
    const char* name;
    std::function<void(eng::PrefsStore&)> save;  // empty: a first run, no file at all
    // In the child: gets the game to the moment before the change, arms the kill, makes it.
    std::function<bool(Launch&, testkit::KillPoint&)> make;
};

void PrintTo(const Change& c, std::ostream* out) { *out << c.name; }

void Played(eng::PrefsStore& s) {
    s.SetInt(keys::AddCash, 1);
    s.SetInt(keys::PrivacyPanel, 1);
    s.SetInt(keys::Earning, 250);
    s.SetInt(keys::TotalUnlockedLevels, 3);
    s.SetInt(keys::Car(2), 1);
    s.SetInt(keys::NextRewardIndex, 3);
    s.SetString(keys::RewardClaimDatetime, "2026-12-21 08:00:00");
    s.SetString(keys::NextRewardDatetime, "2026-12-22 08:00:00");
}

bool Grant(Launch& game, testkit::KillPoint& kill) {
    if (!game.Open("Splash")) return false;
    kill.Arm();
    return game.Open("MainMenu");
}

bool Claim(Launch& game, testkit::KillPoint& kill) {
    if (!game.Open("Splash") || !game.Open("MainMenu")) return false;
    kill.Arm();
    return game.Press("btn_claim");
}

bool Purchase(Launch& game, testkit::KillPoint& kill) {
    if (!game.Open("Splash") || !game.Open("Garage") || !game.Press("btn_right") || !game.Press("btn_buy"))
        return false;
    kill.Arm();
    return game.Press("btn_confirm_yes");
}

class ProgressKill : public ::testing::TestWithParam<Change> {};

TEST_P(ProgressKill, TheStoreHoldsAllOfTheChangeOrNoneOfIt) {
    const Change& change = GetParam();
    testkit::TempDir root;
    const fs::path original = root / "original", dir = root / "farmsim";
    fs::create_directories(original);
    if (change.save) {
        eng::SqlitePrefsStore s(original / eng::SqlitePrefsStore::kFileName);
        change.save(s);
    }
    auto body = [&](testkit::KillPoint& kill) {
        Launch game(dir, kNow);
        return change.make(game, kill);
    };
    // The store just before the change (the child armed the kill and was never killed: the
    // change's first write kills it), and after it.
    testkit::CopyFolder(original, dir);
    ASSERT_EQ(testkit::RunChangeInChild(1, body), -1) << "the change wrote nothing";
    const Snapshot before = testkit::StoreSnapshot(dir);
    testkit::CopyFolder(original, dir);
    const int writes = testkit::RunChangeInChild(0, body);
    ASSERT_GT(writes, 0) << "the child did not make the change";
    const Snapshot after = testkit::StoreSnapshot(dir);
    ASSERT_NE(before, after);

    int none = 0, all = 0;
    for (int k = 1; k <= writes; ++k) {
        SCOPED_TRACE("killed at write " + std::to_string(k) + " of " + std::to_string(writes));
        testkit::CopyFolder(original, dir);
        ASSERT_EQ(testkit::RunChangeInChild(k, body), -1) << "the child was not killed";
        const Snapshot found = testkit::StoreSnapshot(dir);
        if (found == before) ++none;
        else if (found == after) ++all;
        else ADD_FAILURE() << "half a change: " << testkit::Describe(found) << "\nbefore: " << testkit::Describe(before)
                           << "\nafter: " << testkit::Describe(after);
    }
    EXPECT_GT(none, 0);
    EXPECT_GT(all, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, ProgressKill,
    ::testing::Values(Change{"FirstRunCashOnAFirstRun", nullptr, Grant},
                      Change{"FirstRunCashOnASaveFromBeforeIt",
                             [](eng::PrefsStore& s) {
                                 s.SetInt(keys::PrivacyPanel, 1);
                                 s.SetInt(keys::TotalUnlockedLevels, 2);
                             },
                             Grant},
                      Change{"DailyRewardOnAFirstRun", [](eng::PrefsStore& s) { s.SetInt(keys::AddCash, 1); }, Claim},
                      Change{"DailyRewardOnASaveWithProgress", Played, Claim},
                      Change{"TractorOnAFirstRunsCash",
                             [](eng::PrefsStore& s) {
                                 s.SetInt(keys::AddCash, 1);
                                 s.SetInt(keys::Earning, 1500);
                             },
                             Purchase},
                      Change{"TractorOnASaveWithProgress",
                             [](eng::PrefsStore& s) {
                                 Played(s);
                                 s.SetInt(keys::Earning, 9000);
                             },
                             Purchase}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
