// The engine log: every line with its game time and level, kept for tests to read and
// passed to an optional sink (the headless runner prints it as it goes).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    double time;
    LogLevel level;
    std::string text;
};

class EngineLog {
public:
    using Sink = std::function<void(const LogEntry&)>;

    void Write(LogLevel level, std::string text, double time);
    void SetSink(Sink sink) { sink_ = std::move(sink); }
    const std::vector<LogEntry>& entries() const { return entries_; }
    // Whether some line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    Sink sink_;
};

// Writes to the current engine's log (stderr when there is no engine).
class Log {
public:
    static void Info(std::string text);
    static void Warning(std::string text);
    static void Error(std::string text);
};

const char* ToString(LogLevel level);
// "[  12.345] warning: text"
std::string FormatLogLine(const LogEntry& e);

}  // namespace eng
