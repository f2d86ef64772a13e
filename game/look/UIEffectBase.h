#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace game {

/// Gives a picture a drawing effect through a material of its own: at start a private copy of
/// the named library material goes onto the object's UI image (else its sprite renderer), and
/// every frame the effect writes its parameters into that copy.
class UIEffectBase : public engine::Component {
public:
    /// This component's own material copy (null before its first frame).
    [[nodiscard]] const std::shared_ptr<engine::Material>& GetMaterial() const { return material; }

protected:
    /// The library name of the material.
    [[nodiscard]] virtual std::string_view MaterialName() const = 0;
    /// Makes the copy and hands it to the picture.
    void Start() override;
    /// Writes the parameters.
    void Update() override;
    /// Writes this effect's parameters into its material.
    virtual void UpdateMaterialParams(engine::Material& mat) = 0;

private:
    std::shared_ptr<engine::Material> material;
};

}  // namespace game
