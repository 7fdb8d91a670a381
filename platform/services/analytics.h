// The analytics sink: records custom events by name. Each event is appended as one JSON
// line {"name": ..., "time": local ISO date-time} to analytics.jsonl in the data directory
// and kept in memory for tests. A failure to write is logged and never reaches the game.
// One AnalyticsSink per engine (Engine::Add); the game's analytics manager sits on top.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Clock;

class AnalyticsSink {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // An empty `dataDir` keeps events in memory only. `clock` stamps the lines (the system
    // time when null); it must outlive the sink.
    AnalyticsSink(std::filesystem::path dataDir, const Clock* clock);

    void Record(const std::string& eventName);

    // Every event name recorded in this run, in order.
    const std::vector<std::string>& recorded() const { return recorded_; }
    // The file lines go to; empty when memory only.
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    const Clock* clock_;
    std::vector<std::string> recorded_;
};

// `text` as a JSON string literal, quotes included. Bytes that are not valid UTF-8 become
// U+FFFD so the line always parses.
std::string JsonQuote(std::string_view text);

}  // namespace eng
