#pragma once

#include "engine/core/Math.h"
#include "game/ui/PopupBase.h"

namespace game {

/// The menu of a tapped block in the editor: move it or remove it, shown where the player tapped.
class PopupBlockOnSceneAction : public PopupBase {
public:
    engine::Ref<engine::GameObject> btnParent;  ///< holds the two buttons; anchored at the canvas's lower left
    float edgeMargin =
        0.0f;  ///< the buttons' half reach sideways: a tap nearer an edge shows them inside (canvas units)

    /// Remembers the block and puts the buttons at the tap point (screen pixels over the popup's scale).
    void SetData(engine::Vector2 screenPos, engine::GameObject* block);
    /// Move mode for the block, then closes.
    void OnBtnClick_move();
    /// One frame later: removes the block and closes. Later presses before that do nothing.
    void OnBtnClicked_remove();
    /// A tap beside the menu: closes it, changing nothing.
    void OnBtnClicked_cancel();

    [[nodiscard]] engine::GameObject* Block() const { return block.Get(); }

    void OnShowPopup() override;

private:
    engine::Ref<engine::GameObject> block;
    bool acting = false;
};

}  // namespace game
