/*
 * Builds a hidden label on a canvas of its own, then each frame shows or hides it by whether the
 * settings store reports unsaved writes. Create puts the component on the persistent root and the
 * label below it, so Update goes on running while the label is switched off.
 */
#include "game/ui/UnsavedProgressNotice.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/data/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

UnsavedProgressNotice& UnsavedProgressNotice::Create(engine::Engine& engine) {
    engine::GameObject& root = engine.CreateObject("UnsavedProgressCanvas");
    root.AddComponent<engine::RectTransform>();
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.referenceResolution = {1080.0f, 1920.0f};
    canvas.matchWidthOrHeight = 0.0f;
    canvas.sortingOrder = kSortingOrder;
    engine.MarkPersistent(root);
    auto& self = root.AddComponent<UnsavedProgressNotice>();

    engine::GameObject& notice = engine.CreateObject("Notice", &root.transform());
    auto& rect = notice.AddComponent<engine::RectTransform>();
    // Anchors and pivot all sit at the top-left corner, so kOffset moves the box 56 right and 28
    // down: it spans x 56 to 386 and y -28 to -84.
    rect.anchorMin = rect.anchorMax = {0.0f, 1.0f};
    rect.pivot = {0.0f, 1.0f};
    rect.anchoredPosition = kOffset;
    rect.sizeDelta = kSize;
    auto& back = notice.AddComponent<engine::Image>();
    back.color = kBackColor;
    back.raycastTarget = false;

    engine::GameObject& label = engine.CreateObject("Label", &notice.transform());
    label.AddComponent<engine::RectTransform>().StretchToParent();
    auto& text = label.AddComponent<engine::Text>();
    text.text = std::string(kText);
    text.fontSize = kFontSize;
    text.color = kTextColor;
    text.alignment = engine::TextAlignment::MiddleCenter;
    text.richText = false;
    text.wordWrap = false;

    notice.SetActive(false);
    self.notice_ = &notice;
    return self;
}

void UnsavedProgressNotice::Update() {
    engine::GameObject* notice = notice_.Get();
    if (notice == nullptr) return;
    const engine::SettingsStore* settings = engine().Settings();
    const bool failing = settings != nullptr && settings->HasUnsaved();
    // Switched only on a change; without a settings store the notice counts as not needed and is
    // hidden.
    if (notice->ActiveSelf() != failing) notice->SetActive(failing);
}

}  // namespace game
