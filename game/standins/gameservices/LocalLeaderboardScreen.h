#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/standins/gameservices/LocalLeaderboardData.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

/// The leaderboard screen of the local game services, on its own canvas: a dim backdrop that
/// swallows every press beneath it and a card listing the best scores (rank, "123m", date) with
/// a close button. Built closed, when added.
class LocalLeaderboardScreen final : public engine::Component {
public:
    /// Rows the card has room for.
    static constexpr size_t kRowCount = 10;

    /// Opens the screen listing `scores` (best first; those beyond the rows are left out).
    void Open(const std::vector<LocalLeaderboardEntry>& scores);
    /// Closes the screen.
    void Close();
    /// Whether it covers the screen.
    [[nodiscard]] bool IsOpen() const;
    /// The score labels of the rows shown, top row first.
    [[nodiscard]] std::vector<std::string> ShownScoreLabels() const;
    /// The close button.
    [[nodiscard]] engine::Button* CloseButton() const { return btnClose_.Get(); }

    /// A score as the list shows it: whole metres, "123m".
    [[nodiscard]] static std::string FormatScore(int64_t score);
    /// A stored "YYYY-MM-DD" date as the list shows it, "3 May 2025"; anything else is shown as stored.
    [[nodiscard]] static std::string FormatDate(const std::string& isoDate);

protected:
    void Awake() override;

private:
    struct Row {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Image> badge;
        engine::Ref<engine::Text> rank;
        engine::Ref<engine::Text> score;
        engine::Ref<engine::Text> date;
    };

    void Build();
    void BuildRow(engine::GameObject& list, size_t index);

    engine::Ref<engine::GameObject> panel_;
    engine::Ref<engine::GameObject> card_;
    engine::Ref<engine::GameObject> emptyNote_;
    engine::Ref<engine::Button> btnClose_;
    std::array<Row, kRowCount> rows_;
};

}  // namespace game
