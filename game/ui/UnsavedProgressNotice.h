#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

/// A small label over every scene, "Progress not saved", shown while the settings store holds writes it could
/// not put on the device, and gone once a retry keeps them. It lives on a canvas of its own, kept across scene
/// loads and drawn above every other layer; it never takes a press.
class UnsavedProgressNotice final : public engine::Component {
public:
    static constexpr std::string_view kText = "Progress not saved";

    static constexpr float kFontSize = 30.0f;                 ///< reference pixels
    static constexpr engine::Vector2 kSize{330.0f, 56.0f};    ///< reference pixels
    static constexpr engine::Vector2 kOffset{56.0f, -28.0f};  ///< from the top-left corner, clear of the side wall
    static constexpr engine::Color kTextColor{1.0f, 0.86f, 0.86f, 1.0f};    ///< a pale red: a warning, not an alarm
    static constexpr engine::Color kBackColor{0.04f, 0.05f, 0.10f, 0.72f};  ///< dims what is behind
    static constexpr int kSortingOrder = 2100;  ///< above the cover, the ads and the leaderboard

    /// Builds the notice, hidden, on its persistent canvas; made once when the game starts.
    static UnsavedProgressNotice& Create(engine::Engine& engine);

protected:
    void Update() override;

private:
    engine::Ref<engine::GameObject> notice_;
};

}  // namespace game
