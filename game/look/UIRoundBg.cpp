#include "game/look/UIRoundBg.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

void UIRoundBg::Start() {
    UIEffectBase::Start();
    rectTransform = GetComponent<engine::RectTransform>();
}

void UIRoundBg::UpdateMaterialParams(engine::Material& mat) {
    const engine::RectTransform* rt = rectTransform.Get();
    if (rt == nullptr) return;  // not laid out as UI: nothing to size the corners by
    const engine::Vector2 size = rt->Size();
    mat.SetFloat(engine::Image::kBgWidth, size.x);
    mat.SetFloat(engine::Image::kBgHeight, size.y);
}

}  // namespace game
