/*
 * Hands the current grey amount to the material unclamped.
 */
#include "game/look/SpriteGrayscale.h"

namespace game {

void SpriteGrayscale::UpdateMaterialParams(engine::Material& mat) {
    mat.SetFloat(engine::Material::kGrayscale, grayscale);
}

}  // namespace game
