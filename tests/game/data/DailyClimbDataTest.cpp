/*
 * Checks the calendar helpers and the record of daily climbs built on date texts. Dates are
 * stepped back, refused or turned into numbers; the record is then filled past its limit, offered
 * an outdated day, and sent through JSON and back.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/data/DailyClimbData.h"

namespace {

using game::DailyClimbData;

TEST(DailyClimbDates, TheDayBeforeCrossesMonthsYearsAndLeapDays) {
    EXPECT_EQ(game::PreviousDate("2025-03-14"), "2025-03-13");
    EXPECT_EQ(game::PreviousDate("2025-03-01"), "2025-02-28");
    EXPECT_EQ(game::PreviousDate("2024-03-01"), "2024-02-29");
    // 2000 is a leap year because 400 divides it; 1900 is not, as 100 divides it but 400 does not.
    EXPECT_EQ(game::PreviousDate("2000-03-01"), "2000-02-29");
    EXPECT_EQ(game::PreviousDate("1900-03-01"), "1900-02-28");
    EXPECT_EQ(game::PreviousDate("2025-01-01"), "2024-12-31");
    for (const char* bad : {"", "2025-02-30", "2025-13-01", "2025-3-14", "2025/03/14", "abcd-ef-gh"}) {
        EXPECT_FALSE(game::PreviousDate(bad).has_value()) << bad;
        // Zero stands for a date that cannot be read.
        EXPECT_EQ(game::DateNumber(bad), 0) << bad;
    }
    // Year * 10000 + month * 100 + day: 20250000 + 300 + 14.
    EXPECT_EQ(game::DateNumber("2025-03-14"), 20250314);
    EXPECT_EQ(game::DateText(20250314), "2025-03-14");
}

TEST(DailyClimbData, CountsAttemptsKeepsEachDaysBestAndTheLastWeek) {
    DailyClimbData data;
    data.CountAttempt("2025-03-14");
    data.CountAttempt("2025-03-14");
    EXPECT_TRUE(data.OfferDistance("2025-03-14", 40));
    EXPECT_FALSE(data.OfferDistance("2025-03-14", 40));  // only a better one
    EXPECT_FALSE(data.OfferDistance("2025-03-14", 12));
    EXPECT_EQ(data.Of("2025-03-14").attempts, 2);
    EXPECT_EQ(data.Of("2025-03-14").best, 40);
    EXPECT_EQ(data.Of("2025-03-13").best, 0);  // not climbed
    // Ten more days after the 14th make eleven; the seven newest stay, so the 14th to the 17th
    // drop out.
    for (int day = 15; day <= 24; ++day) data.CountAttempt("2025-03-" + std::to_string(day));
    EXPECT_EQ(data.listDays.size(), DailyClimbData::kDaysKept);
    EXPECT_EQ(data.listDays.front().date, "2025-03-18");
    EXPECT_EQ(data.listDays.back().date, "2025-03-24");
    // A clock set back to a day older than the week kept changes nothing.
    data.CountAttempt("2025-03-01");
    // A day without a record reads as zero attempts.
    EXPECT_EQ(data.Of("2025-03-01").attempts, 0);
    EXPECT_EQ(data.listDays.front().date, "2025-03-18");
    // Its JSON reads back as it was.
    DailyClimbData back;
    ASSERT_TRUE(engine::TryFromJsonText(engine::ToJsonText(data), back));
    EXPECT_EQ(back, data);
}

}  // namespace
