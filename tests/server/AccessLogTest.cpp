// The form of the level-share server's access log lines.

#include <gtest/gtest.h>

#include "server/AccessLog.h"

namespace {

using levelshare::AccessLog;

TEST(AccessLog, ShowsTheApiQueryAndHidesOtherValues) {
    struct Case {
        std::string target;
        std::string shown;
    };
    const Case cases[] = {
        {"/custom-levels.json", "/custom-levels.json"},
        {"/custom-levels.json?orderBy=%22magicNumber%22&limitToFirst=25",
         "/custom-levels.json?orderBy=%22magicNumber%22&limitToFirst=25"},
        // A hosted database's clients put their token in the query.
        {"/custom-levels.json?auth=eyJhbGciOi.s3cret&orderBy=%22x%22", "/custom-levels.json?auth=***&orderBy=%22x%22"},
        {"/a.json?access_token=s3cret", "/a.json?access_token=***"},
        {"/a.json?print=pretty&&x", "/a.json?print=***&&x"},
        {"/a.json?", "/a.json?"},
        // Nothing can break the line or fake another: spaces, control bytes and non-ASCII are escaped.
        {"/a b\r\n2027-01-01T00:00:00.000Z GET /x 200", "/a%20b%0D%0A2027-01-01T00:00:00.000Z%20GET%20/x%20200"},
        {"/\x1b[31mred\xc3\xa9", "/%1B[31mred%C3%A9"},
        {"/x.json?orderBy=a%20b c", "/x.json?orderBy=a%20b%20c"},
    };
    for (const Case& c : cases) EXPECT_EQ(AccessLog::ShownTarget(c.target), c.shown) << c.target;

    const std::string longest = AccessLog::ShownTarget("/" + std::string(5000, 'a'));
    EXPECT_EQ(longest.size(), AccessLog::kMaxTargetChars + 3);
    EXPECT_TRUE(longest.ends_with("..."));
}

TEST(AccessLog, ALineHasTheTimeMethodTargetStatusBytesAndMicroseconds) {
    using namespace std::chrono;
    // 2027-01-04T23:06:01.123Z: 1799103961 s after the epoch.
    const system_clock::time_point time{seconds(1799103961) + milliseconds(123) + microseconds(999)};
    EXPECT_EQ(AccessLog::UtcTime(time), "2027-01-04T23:06:01.123Z");
    EXPECT_EQ(AccessLog::UtcTime(system_clock::time_point{}), "1970-01-01T00:00:00.000Z");

    levelshare::AccessEntry entry{time, "GET", "/custom-levels.json?limitToFirst=25", 200, 1234, 567};
    EXPECT_EQ(AccessLog::Line(entry),
              "2027-01-04T23:06:01.123Z GET /custom-levels.json?limitToFirst=25 200 1234B 567us");
    // A request refused before it was read whole has no method, target or duration.
    EXPECT_EQ(AccessLog::Line({time, "", "", 400, 0, -1}), "2027-01-04T23:06:01.123Z - - 400 0B -us");
}

}  // namespace
