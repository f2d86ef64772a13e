/*
 * Checks which log lines get through the level, how their text is put together, and how level
 * names are parsed. The log's level, timestamp switch and sink are global, so the fixture saves
 * them, collects lines in a vector through its own sink, and restores them after each test. The
 * LogLine and LogLevel tests call functions that return their result, and so need no fixture.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Log.h"

namespace {

using engine::log::Level;

/// Counts how often it is written into a line: a line below the level must never write it.
struct Counted {
    // Points to a counter in the test, so that writing a const Counted can still be counted.
    int* writes;
};
std::ostream& operator<<(std::ostream& out, const Counted& counted) {
    ++*counted.writes;
    return out << "counted";
}

/// Captures the lines at a chosen level, without times, and puts the log back as it was.
class LogTest : public ::testing::Test {
protected:
    // Both setters return the previous setting, which is kept for TearDown(). The level is only
    // read here; a test that logs sets its own.
    void SetUp() override {
        oldLevel_ = engine::log::GetLevel();
        oldTimestamps_ = engine::log::SetTimestamps(false);
        oldSink_ =
            engine::log::SetSink([this](Level level, std::string_view line) { lines_.emplace_back(level, line); });
    }
    void TearDown() override {
        // The sink captures this, so it has to be replaced before the fixture is destroyed.
        engine::log::SetSink(std::move(oldSink_));
        engine::log::SetTimestamps(oldTimestamps_);
        engine::log::SetLevel(oldLevel_);
    }

    // Holds copies of the text, because the sink is given only a view of the line.
    std::vector<std::pair<Level, std::string>> lines_;
    Level oldLevel_ = Level::Warn;
    bool oldTimestamps_ = true;
    engine::log::Sink oldSink_;
};

TEST_F(LogTest, ALineBelowTheLevelIsNeitherFormattedNorWritten) {
    int writes = 0;
    engine::log::SetLevel(Level::Warn);
    engine::log::Trace("test", Counted{&writes});
    engine::log::Debug("test", Counted{&writes});
    engine::log::Info("test", Counted{&writes}, " and more");
    // Zero shows that the arguments were not even formatted, which an empty lines_ alone would not
    // prove.
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(lines_.empty());

    engine::log::Warn("test", Counted{&writes});
    engine::log::Error("test", Counted{&writes});
    EXPECT_EQ(writes, 2);
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_EQ(lines_[0], std::make_pair(Level::Warn, std::string("warn test: counted")));
    EXPECT_EQ(lines_[1].first, Level::Error);

    // Off writes nothing at all, not even errors; a line is never written at Off itself.
    engine::log::SetLevel(Level::Off);
    engine::log::Error("test", Counted{&writes});
    engine::log::Emit(Level::Off, "test", Counted{&writes});
    // Even at the most talkative level, a line emitted at Off is dropped.
    engine::log::SetLevel(Level::Trace);
    engine::log::Emit(Level::Off, "test", Counted{&writes});
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(lines_.size(), 2u);
    engine::log::Trace("test", "shown");
    ASSERT_EQ(lines_.size(), 3u);
    EXPECT_EQ(lines_[2].second, "trace test: shown");
}

TEST_F(LogTest, TheArgumentsMakeOneMessage) {
    engine::log::SetLevel(Level::Info);
    const std::string name = "level-7";
    // The arguments are joined with nothing between them, so the spaces are passed explicitly;
    // true comes out as a word, not as 1.
    engine::log::Info("online", "seeded ", 5, " of ", name, ": ", -3L, ' ', true, " ", 0.5, " ",
                      std::string_view("view"));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].second, "info online: seeded 5 of level-7: -3 true 0.5 view");
}

TEST(LogLine, HasTheUtcTimeToTheMillisecondThenLevelTagAndMessage) {
    using namespace std::chrono;
    // 2027-01-04 23:01:32.045 UTC.
    const system_clock::time_point when{milliseconds(1'799'103'692'045LL)};
    EXPECT_EQ(engine::log::FormatLine(Level::Info, "server", "serving", when),
              "2027-01-04T23:01:32.045Z info server: serving");
    // An empty message still leaves the tag, colon and space, and zero milliseconds are padded to
    // three digits.
    EXPECT_EQ(engine::log::FormatLine(Level::Error, "audio", "", system_clock::time_point{}),
              "1970-01-01T00:00:00.000Z error audio: ");
    // Milliseconds stay in 0..999 before 1970 too.
    EXPECT_EQ(engine::log::FormatLine(Level::Warn, "t", "m", system_clock::time_point{milliseconds(-1)}),
              "1969-12-31T23:59:59.999Z warn t: m");
    // Without a time, the line starts directly with the level.
    EXPECT_EQ(engine::log::FormatLine(Level::Debug, "settings", "saved", std::nullopt), "debug settings: saved");
}

TEST(LogLevel, ParsesEveryNameAndNothingElse) {
    const std::pair<std::string_view, Level> names[] = {{"trace", Level::Trace}, {"debug", Level::Debug},
                                                        {"info", Level::Info},   {"warn", Level::Warn},
                                                        {"error", Level::Error}, {"off", Level::Off}};
    for (const auto& [name, level] : names) {
        // Checked in both directions, so parsing and naming cannot drift apart.
        EXPECT_EQ(engine::log::ParseLevel(name), level) << name;
        EXPECT_EQ(engine::log::LevelName(level), name);
    }
    // Matching is exact: other case, longer or shorter forms, surrounding spaces and numbers are
    // refused, not guessed at.
    for (const std::string_view bad : {"", "WARN", "warning", "info ", " info", "err", "none", "3"}) {
        EXPECT_EQ(engine::log::ParseLevel(bad), std::nullopt) << '"' << bad << '"';
    }
}

}  // namespace
