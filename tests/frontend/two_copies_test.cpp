// Two copies of the game on one save, pressing at the same moment: the daily-reward claim
// and the tractor purchase, 20 rounds each. One copy's change wins, the other sees it and
// makes none of its own: the reward is paid once, the cash buys one tractor.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "screens.h"
#include "testkit/engine/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace keys = game::keys;
using screens::Launch;

constexpr int kRounds = 20;
const eng::LocalDateTime kNow{2026, 12, 23, 20, 30, 0};

// What one copy saw in one round.
struct Seen {
    bool pressed = false;      // its button was there and it pressed it
    std::int32_t earning = -1;  // the cash it reads after the round settled
    std::int32_t other = -1;    // the round's other key as it reads it
};

// One copy: for each round, waits for the go, plays `round` and reports what it then reads.
using RoundOf = std::function<Seen(Launch& game, int copy)>;

[[noreturn]] void Copy(const fs::path& dir, int copy, int go, int report, const RoundOf& round) {
    Launch game(dir, kNow);
    char c;
    while (read(go, &c, 1) == 1) {
        Seen seen = round(game, copy);
        if (write(report, &seen, sizeof seen) != sizeof seen) _exit(3);
    }
    _exit(0);
}

struct Copies {
    std::array<pid_t, 2> pid{};
    std::array<int, 2> go{}, report{};

    Copies(const fs::path& dir, const RoundOf& round) {
        for (int i = 0; i < 2; ++i) {
            int down[2], up[2];
            if (pipe(down) != 0 || pipe(up) != 0) throw std::runtime_error("pipe");
            pid[i] = fork();
            if (pid[i] == 0) {
                close(down[1]);
                close(up[0]);
                for (int j = 0; j < i; ++j) {  // the earlier copy's ends: its go must end with ours
                    close(go[j]);
                    close(report[j]);
                }
                Copy(dir, i, down[0], up[1], round);
            }
            close(down[0]);
            close(up[1]);
            go[i] = down[1];
            report[i] = up[0];
        }
    }
    // Both copies play a round at once; false when one did not report.
    bool Round(std::array<Seen, 2>& seen) {
        for (int i = 0; i < 2; ++i)
            if (write(go[i], "g", 1) != 1) return false;
        for (int i = 0; i < 2; ++i)
            if (read(report[i], &seen[i], sizeof(Seen)) != sizeof(Seen)) return false;
        return true;
    }
    ~Copies() {
        for (int i = 0; i < 2; ++i) close(go[i]);
        for (int i = 0; i < 2; ++i) {
            int status = 0;
            waitpid(pid[i], &status, 0);
            close(report[i]);
        }
    }
};

TEST(TwoCopies, ADailyRewardIsPaidOnceAndTheOtherCopySeesItClaimed) {
    testkit::TempDir dir;
    const fs::path file = dir / eng::SqlitePrefsStore::kFileName;
    auto reset = [&] {
        eng::SqlitePrefsStore s(file);
        eng::PrefsTransaction t(s);
        s.SetInt(keys::AddCash, 1);
        s.SetInt(keys::PrivacyPanel, 1);
        s.SetInt(keys::Earning, 0);
        s.SetInt(keys::NextRewardIndex, 0);
        s.SetString(keys::RewardClaimDatetime, "2026-12-20 08:00:00");
        s.SetString(keys::NextRewardDatetime, "2026-12-21 08:00:00");
    };
    reset();
    Copies copies(dir.path(), [](Launch& game, int) {
        Seen seen;
        game.Step(1.5);  // picks up the round's fresh save
        if (!game.Open("MainMenu")) return seen;
        seen.pressed = game.Press("btn_claim");
        game.Step(2.5);
        seen.earning = eng::PlayerPrefs::GetInt(keys::Earning);
        seen.other = eng::PlayerPrefs::GetInt(keys::NextRewardIndex);
        return seen;
    });
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::array<Seen, 2> seen;
        ASSERT_TRUE(copies.Round(seen));
        EXPECT_TRUE(seen[0].pressed || seen[1].pressed);
        eng::SqlitePrefsStore s(file);
        EXPECT_EQ(s.GetInt(keys::Earning), 1500) << "the first day's reward, once";
        EXPECT_EQ(s.GetInt(keys::NextRewardIndex), 1);
        for (const Seen& copy : seen) {
            EXPECT_EQ(copy.earning, 1500) << "each copy sees the one claim";
            EXPECT_EQ(copy.other, 1);
        }
        reset();
    }
}

TEST(TwoCopies, CashForOneTractorBuysOneWhenBothCopiesBuyAtOnce) {
    testkit::TempDir dir;
    const fs::path file = dir / eng::SqlitePrefsStore::kFileName;
    // Tractor 1 costs 1500, tractor 2 2000: 2000 buys either but not both.
    auto reset = [&] {
        eng::SqlitePrefsStore s(file);
        eng::PrefsTransaction t(s);
        s.SetInt(keys::Earning, 2000);
        s.SetInt(keys::Car(1), 0);
        s.SetInt(keys::Car(2), 0);
    };
    reset();
    // The first copy buys tractor 1, the second tractor 2.
    Copies copies(dir.path(), [](Launch& game, int copy) {
        Seen seen;
        game.Step(1.5);  // picks up the round's fresh save
        if (!game.Open("Garage")) return seen;
        for (int i = 0; i <= copy; ++i) game.Press("btn_right");
        seen.pressed = game.Press("btn_buy") && game.Press("btn_confirm_yes");
        game.Step(2.5);
        seen.earning = eng::PlayerPrefs::GetInt(keys::Earning);
        seen.other = eng::PlayerPrefs::GetInt(keys::Car(1)) + eng::PlayerPrefs::GetInt(keys::Car(2));
        return seen;
    });
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::array<Seen, 2> seen;
        ASSERT_TRUE(copies.Round(seen));
        eng::SqlitePrefsStore s(file);
        const int owned = s.GetInt(keys::Car(1)) + s.GetInt(keys::Car(2));
        EXPECT_EQ(owned, 1) << "one tractor for the cash of one";
        const int cash = s.GetInt(keys::Earning);
        EXPECT_EQ(cash, s.GetInt(keys::Car(1)) == 1 ? 500 : 0) << "paid for what was bought";
        for (const Seen& copy : seen) {
            EXPECT_EQ(copy.earning, cash) << "each copy sees the one purchase";
            EXPECT_EQ(copy.other, 1);
        }
        reset();
    }
}

}  // namespace
