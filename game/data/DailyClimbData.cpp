/*
 * Keeps the per-day results of the daily climb and converts its dates between text and numbers. A
 * caller loads the record, changes it through CountAttempt, OfferDistance or NoteOnBoard, which
 * reach their entry through Day, and then calls Save, since the changes stay in memory until then.
 * Dates are zero-padded text with the year first, so comparing the strings puts them in calendar
 * order.
 */
#include "game/data/DailyClimbData.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>

#include "engine/log/Log.h"
#include "game/data/Clock.h"
#include "game/data/MyStorage.h"

namespace game {

namespace {

struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
};

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; ParseDate checks that before it calls this.
int DaysIn(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

std::optional<Date> ParseDate(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
    Date d;
    for (size_t i = 0; i < 10; ++i) {
        if (i == 4 || i == 7) continue;
        if (date[i] < '0' || date[i] > '9') return std::nullopt;
        const int digit = date[i] - '0';
        int& field = i < 4 ? d.year : (i < 7 ? d.month : d.day);
        field = field * 10 + digit;
    }
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysIn(d.year, d.month)) return std::nullopt;
    return d;
}

}  // namespace

DailyClimbDay DailyClimbData::Of(std::string_view date) const {
    for (const DailyClimbDay& day : listDays) {
        if (day.date == date) return day;
    }
    return {std::string(date), 0, 0, 0};
}

// Finds or adds the entry of a date. The reference points into listDays, so it holds only until
// the list next changes, and it can be another day's entry when the new one was trimmed away at
// once; callers therefore compare its date before writing.
DailyClimbDay& DailyClimbData::Day(std::string_view date) {
    for (DailyClimbDay& day : listDays) {
        if (day.date == date) return day;
    }
    listDays.push_back({std::string(date), 0, 0, 0});
    // Oldest first; a clock set back may add an earlier day, which sorts into its place.
    std::sort(listDays.begin(), listDays.end(),
              [](const DailyClimbDay& a, const DailyClimbDay& b) { return a.date < b.date; });
    // With eight days, end - 7 is begin + 1, so just the oldest one goes.
    if (listDays.size() > kDaysKept) listDays.erase(listDays.begin(), listDays.end() - kDaysKept);
    // Sorting and trimming move entries, so the new one is looked up again by its date.
    for (DailyClimbDay& day : listDays) {
        if (day.date == date) return day;
    }
    return listDays.back();  // only when the new day is older than the whole week kept: it is the kept oldest
}

void DailyClimbData::CountAttempt(std::string_view date) {
    DailyClimbDay& day = Day(date);
    if (day.date == date && day.attempts < INT32_MAX) ++day.attempts;
}

bool DailyClimbData::OfferDistance(std::string_view date, int distance) {
    DailyClimbDay& day = Day(date);
    if (day.date != date || distance <= day.best) return false;
    day.best = distance;
    return true;
}

void DailyClimbData::NoteOnBoard(std::string_view date, int distance) {
    DailyClimbDay& day = Day(date);
    if (day.date == date) day.boardBest = std::max(day.boardBest, static_cast<int32_t>(distance));
}

DailyClimbData DailyClimbData::Load() {
    DailyClimbData data;
    const MyStorage* storage = MyStorage::Instance.Get();
    if (!storage) return data;
    const std::string text = storage->GetText(kKey);
    if (text.empty()) return data;
    if (!engine::TryFromJsonText(text, data)) {
        engine::log::Warn("replay", "the daily climb's record cannot be read and starts anew");
        // Hands back a new record instead of data, so nothing from a failed read gets through.
        return {};
    }
    return data;
}

bool DailyClimbData::Save() const {
    MyStorage* storage = MyStorage::Instance.Get();
    return storage && storage->SetText(kKey, engine::ToJsonText(*this));
}

std::string TodayText() {
    return Clock::FormatLocal(Clock::Now()).substr(0, 10);
}

std::optional<std::string> PreviousDate(std::string_view date) {
    std::optional<Date> d = ParseDate(date);
    if (!d || (d->year == 1 && d->month == 1 && d->day == 1)) return std::nullopt;
    // For 2024-03-01 the day drops to 0 and the month to 2, then DaysIn gives 29: 2024-02-29. The
    // day is set last because it depends on the month and year already stepped back.
    if (--d->day == 0) {
        if (--d->month == 0) {
            d->month = 12;
            --d->year;
        }
        d->day = DaysIn(d->year, d->month);
    }
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", d->year, d->month, d->day);
    return std::string(text.data());
}

std::string DateText(int yyyymmdd) {
    const std::string digits = std::to_string(yyyymmdd);
    if (digits.size() != 8) return digits;
    return digits.substr(0, 4) + "-" + digits.substr(4, 2) + "-" + digits.substr(6, 2);
}

int DateNumber(std::string_view date) {
    const std::optional<Date> d = ParseDate(date);
    // 2024-03-05 gives 20240000 + 300 + 5 = 20240305, which DateText turns back into the same
    // text.
    return d ? d->year * 10000 + d->month * 100 + d->day : 0;
}

}  // namespace game
