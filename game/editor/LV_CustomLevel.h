#pragma once

#include <memory>
#include <string>

#include "engine/ui/ItemViewsHolder.h"
#include "engine/ui/RecyclingListView.h"
#include "game/data/CustomLevelDataItem.h"

namespace engine {
class Template;
}

namespace game {

class ChooseCustomLvlItem;

/// A recycling list of custom-level cards, ending with one add item when `hasAddItem`. Cards and
/// the add item are different views: a view of one kind is never reused for the other.
class LV_CustomLevel : public engine::RecyclingListView {
public:
    /// The list's templates and item heights.
    struct MyParams {
        const engine::Template* itemPrefab = nullptr;   ///< the level card (carries a ChooseCustomLvlItem)
        const engine::Template* emptyPrefab = nullptr;  ///< the add item
        float itemHeight = 100.0f;                      ///< a card's height, content units
        float emptyHeight = 100.0f;                     ///< the add item's height, content units
    };

    /// The views of one item.
    class MyItemViewsHolder : public engine::ItemViewsHolder {
    public:
        /// Shows a level (nothing here).
        virtual void SetData(const std::shared_ptr<CustomLevelDataItem>& /*model*/) {}
        /// Whether the view may show an item; `isLastItem` says it is the add item.
        [[nodiscard]] virtual bool IsRecyclable(bool isLastItem) const { return !isLastItem; }
    };

    /// The views of a level card.
    class NonEmptyViewsHolder : public MyItemViewsHolder {
    public:
        void SetData(const std::shared_ptr<CustomLevelDataItem>& model) override;
        [[nodiscard]] ChooseCustomLvlItem* Item() const { return item.Get(); }

    protected:
        void CollectViews() override;

    private:
        engine::Ref<ChooseCustomLvlItem> item;
    };

    /// The views of the add item.
    class EmptyViewsHolder : public MyItemViewsHolder {
    public:
        [[nodiscard]] bool IsRecyclable(bool isLastItem) const override { return isLastItem; }
    };

    MyParams parameters;                         ///< templates and heights
    bool hasAddItem = true;                      ///< the list ends with one add item after the levels
    std::string itemNamePrefix = "CustomLevel";  ///< a card showing level k (from 1) is named prefix + k

    /// Waits until the list has started, then shows these levels (the level objects themselves,
    /// so edits made through a card show at once). A routine for the caller to start on itself.
    engine::Routine SetData(CustomLevelList levels);
    /// Whether the list's own start-up has run.
    [[nodiscard]] bool IsStarted() const { return isStarted; }
    /// The levels shown, in order.
    [[nodiscard]] const CustomLevelList& ListData() const { return listData; }

protected:
    void Start() override;
    std::unique_ptr<engine::ItemViewsHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(engine::ItemViewsHolder& holder) override;
    bool IsRecyclable(engine::ItemViewsHolder& candidate, int indexOfItemThatWillBecomeVisible,
                      float heightOfItem) override;
    float GetItemHeight(int index) override;

private:
    [[nodiscard]] bool IsAddItem(int index) const;

    // The levels are held through their shared objects: the list never outlives what it shows,
    // and a level deleted since the last reload stays drawable until the reload that follows.
    CustomLevelList listData;
    bool isStarted = false;
};

}  // namespace game
