/*
 * Checks how downloaded levels of other players are kept: when a new batch is due, how a batch
 * replaces the last one, and how hidden levels drop out of the shown list. Each storage test
 * starts the store on a counting settings store, fixes the clock, feeds in a hand-made query
 * result and then looks at both the object and the saved JSON. The download time is saved as local
 * text, so the parsing and formatting of that text are tested first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/data/Clock.h"
#include "game/data/MyStorage.h"
#include "tests/game/data/StorageTestSupport.h"

namespace {

using namespace std::chrono_literals;
using game::Clock;
using game::CustomLevelDataItem;
using game::DbSnapshot;
using storagetest::StorageFixture;

// The settings key whose writes are counted and whose saved text is read back.
constexpr const char* kOnlineKey = "KEY_ONLINE_LEVEL_DATA";

// Mid-January, midday UTC: far from any summer-time change in every zone.
const Clock::TimePoint kT = std::chrono::sys_days{std::chrono::year{2024} / std::chrono::January / 15} + 12h;

/// A level as another player uploaded it.
std::string Uploaded(const std::string& name) {
    // The uid stays unset here, as a level gets it from the key of its child in the query result.
    CustomLevelDataItem level;
    level.name = name;
    level.author = "Bob";
    level.listBlocks = {{game::BuildingBlockId::RopeWin, {0.0f, 6.5f}}};
    return level.ToJson();
}

/// A query result with one child per (key, raw JSON) pair.
DbSnapshot Batch(const std::vector<std::pair<std::string, std::string>>& children) {
    DbSnapshot result{"custom-levels", "", {}};
    // Children keep the order of the pairs, which the tests on delivered order rely on.
    for (const auto& [key, json] : children) result.children.push_back({key, json, {}});
    return result;
}

std::vector<std::string> NamesOf(const game::CustomLevelList& levels) {
    std::vector<std::string> names;
    for (const auto& level : levels) names.push_back(level->name);
    return names;
}

using OnlineLevelDataTest = StorageFixture;

TEST(LocalTimeText, RoundTripsToTheSecondAndRejectsOtherForms) {
    // kT is a whole second, so once the 250 ms are cut the text must read back as exactly kT.
    const std::string text = Clock::FormatLocal(kT + 250ms);  // fractions are cut
    EXPECT_THAT(text, ::testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}"));
    EXPECT_EQ(Clock::ParseLocal(text), kT);
    // A second short of a day later, 11:59:59 UTC on the next date.
    EXPECT_EQ(Clock::ParseLocal(Clock::FormatLocal(kT + 86399s)), kT + 86399s);
    // Each text strays in its own way: a 'T' for the space, a one-digit month, a trailing space,
    // hour 24, month 13, minute 60. February 30 has the right form but is no date, even in the
    // leap year 2024.
    for (const char* bad : {"", "yesterday", "2024-01-15T12:00:00", "2024-1-15 12:00:00", "2024-01-15 12:00:00 ",
                            "2024-01-15 24:00:00", "2024-13-01 00:00:00", "2024-02-30 10:00:00", "2024-01-15 12:60:00",
                            "15/01/2024 12:00:00", "2024-01-15 1a:00:00"}) {
        EXPECT_FALSE(Clock::ParseLocal(bad).has_value()) << bad;
    }
    // The clock's time points span about 1678 to 2261; a stored text naming a year outside cannot be read.
    for (const char* outside : {"0000-01-01 00:00:00", "1000-06-15 12:00:00", "1677-12-31 23:59:59",
                                "2262-01-01 00:00:00", "9999-12-31 23:59:59"}) {
        // The limit goes by whole years: the last second of 1677 is refused, while early January
        // 1678 is read below.
        EXPECT_FALSE(Clock::ParseLocal(outside).has_value()) << outside;
    }
    for (const char* inside : {"1678-01-02 00:00:00", "1970-01-01 12:00:00", "2261-12-30 23:59:59"}) {
        const auto time = Clock::ParseLocal(inside);
        ASSERT_TRUE(time.has_value()) << inside;
        // Formatting the result again would expose a time that had wrapped round near the ends of
        // the span.
        EXPECT_EQ(Clock::FormatLocal(*time), inside);
    }
}

TEST_F(OnlineLevelDataTest, DownloadIsDueADayAfterTheLastBatchOrWhenTheTimeIsUnknown) {
    struct Case {
        const char* label;
        std::chrono::seconds sinceDownload;
        bool due;
    };
    const Case cases[] = {
        {"just after", 0s, false}, {"23 h", 23h, false},   {"a second short of a day", 24h - 1s, false},
        {"24 h", 24h, true},       {"a week", 168h, true}, {"clock set back an hour", -1h, true},
    };
    game::MyStorage& storage = Start();
    game::OnlineLevelData& online = storage.OnlineLevelData();
    // No batch has come yet, so there is no download time to count from.
    EXPECT_TRUE(online.NeedDownload());
    SetNow(kT);
    online.ReceiveDownloadedData(Batch({{"-Na", Uploaded("A")}}));
    EXPECT_EQ(online.lastTimeDownload, Clock::FormatLocal(kT));
    for (const Case& c : cases) {
        // Only the clock moves; the saved time stays kT. A batch is fresh from 0 s up to just
        // under 24 h, and a negative age counts as due, so a clock set back cannot block
        // downloads.
        SetNow(kT + c.sinceDownload);
        EXPECT_EQ(online.NeedDownload(), c.due) << c.label;
    }
    // At kT the readable time saved before would not be due, so a true result below comes from the
    // unreadable text alone.
    SetNow(kT);
    for (const char* unreadable : {"yesterday", "15.01.2024 12:00:00", "2024-02-30 10:00:00"}) {
        online.lastTimeDownload = unreadable;
        EXPECT_TRUE(online.NeedDownload()) << unreadable;
    }
    // Dates centuries away (an edited save) are due like any other past or future one, without overflowing.
    for (const char* faraway : {"1720-12-31 23:59:59", "1678-01-01 00:00:00", "2261-12-31 23:59:59"}) {
        // From 1720 to 2024 is some 303 years, more than the roughly 292 that a signed 64-bit
        // count of nanoseconds can hold.
        online.lastTimeDownload = faraway;
        EXPECT_TRUE(online.NeedDownload()) << faraway;
    }
}

TEST_F(OnlineLevelDataTest, ADownloadReplacesTheBatchAndKeepsTheHiddenKeys) {
    game::MyStorage& storage = Start();
    game::OnlineLevelData& online = storage.OnlineLevelData();
    SetNow(kT);
    online.ReceiveDownloadedData(Batch({{"-Nold", Uploaded("Old")}}));
    ASSERT_EQ(online.listLevels.size(), 1u);
    online.HideLevel(*online.listLevels[0]);
    SetNow(kT + 25h);
    // Forgets the writes of the first batch and of hiding, so the count below belongs to the
    // second batch.
    settings.writes.clear();

    std::string withStars = Uploaded("C");
    // Position 1 is just behind the opening brace. The uploader's own uid and stars must lose to
    // the child's key and to 0.
    withStars.insert(1, R"("collectedStars":3,"uid":"fake",)");
    online.ReceiveDownloadedData(
        Batch({{"-Na", Uploaded("A")}, {"-Nbad", R"({"name":7})"}, {"-Nb", "{broken"}, {"-Nc", withStars}}));
    // The wrongly typed name and the broken JSON are skipped one by one; the good levels around
    // them stay, in order.
    EXPECT_EQ(NamesOf(online.listLevels), (std::vector<std::string>{"A", "C"}));
    ASSERT_EQ(online.listLevels.size(), 2u);
    EXPECT_EQ(online.listLevels[0]->uid, "-Na");
    EXPECT_EQ(online.listLevels[0]->author, "Bob");
    EXPECT_EQ(online.listLevels[1]->uid, "-Nc");
    EXPECT_EQ(online.listLevels[1]->collectedStars, 0);
    // The hidden key outlives its level, which is not in the new batch, so the level stays hidden
    // if it is delivered again.
    EXPECT_EQ(online.listHiddenLevels, std::vector<std::string>{"-Nold"});
    EXPECT_EQ(online.lastTimeDownload, Clock::FormatLocal(kT + 25h));
    EXPECT_EQ(settings.WritesTo(kOnlineKey), 1);
    EXPECT_EQ(Text(kOnlineKey), engine::ToJsonText(online));
}

TEST_F(OnlineLevelDataTest, ADownloadWithNothingReadableChangesNothing) {
    game::MyStorage& storage = Start();
    game::OnlineLevelData& online = storage.OnlineLevelData();
    SetNow(kT);
    online.ReceiveDownloadedData(Batch({{"-Na", Uploaded("A")}}));
    const std::string saved = Text(kOnlineKey);
    SetNow(kT + 30h);
    settings.writes.clear();
    // One result has no children, the other has two that hold no level: an array and an empty
    // text.
    for (const DbSnapshot& result : {Batch({}), Batch({{"-Nx", "[]"}, {"-Ny", ""}})}) {
        online.ReceiveDownloadedData(result);
        // Comparing the whole JSON covers the download time too. Had it moved to kT + 30h, the
        // next try would wait another day.
        EXPECT_EQ(engine::ToJsonText(online), saved) << result.children.size() << " children";
    }
    EXPECT_EQ(settings.TotalWrites(), 0);
    EXPECT_TRUE(online.NeedDownload());  // still due, so the next showing of the tab tries again
}

TEST_F(OnlineLevelDataTest, HiddenLevelsLeaveTheShownListInDeliveredOrder) {
    game::MyStorage& storage = Start();
    game::OnlineLevelData& online = storage.OnlineLevelData();
    online.ReceiveDownloadedData(Batch({{"-N1", Uploaded("One")},
                                        {"-N2", Uploaded("Two")},
                                        {"-N3", Uploaded("Three")},
                                        {"-N4", Uploaded("Four")},
                                        {"-N5", Uploaded("Five")}}));
    const game::CustomLevelList& shown = online.ListShowedLevels();
    EXPECT_EQ(shown.size(), 5u);
    settings.writes.clear();
    ASSERT_EQ(online.listLevels.size(), 5u);
    // Hides "Three", the middle level, so that a gap has to close in the shown list.
    online.HideLevel(*online.listLevels[2]);
    EXPECT_EQ(settings.WritesTo(kOnlineKey), 1);
    EXPECT_NE(Text(kOnlineKey).find(R"("listHiddenLevels":["-N3"])"), std::string::npos);

    const game::CustomLevelList& again = online.ListShowedLevels();
    // The list is refilled in place: a reference kept from an earlier call shows the new contents
    // after the next one.
    EXPECT_EQ(&again, &shown);
    EXPECT_EQ(NamesOf(again), (std::vector<std::string>{"One", "Two", "Four", "Five"}));
    ASSERT_EQ(again.size(), 4u);
    // With "Three" left out, "Four" moves from index 3 to index 2.
    EXPECT_EQ(again[2], online.listLevels[3]);  // the same level objects, not copies
    // Hiding only filters what is shown; the batch itself keeps all five.
    EXPECT_EQ(online.listLevels.size(), 5u);

    online.listHiddenLevels.push_back("-n1");  // keys match exactly, case included
    // Still four: "-n1" does not hide "-N1".
    EXPECT_EQ(online.ListShowedLevels().size(), 4u);
}

}  // namespace
