// The local date and time the game reads (daily rewards, analytics stamps). Clock is an
// engine service: by default it reads the system clock in the local time zone; a test sets
// it to a fixed moment, from which it moves on with the engine's frame time and Advance.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/time.h"

namespace eng {

// A civil (wall-clock) date and time in the local zone, to whole seconds.
struct LocalDateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;
    int second = 0;

    bool operator==(const LocalDateTime&) const = default;

    // Seconds since 1970-01-01 00:00:00 of the same wall clock; differences of two values
    // are wall-clock differences (a daylight-saving change is not counted).
    std::int64_t ToSeconds() const;
    static LocalDateTime FromSeconds(std::int64_t seconds);
    LocalDateTime AddSeconds(std::int64_t seconds) const { return FromSeconds(ToSeconds() + seconds); }
    // Whether every field is in range for a real date (29 February only in leap years).
    bool IsValid() const;

    // "2026-12-23T07:15:00"
    std::string ToIsoString() const;
    // The device's general date-time text: short date, a space, long time to whole seconds,
    // "12/23/2026 7:15:00 AM". Parse accepts exactly what Format writes.
    std::string ToGeneralString() const;
    static bool ParseGeneral(const std::string& text, LocalDateTime& out);
};

class Clock {
public:
    // `frames` is the engine's time; a set clock moves on with its unscaled frame time.
    explicit Clock(const TimeState* frames = nullptr) : frames_(frames) {}

    LocalDateTime Now() const;

    // From now on Now() starts from `moment` (for tests and the headless runner).
    void Set(const LocalDateTime& moment);
    // Moves a set clock on; ignored while the clock follows the system time.
    void Advance(double seconds);
    void UseSystemTime() { set_ = false; }
    bool isSet() const { return set_; }

    // The system's local time, whatever the clock is set to.
    static LocalDateTime SystemNow();

private:
    double FrameSeconds() const { return frames_ ? frames_->unscaledTime : 0.0; }

    const TimeState* frames_;
    bool set_ = false;
    std::int64_t base_ = 0;       // seconds of the set moment
    double offset_ = 0;           // Advance total plus frame time at Set, subtracted
};

// The current engine's clock, or the system's local time when no clock is attached.
LocalDateTime LocalNow();

}  // namespace eng
