// The daily rewards' claim times as the store hands them back: any text is either refused or
// read as a real date and time that writes back to the very same text and survives the
// calendar's arithmetic (seconds since 1970 and back, the day added at a claim); a claim
// time and a next-reward time together give a readiness that never waits more than a day.
#include <cstddef>
#include <cstdint>
#include <string>

#include "frontend/daily_rewards.h"
#include "platform/services/clock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::LocalDateTime t;
    if (game::ParseRewardTime(text, t)) {
        if (!t.IsValid() || game::FormatRewardTime(t) != text) __builtin_trap();
        if (!(eng::LocalDateTime::FromSeconds(t.ToSeconds()) == t)) __builtin_trap();
        const eng::LocalDateTime next = t.AddSeconds(24 * 3600);
        if (next.ToSeconds() - t.ToSeconds() != 24 * 3600) __builtin_trap();
        if (game::FormatCountdown(next.ToSeconds() - t.ToSeconds() - 1).size() != 8) __builtin_trap();
    }
    // Two stored times (split at the first newline) read at moments around them: the next
    // reward is never more than a day away once a clock found wrong is mended, and a ready
    // reward is one whose delay has passed.
    const std::size_t cut = text.find('\n');
    const std::string claimText = text.substr(0, cut), nextText = cut == std::string::npos ? "" : text.substr(cut + 1);
    const eng::LocalDateTime moments[] = {{2026, 12, 23, 20, 30, 0}, {1970, 1, 1, 0, 0, 0}, {9999, 12, 31, 23, 59, 59}};
    for (const eng::LocalDateTime& now : moments) {
        const game::RewardTimes times = game::ReadRewardTimes(true, claimText, nextText, now, 23.0);
        if (!times.claimReadable) {
            if (!times.ready || times.clockWasWrong) __builtin_trap();
            continue;
        }
        if (times.next.ToSeconds() - now.ToSeconds() > game::kRewardDaySeconds) __builtin_trap();
        if (times.claim.ToSeconds() + 23 * 3600 > now.ToSeconds() + game::kRewardDaySeconds) __builtin_trap();
        if (times.ready != (times.elapsedHours >= 23.0)) __builtin_trap();
        if (times.clockWasWrong && (times.ready || !(times.claim == now))) __builtin_trap();
    }
    // The device's general date-time text goes through the same checks.
    eng::LocalDateTime general;
    if (eng::LocalDateTime::ParseGeneral(text, general) &&
        (!general.IsValid() || general.ToGeneralString() != text))
        __builtin_trap();
    return 0;
}
