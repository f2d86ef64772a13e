/*
 * Feeds a recycling list with one view per level and, when wanted, a last view for adding. SetData
 * stores the levels and resets the item count; the overrides then answer by index, creating,
 * filling, sizing and matching views. An index below the size of listData is a level, and the one
 * after the last level is the add item.
 */
#include "game/editor/LV_CustomLevel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/editor/ChooseCustomLvlItem.h"

namespace game {

void LV_CustomLevel::NonEmptyViewsHolder::CollectViews() {
    if (engine::GameObject* root = Root()) item = root->GetComponent<ChooseCustomLvlItem>();
}

void LV_CustomLevel::NonEmptyViewsHolder::SetData(const std::shared_ptr<CustomLevelDataItem>& model) {
    if (ChooseCustomLvlItem* card = item.Get()) card->SetData(model);
}

void LV_CustomLevel::Start() {
    RecyclingListView::Start();
    isStarted = true;
}

engine::Routine LV_CustomLevel::SetData(CustomLevelList levels) {
    const engine::Ref<LV_CustomLevel> self(this);
    // The wait also ends when the list is gone, so the routine can neither read a destroyed list
    // nor wait forever; the check after it tells the two cases apart.
    if (!isStarted) co_await engine::WaitUntil{[self] { return !self || self->isStarted; }};
    if (!self) co_return;
    self->listData = std::move(levels);
    // Three levels with an add item make a count of 4: indices 0 to 2 are levels and 3 is the add
    // item.
    const int count = static_cast<int>(self->listData.size()) + (self->hasAddItem ? 1 : 0);
    self->ResetItems(count, false);  // every view in sight is filled again, from the new list
}

bool LV_CustomLevel::IsAddItem(int index) const {
    return hasAddItem && index >= static_cast<int>(listData.size());
}

std::unique_ptr<engine::ItemViewsHolder> LV_CustomLevel::CreateViewsHolder(int itemIndex) {
    engine::RectTransform* content = Content();
    const bool add = IsAddItem(itemIndex);
    const engine::Template* tmpl = add ? parameters.emptyPrefab : parameters.itemPrefab;
    if (content == nullptr || tmpl == nullptr) return nullptr;
    std::unique_ptr<MyItemViewsHolder> holder;
    if (add) {
        holder = std::make_unique<EmptyViewsHolder>();
    } else {
        holder = std::make_unique<NonEmptyViewsHolder>();
    }
    holder->Init(*tmpl, content->transform(), itemIndex);
    return holder;
}

void LV_CustomLevel::UpdateViewsHolder(engine::ItemViewsHolder& holder) {
    auto* view = dynamic_cast<MyItemViewsHolder*>(&holder);
    if (view == nullptr) return;
    const int index = holder.ItemIndex();
    // The add item's index lands here too, as it equals the number of levels; its view inherits
    // the SetData that does nothing.
    if (index < 0 || index >= static_cast<int>(listData.size())) {
        view->SetData(nullptr);
        return;
    }
    // A reused card takes the name of the level it shows, so a tool or a test can find it; a
    // card set aside that still carries the name gives it up.
    if (engine::GameObject* root = holder.Root()) {
        // Names count from 1, so index 0 with the default prefix becomes CustomLevel1.
        const std::string name = itemNamePrefix + std::to_string(index + 1);
        if (engine::RectTransform* content = Content()) {
            for (const auto& other : content->gameObject().Children()) {
                if (other.get() != root && other->name == name) other->name = itemNamePrefix;
            }
        }
        root->name = name;
    }
    view->SetData(listData[static_cast<size_t>(index)]);
}

bool LV_CustomLevel::IsRecyclable(engine::ItemViewsHolder& candidate, int indexOfItemThatWillBecomeVisible,
                                  float /*heightOfItem*/) {
    // Without an add item all views are cards and any of them fits. Otherwise the candidate's own
    // kind decides whether it can show the item at that index.
    if (!hasAddItem) return true;
    const auto* view = dynamic_cast<const MyItemViewsHolder*>(&candidate);
    return view != nullptr && view->IsRecyclable(IsAddItem(indexOfItemThatWillBecomeVisible));
}

float LV_CustomLevel::GetItemHeight(int index) {
    return IsAddItem(index) ? parameters.emptyHeight : parameters.itemHeight;
}

}  // namespace game
