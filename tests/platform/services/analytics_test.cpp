/*
 * Drives the analytics sink and reads back both places an event ends up: a line of JSON in the
 * data folder and the sink's list in memory. The sink is reached through a headless engine with a
 * set clock, or built directly on a temporary folder with or without a clock. The file cases parse
 * the written lines again, so they check the decoded values rather than the exact escaping. The
 * last two cases cover runs where no file can be written.
 */
#include "platform/services/analytics.h"

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/services/clock.h"
#include "testkit/engine/temp_dir.h"
#include "testkit/engine/headless_engine.h"

namespace {

using eng::AnalyticsSink;
using testkit::TempDir;

// Splits at line breaks and drops them, so an event whose name contains a raw break would show up
// as two entries. A file that cannot be opened gives an empty list, which the size checks then
// catch.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(Analytics, EachEventIsOneJsonLineWithItsExactNameAndTheLocalTime) {
    TempDir dir;
    testkit::EngineOptions options;
    options.dataDir = dir.path();
    testkit::HeadlessEngine game(options);
    game->Get<eng::Clock>().Set({2026, 12, 23, 7, 15, 0});
    auto& sink = game->Get<AnalyticsSink>();

    // The literal is split after \x01 because a hex escape takes every hex digit that follows, and
    // the "c" of "control" is one.
    const std::string names[] = {
        "Start: 0",
        "Complete: 12",
        "Restart: -3",
        "quote \" and backslash \\ and slash /",
        "line\nbreak\ttab\x01" "control",
        "Récolte ✓",
        "",
    };
    for (const std::string& n : names) sink.Record(n);

    auto lines = Lines(dir / AnalyticsSink::kFileName);
    ASSERT_EQ(lines.size(), std::size(names));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        nlohmann::json j = nlohmann::json::parse(lines[i]);  // throws on an invalid line
        EXPECT_EQ(j.at("name").get<std::string>(), names[i]);
        EXPECT_EQ(j.at("time").get<std::string>(), "2026-12-23T07:15:00");
    }
    EXPECT_EQ(sink.recorded(), std::vector<std::string>(std::begin(names), std::end(names)));
}

TEST(Analytics, LinesAreAppendedAcrossRuns) {
    TempDir dir;
    eng::Clock clock;
    // Each temporary sink is gone at the end of its statement, so the second one finds a file that
    // already has a line.
    AnalyticsSink(dir.path(), &clock).Record("Start: 1");
    AnalyticsSink(dir.path(), &clock).Record("Complete: 1");
    auto lines = Lines(dir / AnalyticsSink::kFileName);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1]).at("name"), "Complete: 1");
}

TEST(Analytics, BytesThatAreNotUtf8StillGiveAValidLine) {
    TempDir dir;
    AnalyticsSink sink(dir.path(), nullptr);
    sink.Record("bad \xff\xfe bytes \xc3");
    auto lines = Lines(dir / AnalyticsSink::kFileName);
    ASSERT_EQ(lines.size(), 1u);
    // Each byte that cannot start or finish a character becomes one U+FFFD (ef bf bd): two for ff
    // fe, one for the lone lead byte c3.
    EXPECT_EQ(nlohmann::json::parse(lines[0]).at("name"), "bad \xef\xbf\xbd\xef\xbf\xbd bytes \xef\xbf\xbd");
}

TEST(Analytics, AFailureToWriteIsLoggedAndTheEventKeptInMemory) {
    TempDir dir;
    // A regular file stands where the data folder should be, so no file can be opened beneath it.
    testkit::WriteFile(dir / "not-a-dir", "x");
    eng::Engine engine;
    AnalyticsSink sink(dir / "not-a-dir", nullptr);
    EXPECT_NO_THROW(sink.Record("Start: 4"));
    EXPECT_EQ(sink.recorded(), std::vector<std::string>{"Start: 4"});
    EXPECT_TRUE(engine.log().Contains("analytics: cannot open"));
}

TEST(Analytics, WithoutADataDirectoryEventsStayInMemory) {
    testkit::HeadlessEngine game;
    auto& sink = game->Get<AnalyticsSink>();
    sink.Record("Start: 0");
    EXPECT_TRUE(sink.file().empty());
    EXPECT_EQ(sink.recorded(), std::vector<std::string>{"Start: 0"});
}

}  // namespace
