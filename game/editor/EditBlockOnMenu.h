#pragma once

#include "engine/core/Component.h"
#include "game/data/BuildingBlockId.h"

namespace game {

/// One palette button of the editor: offers its block kind, confirmed in a small popup that
/// stands above the button.
class EditBlockOnMenu : public engine::Component {
public:
    BuildingBlockId blockId = BuildingBlockId::BounceBlockAzure;  ///< the kind offered

    /// Shows the placing confirmation above this button.
    void OnBtnClicked();
};

}  // namespace game
