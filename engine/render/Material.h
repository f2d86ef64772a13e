#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Named float parameters that change how a renderer draws. World drawing reads "_Grayscale"
/// (0 = own colours, 1 = grey); other parameters (a UI background's "_BgWidth", ...) are kept
/// for whoever reads them. Copy a library material per component to change it independently.
class Material {
public:
    /// The parameter world drawing blends towards grey by.
    static constexpr std::string_view kGrayscale = "_Grayscale";

    Material() = default;
    /// A material with a name and no parameters.
    explicit Material(std::string materialName) : name(std::move(materialName)) {}

    std::string name;  ///< the library name it was made from, or its own

    /// Sets a parameter; setting one that exists already does not allocate.
    void SetFloat(std::string_view param, float value);
    /// A parameter's value, or `fallback` when it was never set.
    [[nodiscard]] float GetFloat(std::string_view param, float fallback = 0.0f) const;
    /// Whether a parameter was set.
    [[nodiscard]] bool HasFloat(std::string_view param) const { return Find(param) != nullptr; }
    /// Every parameter, in the order first set.
    [[nodiscard]] const std::vector<std::pair<std::string, float>>& Floats() const { return floats_; }

private:
    [[nodiscard]] const std::pair<std::string, float>* Find(std::string_view param) const;

    // A handful of parameters at most: a linear scan beats any map here.
    std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace engine
