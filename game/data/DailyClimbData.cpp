#include "game/data/DailyClimbData.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdio>
#include <iostream>

#include "game/data/Clock.h"
#include "game/data/MyStorage.h"

namespace game {

namespace {

std::optional<std::chrono::year_month_day> ParseDate(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
    int y = 0, m = 0, d = 0;
    for (size_t i = 0; i < 10; ++i) {
        if (i == 4 || i == 7) continue;
        if (date[i] < '0' || date[i] > '9') return std::nullopt;
        const int digit = date[i] - '0';
        if (i < 4) {
            y = y * 10 + digit;
        } else if (i < 7) {
            m = m * 10 + digit;
        } else {
            d = d * 10 + digit;
        }
    }
    const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                          std::chrono::day{static_cast<unsigned>(d)}};
    if (!ymd.ok()) return std::nullopt;
    return ymd;
}

}  // namespace

DailyClimbDay DailyClimbData::Of(std::string_view date) const {
    for (const DailyClimbDay& day : listDays) {
        if (day.date == date) return day;
    }
    return {std::string(date), 0, 0};
}

DailyClimbDay& DailyClimbData::Day(std::string_view date) {
    for (DailyClimbDay& day : listDays) {
        if (day.date == date) return day;
    }
    listDays.push_back({std::string(date), 0, 0});
    // Oldest first; a clock set back may add an earlier day, which sorts into its place.
    std::sort(listDays.begin(), listDays.end(),
              [](const DailyClimbDay& a, const DailyClimbDay& b) { return a.date < b.date; });
    if (listDays.size() > kDaysKept) listDays.erase(listDays.begin(), listDays.end() - kDaysKept);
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

DailyClimbData DailyClimbData::Load() {
    DailyClimbData data;
    const MyStorage* storage = MyStorage::Instance.Get();
    if (!storage) return data;
    const std::string text = storage->GetText(kKey);
    if (text.empty()) return data;
    if (!engine::TryFromJsonText(text, data)) {
        std::clog << "[Replay] the daily climb's record cannot be read and starts anew\n";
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
    const auto ymd = ParseDate(date);
    if (!ymd) return std::nullopt;
    const std::chrono::year_month_day before{std::chrono::sys_days{*ymd} - std::chrono::days{1}};
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02u-%02u", static_cast<int>(before.year()),
                  static_cast<unsigned>(before.month()), static_cast<unsigned>(before.day()));
    return std::string(text.data());
}

std::string DateText(int yyyymmdd) {
    const std::string digits = std::to_string(yyyymmdd);
    if (digits.size() != 8) return digits;
    return digits.substr(0, 4) + "-" + digits.substr(4, 2) + "-" + digits.substr(6, 2);
}

int DateNumber(std::string_view date) {
    const auto ymd = ParseDate(date);
    if (!ymd) return 0;
    return static_cast<int>(ymd->year()) * 10000 + static_cast<int>(static_cast<unsigned>(ymd->month())) * 100 +
           static_cast<int>(static_cast<unsigned>(ymd->day()));
}

}  // namespace game
