/*
 * Turns event names into JSON lines, appends them to a file and keeps the names in memory.
 * JsonQuote walks text one UTF-8 sequence at a time, with Utf8Length deciding which bytes may be
 * copied, and Record uses it for both fields of a line. Record fills the in-memory list before it
 * touches the file, so the list also holds events whose write failed.
 */
#include "platform/services/analytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/log.h"
#include "platform/services/clock.h"

namespace eng {

namespace {

// Length of the valid UTF-8 sequence at `s[i]`, or 0 when it is not one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    std::size_t n;
    std::uint32_t cp;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) { n = 2; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { n = 3; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { n = 4; cp = c & 0x07; }
    else return 0;
    // A sequence cut off by the end of the text is refused here, before the loop could read past
    // it.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 starts with 3 and gives 3 * 64 + 0x29 =
        // 0xE9.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not valid.
    static const std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by length: C0 80 decodes to 0, below the two-byte minimum of 0x80, and
    // is refused.
    if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

std::string JsonQuote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t n = Utf8Length(text, i);
        if (n == 0) {
            // One replacement per bad byte, then a fresh try at the next one, so valid text after
            // it survives.
            out += "\\ufffd";
            ++i;
            continue;
        }
        if (n > 1) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
    return out;
}

AnalyticsSink::AnalyticsSink(std::filesystem::path dataDir, const Clock* clock) : clock_(clock) {
    if (!dataDir.empty()) file_ = dataDir / kFileName;
}

void AnalyticsSink::Record(const std::string& eventName) {
    recorded_.push_back(eventName);
    if (file_.empty()) return;

    LocalDateTime now = clock_ ? clock_->Now() : Clock::SystemNow();
    std::string line = "{\"name\":" + JsonQuote(eventName) + ",\"time\":" + JsonQuote(now.ToIsoString()) + "}\n";

    // Opened per event: events are few, and a line is whole on disk once the call returns.
    std::FILE* f = std::fopen(file_.c_str(), "ae");
    if (!f) {
        Log::Error("analytics: cannot open " + file_.string() + ": " + std::strerror(errno) +
                   "; event \"" + eventName + "\" kept in memory only");
        return;
    }
    bool ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    // Saved at once, because fclose may change errno.
    int err = errno;
    // Output is buffered, so a full disk may only show when fclose flushes it.
    if (std::fclose(f) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok)
        Log::Error("analytics: cannot write to " + file_.string() + ": " + std::strerror(err) +
                   "; event \"" + eventName + "\" kept in memory only");
}

}  // namespace eng
