/*
 * Converts between calendar dates and seconds since 1970, formats and parses dates, and runs a
 * clock that follows either the system or a set moment. The conversions go through a day count,
 * with DaysFromCivil and CivilFromDays as inverses of each other. A set Clock stores a base second
 * and an offset, and Now works out the elapsed time from them on each call, so nothing has to
 * tick.
 */
#include "platform/services/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/core/engine.h"

namespace eng {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil algorithm).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day last. 1970-01-01 is thus day 306 of
    // year 1969: era 4, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;
    std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    // Takes out the leap days collected so far, so that dividing by 365 gives the year within the
    // 400-year era.
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// Plain division rounds toward zero. Second -1 must fall on day -1 with 86399 seconds left, which
// is 1969-12-31 23:59:59.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

std::int64_t LocalDateTime::ToSeconds() const {
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromSeconds(std::int64_t seconds) {
    std::int64_t days = FloorDiv(seconds, 86400);
    std::int64_t rest = seconds - days * 86400;
    LocalDateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

bool LocalDateTime::IsValid() const {
    // The month is tested before DaysInMonth uses it as a table index.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
           second >= 0 && second < 60;
}

std::string LocalDateTime::ToIsoString() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

std::string LocalDateTime::ToGeneralString() const {
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    int h12 = hour % 12 == 0 ? 12 : hour % 12;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", month, day, year, h12, minute, second,
                  hour < 12 ? "AM" : "PM");
    return buf;
}

bool LocalDateTime::ParseGeneral(const std::string& text, LocalDateTime& out) {
    int mo = 0, d = 0, y = 0, h = 0, mi = 0, s = 0, used = 0;
    char half[3] = {};
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d %2[AP]M%n", &mo, &d, &y, &h, &mi, &s, half, &used) != 7)
        return false;
    // used stays 0 when the final M is missing, and falls short when text follows it. The scan
    // accepts up to two letters of A and P, so half[1] rules out "AP".
    if (static_cast<std::size_t>(used) != text.size() || half[1] != '\0' || h < 1 || h > 12) return false;
    // 12 AM gives hour 0 and 12 PM gives 12. out is written only after every check has passed.
    LocalDateTime t{y, mo, d, (h % 12) + (half[0] == 'P' ? 12 : 0), mi, s};
    // Only exactly what ToGeneralString writes (no signs, spaces or missing zeros).
    if (!t.IsValid() || t.ToGeneralString() != text) return false;
    out = t;
    return true;
}

LocalDateTime Clock::SystemNow() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

LocalDateTime Clock::Now() const {
    if (!set_) return SystemNow();
    double elapsed = FrameSeconds() - offset_;
    // Set at frame time 10, then Advance(60), leaves offset_ at -50; at frame time 12.5 that is
    // 62.5 elapsed, so 62 whole seconds. The small addition keeps a sum like 2.9999999999 from
    // losing a second.
    return LocalDateTime::FromSeconds(base_ + static_cast<std::int64_t>(std::floor(elapsed + 1e-6)));
}

void Clock::Set(const LocalDateTime& moment) {
    set_ = true;
    base_ = moment.ToSeconds();
    // Replaces the old offset, so earlier Advance calls no longer count.
    offset_ = FrameSeconds();
}

void Clock::Advance(double seconds) {
    if (set_) offset_ -= seconds;
}

LocalDateTime LocalNow() {
    if (Engine* e = Engine::Current())
        if (Clock* c = e->Find<Clock>()) return c->Now();
    return Clock::SystemNow();
}

}  // namespace eng
