/*
 * Static Log calls go through WriteCurrent to the current engine's log, which stores each line
 * before handing it to the sink. Contains and Count search the stored entries, while FormatLogLine
 * only builds text.
 */
#include "platform/core/log.h"

#include <cstdio>

#include "platform/core/engine.h"

namespace eng {

void EngineLog::Write(LogLevel level, std::string text, double time) {
    entries_.push_back({time, level, std::move(text)});
    // The sink gets a reference into entries_, good only until a later Write reallocates the
    // vector or Clear empties it.
    if (sink_) sink_(entries_.back());
}

bool EngineLog::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int EngineLog::Count(std::string_view fragment) const {
    int n = 0;
    for (auto& e : entries_)
        if (e.text.find(fragment) != std::string::npos) ++n;
    return n;
}

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

std::string FormatLogLine(const LogEntry& e) {
    char stamp[48];
    // Time 12.345 is padded to nine characters, "   12.345". Only the prefix is bounded by the
    // buffer; the text is appended whole.
    std::snprintf(stamp, sizeof stamp, "[%9.3f] %s: ", e.time, ToString(e.level));
    return stamp + e.text;
}

namespace {
void WriteCurrent(LogLevel level, std::string text) {
    if (Engine* e = Engine::Current()) {
        e->log().Write(level, std::move(text), e->time().time);
    } else {
        // With no engine there is no game time to stamp, and the line is not kept for Count.
        std::fprintf(stderr, "%s: %s\n", ToString(level), text.c_str());
    }
}
}  // namespace

void Log::Info(std::string text) { WriteCurrent(LogLevel::Info, std::move(text)); }
void Log::Warning(std::string text) { WriteCurrent(LogLevel::Warning, std::move(text)); }
void Log::Error(std::string text) { WriteCurrent(LogLevel::Error, std::move(text)); }

}  // namespace eng
