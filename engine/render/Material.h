#pragma once

#include <utility>
#include <vector>

#include "engine/core/Name.h"

namespace engine {

/// Named float parameters that change how a renderer draws. World drawing reads "_Grayscale"
/// (0 = own colours, 1 = grey); other parameters (a UI background's "_BgWidth", ...) are kept
/// for whoever reads them. Copy a library material per component to change it independently.
/// Names are interned, so the lookups a frame makes compare integers.
class Material {
public:
    /// The parameter world drawing blends towards grey by.
    static inline const Name kGrayscale{"_Grayscale"};

    Material() = default;
    /// A material with a name and no parameters.
    explicit Material(Name materialName) : name(materialName) {}

    Name name;  ///< the library name it was made from, or its own

    /// Sets a parameter; setting one that exists already does not allocate.
    void SetFloat(Name param, float value);
    /// A parameter's value, or `fallback` when it was never set.
    [[nodiscard]] float GetFloat(Name param, float fallback = 0.0f) const;
    /// Whether a parameter was set.
    [[nodiscard]] bool HasFloat(Name param) const { return Find(param) != nullptr; }
    /// Every parameter, in the order first set.
    [[nodiscard]] const std::vector<std::pair<Name, float>>& Floats() const { return floats_; }

private:
    [[nodiscard]] const std::pair<Name, float>* Find(Name param) const;

    // A handful of parameters at most: a linear scan beats any map here.
    std::vector<std::pair<Name, float>> floats_;
};

}  // namespace engine
