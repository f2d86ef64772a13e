#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A sound: mono float samples in [-1, 1]. A clip made with FromRecipe holds no samples until
/// something first reads them through Samples(), so a sound that is never played on a real
/// output (a headless run, a muted game) is never made; an output that keeps its own copy can
/// let them go again (ReleaseSamples), so the sound is held once.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  ///< the samples of a clip without a recipe (read them through Samples())

    /// A shared clip whose samples `recipe` makes the first time they are read; the recipe must
    /// make them at `rate`.
    [[nodiscard]] static std::shared_ptr<const AudioClip> FromRecipe(std::string clipName, int rate,
                                                                     std::function<AudioClip()> recipe);
    /// The samples (made first, for a recipe clip that holds none now).
    [[nodiscard]] const std::vector<float>& Samples() const;
    /// Number of samples (a recipe clip is made first if it never was).
    [[nodiscard]] size_t SampleCount() const;
    /// Whether the samples come from a recipe.
    [[nodiscard]] bool HasRecipe() const { return recipe_ != nullptr; }
    /// A number unique to this recipe in the whole run (0 without one): a recipe clip never
    /// changes, so an output can know it again by this.
    [[nodiscard]] uint64_t RecipeSerial() const { return recipe_ ? recipe_->serial : 0; }
    /// Whether the clip has no sound; a recipe clip not made yet counts as having some.
    [[nodiscard]] bool IsEmpty() const;
    /// A recipe clip frees its samples (they are made again if read again); other clips keep theirs.
    void ReleaseSamples() const;
    /// Length in seconds.
    [[nodiscard]] float Length() const {
        return sampleRate > 0 ? static_cast<float>(SampleCount()) / static_cast<float>(sampleRate) : 0.0f;
    }

private:
    struct Recipe {
        std::function<AudioClip()> make;
        uint64_t serial = 0;
        std::vector<float> samples;
        bool made = false;  // made at least once, so `count` is known
        size_t count = 0;
    };
    std::shared_ptr<Recipe> recipe_;
};

}  // namespace engine
