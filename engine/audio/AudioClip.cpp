/*
 * Builds clips whose samples are made on demand and can be dropped again. Copies of a recipe clip
 * share one Recipe through a pointer, which also lets const methods fill and empty it.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <utility>

namespace engine {

std::shared_ptr<const AudioClip> AudioClip::FromRecipe(std::string clipName, int rate,
                                                       std::function<AudioClip()> recipe) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(clipName);
    clip->sampleRate = rate;
    static std::atomic<uint64_t> nextSerial{0};  // clips are made by every thread's game
    clip->recipe_ = std::make_shared<Recipe>();
    clip->recipe_->make = std::move(recipe);
    // The first serial is 0 + 1 = 1, which keeps 0 for clips without a recipe.
    clip->recipe_->serial = nextSerial.fetch_add(1, std::memory_order_relaxed) + 1;
    return clip;
}

const std::vector<float>& AudioClip::Samples() const {
    if (!recipe_) return samples;
    Recipe& r = *recipe_;
    // Released samples are made again, but a recipe that once gave none (made, count 0) is not run
    // twice.
    if (r.samples.empty() && (!r.made || r.count > 0)) {
        r.samples = r.make ? r.make().samples : std::vector<float>{};
        r.made = true;
        r.count = r.samples.size();
    }
    return r.samples;
}

size_t AudioClip::SampleCount() const {
    if (!recipe_) return samples.size();
    if (!recipe_->made) (void)Samples();
    return recipe_->count;
}

bool AudioClip::IsEmpty() const {
    if (!recipe_) return samples.empty();
    return recipe_->made && recipe_->count == 0;
}

void AudioClip::ReleaseSamples() const {
    if (!recipe_) return;
    recipe_->samples.clear();
    // clear alone would keep the capacity; count stays known.
    recipe_->samples.shrink_to_fit();
}

}  // namespace engine
