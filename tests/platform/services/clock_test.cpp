/*
 * Checks local date-times as plain values and the engine's clock that hands them out. The value
 * cases convert to seconds and to the general text form and back, so an error in either direction
 * shows. The clock cases set a time, let frames or explicit advances move it, and compare exact
 * results; one case leaves the clock on the machine's own time.
 */
#include "platform/services/clock.h"

#include <gtest/gtest.h>

#include "testkit/engine/headless_engine.h"

namespace {

using eng::Clock;
using eng::LocalDateTime;

TEST(LocalDateTime, SecondsRoundTripAcrossMonthYearAndLeapDays) {
    // Seconds count from the start of 1970. The moment just before is -1, so turning seconds into
    // a date has to round down to the earlier day, not towards zero.
    struct Case {
        LocalDateTime t;
        std::int64_t seconds;
    } cases[] = {
        {{1970, 1, 1, 0, 0, 0}, 0},
        {{1969, 12, 31, 23, 59, 59}, -1},
        {{2000, 2, 29, 12, 0, 0}, 951825600},
        {{2026, 12, 23, 7, 15, 0}, 1798010100},
        {{2028, 2, 29, 23, 59, 59}, 1835481599},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.t.ToSeconds(), c.seconds) << c.t.ToIsoString();
        EXPECT_EQ(LocalDateTime::FromSeconds(c.seconds), c.t) << c.seconds;
    }
    EXPECT_EQ((LocalDateTime{2026, 12, 31, 23, 0, 0}.AddSeconds(3600)), (LocalDateTime{2027, 1, 1, 0, 0, 0}));
    EXPECT_EQ((LocalDateTime{2028, 2, 28, 12, 0, 0}.AddSeconds(86400)), (LocalDateTime{2028, 2, 29, 12, 0, 0}));
}

TEST(LocalDateTime, GeneralTextRoundTripsAndRejectsAnythingElse) {
    // Hours run from 12 to 11 in each half of the day: hour 0 is written 12 AM and hour 12 is 12
    // PM. Month, day and hour have no leading zero, while minutes and seconds have two digits.
    struct Case {
        LocalDateTime t;
        const char* text;
    } cases[] = {
        {{2026, 12, 23, 7, 15, 0}, "12/23/2026 7:15:00 AM"},
        {{2026, 1, 2, 0, 5, 9}, "1/2/2026 12:05:09 AM"},
        {{2026, 1, 2, 12, 0, 0}, "1/2/2026 12:00:00 PM"},
        {{2026, 6, 30, 23, 59, 59}, "6/30/2026 11:59:59 PM"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.t.ToGeneralString(), c.text);
        LocalDateTime parsed;
        ASSERT_TRUE(LocalDateTime::ParseGeneral(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed, c.t) << c.text;
    }
    // Covers missing parts, a month 13, a 30 February, hour 0, a one-digit minute, a wrong
    // half-day mark and text after the end.
    const char* bad[] = {"", "12/23/2026", "12/23/2026 7:15:00", "13/1/2026 1:00:00 AM", "2/30/2026 1:00:00 AM",
                         "12/23/2026 0:15:00 AM", "12/23/2026 7:15:00 AMX", "12/23/2026 7:5:00 AM",
                         "2026-12-23T07:15:00", "12/23/2026 7:15:00 XM", "-1/23/2026 7:15:00 AM"};
    for (const char* text : bad) {
        // A refused text must leave the caller's value alone, so the output starts with a date
        // that none of the texts contain.
        LocalDateTime untouched{2000, 1, 1, 0, 0, 0};
        EXPECT_FALSE(LocalDateTime::ParseGeneral(text, untouched)) << text;
        EXPECT_EQ(untouched, (LocalDateTime{2000, 1, 1, 0, 0, 0}));
    }
}

TEST(Clock, ASetClockStartsWhereItWasSetAndMovesOnWithFrameTime) {
    testkit::HeadlessEngine game;
    Clock& clock = game->Get<Clock>();
    LocalDateTime start{2026, 12, 23, 23, 59, 0};
    clock.Set(start);
    EXPECT_EQ(eng::LocalNow(), start);
    // 23:59:00 plus 61 seconds passes midnight and lands on 00:00:01 of the 24th.
    game.Step(61.0);
    EXPECT_EQ(eng::LocalNow(), (LocalDateTime{2026, 12, 24, 0, 0, 1}));
    clock.Advance(23 * 3600.0);
    EXPECT_EQ(clock.Now(), (LocalDateTime{2026, 12, 24, 23, 0, 1}));

    // Pausing the game does not stop the wall clock.
    eng::Time::SetTimeScale(0);
    game.Step(2.0);
    EXPECT_EQ(clock.Now(), (LocalDateTime{2026, 12, 24, 23, 0, 3}));
}

TEST(Clock, TheSystemClockGivesAValidLocalTime) {
    Clock clock;
    EXPECT_FALSE(clock.isSet());
    LocalDateTime now = clock.Now();
    EXPECT_TRUE(now.IsValid());
    EXPECT_GE(now.year, 2024);
    clock.Set({2030, 5, 5, 5, 5, 5});
    clock.UseSystemTime();
    EXPECT_FALSE(clock.isSet());
    EXPECT_NE(clock.Now().year, 2030) << "back on the system time";
}

}  // namespace
