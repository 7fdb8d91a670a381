// The daily rewards' claim times as the store hands them back: any text is either refused or
// read as a real date and time that writes back to the very same text and survives the
// calendar's arithmetic (seconds since 1970 and back, the day added at a claim).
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
    // The device's general date-time text goes through the same checks.
    eng::LocalDateTime general;
    if (eng::LocalDateTime::ParseGeneral(text, general) &&
        (!general.IsValid() || general.ToGeneralString() != text))
        __builtin_trap();
    return 0;
}
