#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/look/UIEffectBase.h"

namespace game {

/// A rounded background for a UI image: tells its material the rectangle's current size every
/// frame, so the corners follow a resize at once.
class UIRoundBg : public UIEffectBase {
protected:
    [[nodiscard]] std::string_view MaterialName() const override { return "ui-round-bg"; }
    void Start() override;
    void UpdateMaterialParams(engine::Material& mat) override;

private:
    engine::Ref<engine::RectTransform> rectTransform;
};

}  // namespace game
