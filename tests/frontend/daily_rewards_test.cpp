// The daily rewards calendar on the main menu, on a clock the test sets: ready at once on a
// fresh store, 23 h after a claim, the countdown, the wrap after the last day, the special
// day, and stored times that cannot be read.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "frontend/daily_rewards.h"
#include "platform/services/clock.h"
#include "platform/ui/widgets.h"
#include "platform/ui/picture.h"
#include "screens.h"

namespace {

using game::Pell_DailyRewards;
// A fixed moment lets stored texts and countdowns be written out in full: 24 hours later is
// 2026-12-24 20:30:00.
const eng::LocalDateTime kClaimAt{2026, 12, 23, 20, 30, 0};

class DailyRewards : public screens::ScreenTest {
protected:
    // A fresh store at the given moment.
    void OpenAt(const eng::LocalDateTime& now) {
        Quit();
        Open("Splash");
        engine().Get<eng::Clock>().Set(now);
        eng::PlayerPrefs::SetInt(game::keys::AddCash, 1);  // no starting cash in the sums
        eng::PlayerPrefs::SetInt(game::keys::PrivacyPanel, 1);
        Open("MainMenu");
    }
    Pell_DailyRewards& rewards() { return *Pell_DailyRewards::instance; }
    void SetClock(const eng::LocalDateTime& t) { engine().Get<eng::Clock>().Set(t); }
    double checkSeconds() { return rewards().checkForRewardDelay; }
    // Which day buttons can be pressed: "o" open, "-" dimmed.
    std::string Days() {
        std::string s;
        for (auto& b : rewards().rewardsButton) s += b->interactable ? 'o' : '-';
        return s;
    }
};

TEST_F(DailyRewards, FreshStoreOpensTheCalendarOnTheFirstDay) {
    OpenAt(kClaimAt);
    EXPECT_TRUE(Shown("rewards_canvas"));
    EXPECT_TRUE(Shown("btn_claim"));
    EXPECT_FALSE(Shown("remaining_time"));
    EXPECT_EQ(Days(), "o------");
    EXPECT_EQ(TextOf("day_1_day"), "Day 1");
    EXPECT_EQ(TextOf("day_1_reward"), "Cash: 1500");
    EXPECT_EQ(TextOf("day_7_reward"), "Special: 1");
    // The stored index counts from 0 and the labels from 1, so 0 stands for Day 1.
    EXPECT_EQ(Stored(game::keys::NextRewardIndex), 0);
}

TEST_F(DailyRewards, EveryDayShowsAPictureOfItsKindOfReward) {
    OpenAt(kClaimAt);
    using Kind = game::Pell_DailyRewardButton::RewardType_;
    std::map<Kind, std::set<std::string>> pictures;
    for (auto& button : rewards().rewardsButton) {
        auto* day = button->gameObject().GetComponent<game::Pell_DailyRewardButton>();
        ASSERT_NE(day, nullptr);
        const std::string& sprite = day->rewardIcon->sprite;
        SCOPED_TRACE(button->gameObject().name + " shows \"" + sprite + "\"");
        std::string error;
        // A sprite name alone is not enough; the picture must load from the library.
        EXPECT_NE(engine().Get<eng::PictureLibrary>().Load(sprite, error), nullptr) << error;
        pictures[day->rewardType].insert(sprite);
    }
    // Cash, diamonds and the special day each look like what they pay, the same on every day.
    ASSERT_EQ(pictures.size(), 3u);
    // Gathering the names of all kinds finds pictures shared between them: if cash and diamonds
    // used the same one, this set would hold two names and not three.
    std::set<std::string> all;
    for (const auto& [kind, names] : pictures) {
        EXPECT_EQ(names.size(), 1u);
        all.insert(names.begin(), names.end());
    }
    EXPECT_EQ(all.size(), 3u);
}

TEST_F(DailyRewards, ClaimingPaysStoresTheTimesAndStartsTheCountdown) {
    OpenAt(kClaimAt);
    Press("btn_claim");
    EXPECT_EQ(Stored(game::keys::Earning), 1500);
    EXPECT_EQ(Stored(game::keys::NextRewardIndex), 1);
    EXPECT_EQ(eng::PlayerPrefs::GetString(game::keys::RewardClaimDatetime), "2026-12-23 20:30:00");
    // The stored time is a full day after the claim and feeds the countdown; the reward itself is
    // ready an hour earlier.
    EXPECT_EQ(eng::PlayerPrefs::GetString(game::keys::NextRewardDatetime), "2026-12-24 20:30:00");
    EXPECT_FALSE(Shown("btn_claim"));
    EXPECT_TRUE(Shown("remaining_time"));
    EXPECT_EQ(Days(), "-------");
    // A little time has already passed since the press, and the rest is cut to whole seconds, so
    // 24 hours read as 23:59:59.
    EXPECT_EQ(TextOf("timer_text"), "Next Reward: 23:59:59");
}

// In the browser a change lasts only once its copy is in IndexedDB, frames after the claim:
// until then the panel still offers the day (a second tap claims nothing more) and the
// main menu's cash leaves the reward out, so a page closed meanwhile shows nothing lost.
TEST_F(DailyRewards, AClaimShowsAsMadeOnlyOnceItIsKept) {
    Launch("Splash");
    SetClock(kClaimAt);
    eng::PlayerPrefs::SetInt(game::keys::AddCash, 1);
    eng::PlayerPrefs::SetInt(game::keys::PrivacyPanel, 1);
    Open("MainMenu");
    HoldSaving();
    Press("btn_claim");
    Press("btn_claim");
    game().Step(checkSeconds() + 1);  // a readiness check comes and goes
    EXPECT_EQ(Stored(game::keys::Earning), 1500) << "claimed once";
    EXPECT_TRUE(Shown("btn_claim"));
    EXPECT_FALSE(Shown("remaining_time"));
    EXPECT_EQ(Days(), "o------");
    EXPECT_EQ(TextOf("cash_text"), "0");

    FinishSaving();
    game().Frames(2);
    EXPECT_FALSE(Shown("btn_claim"));
    EXPECT_TRUE(Shown("remaining_time"));
    EXPECT_EQ(Days(), "-------");
    EXPECT_EQ(TextOf("cash_text"), "1500");
    EXPECT_EQ(Stored(game::keys::NextRewardIndex), 1);
}

TEST_F(DailyRewards, ReadyTwentyThreeHoursAfterTheClaim) {
    struct Case {
        std::int64_t after;  // seconds from the claim
        bool ready;
        const char* countdown;
    } cases[] = {
        {22 * 3600 + 59 * 60, false, "01:00:59"},
        {23 * 3600, true, "00:59:59"},
        {23 * 3600 + 2, true, "00:59:57"},
        {25 * 3600, true, "00:00:00"},   // past the end of the countdown
        // A clock set back before the claim: not ready (the countdown is the clock test's).
        {-3600, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        OpenAt(kClaimAt);
        Press("btn_claim");
        Open("MainMenu");
        SetClock(kClaimAt.AddSeconds(c.after));
        game().Step(2.1);  // the next check
        EXPECT_EQ(rewards().isRewardReady(), c.ready);
        EXPECT_EQ(Shown("btn_claim"), c.ready);
        EXPECT_EQ(Days(), c.ready ? "-o-----" : "-------");
        if (c.ready) {
            EXPECT_TRUE(Shown("rewards_canvas"));
        }
        if (!c.countdown) continue;
        SetClock(kClaimAt.AddSeconds(c.after));
        game().Frames(1);
        EXPECT_EQ(TextOf("timer_text"), std::string("Next Reward: ") + c.countdown);
    }
}

// A claim made while the clock read years ahead (or a stored claim of 9999-12-31) would lock
// the reward until then. A next reward due more than a day from now means the clock was
// wrong at the claim: the game says so and the next reward comes a day from now at most.
TEST_F(DailyRewards, AClockThatWasWrongAtTheClaimLocksTheRewardForADayAtMost) {
    struct Case {
        const char *name, *claim, *next;
        bool wrong;
    } cases[] = {
        {"claimed while the clock read 2099", "2099-06-01 10:00:00", "2099-06-02 10:00:00", true},
        {"a claim of the last second there is", "9999-12-31 23:59:59", "", true},
        {"a next reward stored years ahead of its claim", "2026-12-23 08:00:00", "2031-01-01 00:00:00", true},
        {"a clock set back an hour since the claim", "2026-12-23 21:30:00", "2026-12-24 21:30:00", true},
        {"a claim in 2099 with its countdown's end in the past", "2099-06-01 10:00:00", "2026-12-20 10:00:00", true},
        {"claimed this morning", "2026-12-23 08:00:00", "2026-12-24 08:00:00", false},
        {"a day to go exactly", "2026-12-23 20:30:00", "2026-12-24 20:30:00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenAt(kClaimAt);
        eng::PlayerPrefs::SetString(game::keys::RewardClaimDatetime, c.claim);
        eng::PlayerPrefs::SetString(game::keys::NextRewardDatetime, c.next);
        eng::PlayerPrefs::SetInt(game::keys::NextRewardIndex, 2);
        SetClock(kClaimAt);
        Open("MainMenu");
        EXPECT_FALSE(rewards().isRewardReady());
        EXPECT_EQ(engine().log().Contains("the clock was wrong then"), c.wrong);
        eng::LocalDateTime next;
        ASSERT_TRUE(game::ParseRewardTime(eng::PlayerPrefs::GetString(game::keys::NextRewardDatetime), next) ||
                    !c.wrong);
        if (c.wrong) {
            EXPECT_LE(next.ToSeconds() - kClaimAt.ToSeconds(), 24 * 3600 + 1);
            EXPECT_EQ(Stored(game::keys::NextRewardIndex), 2) << "the day stays";
        } else {
            EXPECT_EQ(eng::PlayerPrefs::GetString(game::keys::RewardClaimDatetime), c.claim) << "left as it was";
        }
        // A day later the reward is there, whatever the clock read at the claim.
        SetClock(kClaimAt.AddSeconds(24 * 3600 + 5));
        game().Step(2.1);
        EXPECT_TRUE(rewards().isRewardReady());
        EXPECT_EQ(Days(), "--o----");
    }
}

TEST_F(DailyRewards, AfterTheLastDayTheCalendarStartsOverAndTheSpecialDayPaysNothing) {
    OpenAt(kClaimAt);
    eng::PlayerPrefs::SetInt(game::keys::NextRewardIndex, 6);
    // A balance other than 0 shows that the claim neither adds to the cash nor resets it.
    eng::PlayerPrefs::SetInt(game::keys::Earning, 40);
    Open("MainMenu");
    EXPECT_EQ(Days(), "------o");
    Press("btn_claim");
    // Index 6 is the last of seven days, so the step after it wraps to 0.
    EXPECT_EQ(Stored(game::keys::NextRewardIndex), 0);
    EXPECT_EQ(Stored(game::keys::Earning), 40);
    EXPECT_EQ(Stored("Diamonds"), 0);
    EXPECT_EQ(eng::PlayerPrefs::GetString(game::keys::RewardClaimDatetime), "2026-12-23 20:30:00");

    SetClock(kClaimAt.AddSeconds(30 * 24 * 3600));
    game().Step(2.1);
    EXPECT_EQ(Days(), "o------") << "no streak reset: the next claim is the next day";
}

TEST_F(DailyRewards, DiamondDaysGoToTheirOwnKey) {
    OpenAt(kClaimAt);
    // Index 2 is the third day, which pays diamonds; the cash key must stay at 0.
    eng::PlayerPrefs::SetInt(game::keys::NextRewardIndex, 2);
    Open("MainMenu");
    Press("btn_claim");
    EXPECT_EQ(Stored("Diamonds"), 5);
    EXPECT_EQ(Stored(game::keys::Earning), 0);
}

TEST_F(DailyRewards, ABalanceNearTheTopStopsThereInsteadOfWrappingNegative) {
    struct Case {
        int day;
        const char* key;
        int before, after;
    } cases[] = {
        {0, game::keys::Earning, 2147483000, 2147483647},
        {2, "Diamonds", 2147483645, 2147483647},
        {0, game::keys::Earning, 2147483647, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        OpenAt(kClaimAt);
        eng::PlayerPrefs::SetInt(game::keys::NextRewardIndex, c.day);
        eng::PlayerPrefs::SetInt(c.key, c.before);
        Open("MainMenu");
        Press("btn_claim");
        EXPECT_EQ(Stored(c.key), c.after);
    }
}

TEST_F(DailyRewards, UnreadableClaimTimeCountsAsReadyWithAWarning) {
    OpenAt(kClaimAt);
    // A month-first date with a 12-hour time does not fit the stored form. The calendar then
    // offers the reward rather than locking the player out.
    eng::PlayerPrefs::SetString(game::keys::RewardClaimDatetime, "12/23/2026 8:30:00 PM");
    Open("MainMenu");
    game().Step(2.1);
    EXPECT_TRUE(rewards().isRewardReady());
    EXPECT_TRUE(engine().log().Contains("not a date and time; the reward counts as ready"));
}

TEST_F(DailyRewards, ClosingAReadyCalendarBringsItBackWithinTwoSeconds) {
    OpenAt(kClaimAt);
    Press("btn_rewards_close");
    EXPECT_FALSE(Shown("rewards_canvas"));
    // The check that runs every two seconds opens the calendar again as long as the reward is
    // unclaimed.
    game().Step(2.05);
    EXPECT_TRUE(Shown("rewards_canvas"));
}

TEST(RewardTime, StoredTextRoundTripsAndOddTextIsRefused) {
    eng::LocalDateTime t;
    // 2028 is a leap year, so 29 February exists; the same day in 2027 is among the refused texts
    // below.
    EXPECT_TRUE(game::ParseRewardTime("2028-02-29 23:59:59", t));
    EXPECT_EQ(game::FormatRewardTime(t), "2028-02-29 23:59:59");
    // Other entries break one rule each: hour 24, a T between date and time, a trailing space, a
    // one-digit month. The last has the right length but a plus sign where a digit belongs, which
    // a plain number reader would accept.
    for (const char* bad : {"", "2027-02-29 10:00:00", "2026-12-23 24:00:00", "2026-12-23T10:00:00",
                            "2026-12-23 10:00:00 ", "2026-1-23 10:00:00", "+026-12-23 10:00:00"})
        EXPECT_FALSE(game::ParseRewardTime(bad, t)) << '"' << bad << '"';
}

// A claim shows: the reward's icon flies to the panel's cash counter, which takes the new
// sum as it lands; the claimed day wears its mark; the next day's card counts down.
TEST_F(DailyRewards, AClaimFliesToItsCounterMarksItsDayAndCountsDownToTheNext) {
    OpenAt(kClaimAt);
    EXPECT_EQ(TextOf("rewards_cash_text"), "0");
    EXPECT_FALSE(Shown("reward_flyer"));
    Press("btn_claim");
    EXPECT_EQ(Stored(game::keys::Earning), 1500);
    EXPECT_TRUE(Shown("reward_flyer"));
    EXPECT_EQ(TextOf("rewards_cash_text"), "0") << "the reward is still on its way";
    EXPECT_TRUE(Shown("day_1_claimed"));
    EXPECT_FALSE(Shown("day_2_claimed"));
    EXPECT_EQ(TextOf("day_2_countdown"), "IN 23:59:59");
    EXPECT_EQ(TextOf("day_1_countdown"), "");
    game().Step(1.0);
    EXPECT_FALSE(Shown("reward_flyer"));
    EXPECT_EQ(TextOf("rewards_cash_text"), "1500");
}

// Each claimed day of the week wears its mark until the week starts over.
TEST_F(DailyRewards, ClaimedDaysAreMarkedUntilTheWeekStartsOver) {
    OpenAt(kClaimAt);
    const char* marks[] = {"d......", "dd.....", "ddd....", "dddd...", "ddddd..", "dddddd.", "......."};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        SetClock(kClaimAt.AddSeconds(24 * 3600 * k));
        game().Step(2.1);
        Press("btn_claim");
        std::string shown;
        for (int day = 1; day <= 7; ++day) shown += Shown("day_" + std::to_string(day) + "_claimed") ? 'd' : '.';
        EXPECT_EQ(shown, marks[k]);
    }
}

}  // namespace
