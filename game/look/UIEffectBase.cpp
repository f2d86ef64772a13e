#include "game/look/UIEffectBase.h"

#include "engine/core/GameObject.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace game {

void UIEffectBase::Start() {
    const std::string_view name = MaterialName();
    // A copy per component, so one picture's parameters never change another's. A material the
    // library lacks still gets a fresh one of that name: the picture then draws as it is.
    const engine::Material* shared = engine::MaterialLibrary::Find(name);
    material = shared != nullptr ? std::make_shared<engine::Material>(*shared)
                                 : std::make_shared<engine::Material>(std::string(name));
    if (auto* image = GetComponent<engine::Image>()) {
        image->material = material;
    } else if (auto* renderer = GetComponent<engine::SpriteRenderer>()) {
        renderer->material = material;
    }
}

void UIEffectBase::Update() {
    if (material) UpdateMaterialParams(*material);
}

}  // namespace game
