/*
 * Decides at each showing whether a tab is locked, by comparing the stored star total with the
 * tab's threshold. The lock and content objects get opposite states, then either InitContent or
 * the hint text follows.
 */
#include "game/ui/TabModeBase.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/data/MyStorage.h"

namespace game {

std::string TabModeBase::FormatLabel(std::string pattern, const std::string& value) {
    constexpr std::string_view kSlot = "{0}";
    // The search resumes behind the inserted value, so a value that itself contains {0} is not
    // expanded again and cannot keep the loop running.
    for (size_t at = pattern.find(kSlot); at != std::string::npos; at = pattern.find(kSlot, at + value.size())) {
        pattern.replace(at, kSlot.size(), value);
    }
    return pattern;
}

std::string TabModeBase::UnlockHint(int stars) {
    return FormatLabel("Collect <color=red>{0} stars</color> from normal mode to unlock this mode",
                       std::to_string(stars));
}

int TabModeBase::TotalNormalStars() {
    MyStorage* storage = MyStorage::Instance.Get();
    return storage != nullptr ? storage->NormalLevelData().TotalStars() : 0;
}

void TabModeBase::OnShow() {
    // Reaching the threshold exactly unlocks: with starsToUnlock 10, a total of 9 is locked and 10
    // is not.
    const bool locked = TotalNormalStars() < starsToUnlock;
    if (engine::GameObject* lock = objLock.Get()) lock->SetActive(locked);
    if (engine::GameObject* content = objContent.Get()) content->SetActive(!locked);
    if (!locked) {
        InitContent();
        return;
    }
    if (engine::Text* hint = txtUnlockHint.Get()) hint->text = UnlockHint(starsToUnlock);
}

}  // namespace game
