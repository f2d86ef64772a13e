#include "game/look/Materials.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/render/MaterialLibrary.h"
#include "engine/ui/Image.h"

namespace game {

namespace {

void RegisterWithZeros(std::string name, std::initializer_list<std::string_view> params) {
    engine::Material material(std::move(name));
    for (const std::string_view param : params) material.SetFloat(param, 0.0f);
    engine::MaterialLibrary::Register(std::move(material));
}

}  // namespace

void RegisterMaterials() {
    // Zero sizes make the round background fall back to the drawn rect until UIRoundBg writes them.
    RegisterWithZeros("sprite-grayscale", {engine::Material::kGrayscale});
    RegisterWithZeros("ui-grayscale", {engine::Material::kGrayscale});
    RegisterWithZeros(std::string(engine::Image::kRoundBackground),
                      {engine::Image::kBgWidth, engine::Image::kBgHeight});
}

}  // namespace game
