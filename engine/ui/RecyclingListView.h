#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/ItemViewsHolder.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;
class ScrollRect;

/// A vertical list over a scroll view that builds views only for the items in sight. Derive an
/// adapter from it: CreateViewsHolder builds one item's views under Content(), UpdateViewsHolder
/// fills them for holder.ItemIndex(). Views scrolled out of sight are deactivated and kept in a
/// recycle bin; an item coming into sight takes a binned holder the adapter accepts
/// (IsRecyclable), else a new one is made. Items are stacked from the top of the content with
/// `spacing` between them inside `padding`.
class RecyclingListView : public Component {
public:
    /// Space kept free around the items, in content units.
    struct Padding {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
    };

    Ref<ScrollRect> scrollRect;        ///< the scroll view; the object's own when unset
    float defaultItemHeight = 100.0f;  ///< item height unless GetItemHeight says otherwise
    float spacing = 0.0f;              ///< gap between items
    Padding padding;                   ///< space around the items

    /// Sets the item count, sizes the content and rebuilds the visible views (heights are asked
    /// again). The scroll position stays where it was, moved back inside the new range, and
    /// the motion stops unless `keepVelocity`.
    void ResetItems(int count, bool keepVelocity = false);
    /// Number of items.
    [[nodiscard]] int ItemCount() const { return static_cast<int>(heights_.size()); }
    /// Shows the views for the current scroll position (runs each frame and on every scroll).
    void Refresh();
    /// Scrolls so an item's top is at the viewport's top, as far as the range allows.
    void ScrollToItem(int index);
    /// The visible holders, by item index.
    [[nodiscard]] const std::vector<ItemViewsHolder*>& VisibleHolders() const { return visible_; }
    /// Number of holders made so far (in sight and in the bin).
    [[nodiscard]] int CreatedViewCount() const { return static_cast<int>(holders_.size()); }
    /// The scroll view's content, parent of the item views.
    [[nodiscard]] RectTransform* Content() const;

protected:
    /// Builds the views for an item under Content() (ItemViewsHolder::Init does the building).
    virtual std::unique_ptr<ItemViewsHolder> CreateViewsHolder(int itemIndex) = 0;
    /// Fills a holder's views for holder.ItemIndex().
    virtual void UpdateViewsHolder(ItemViewsHolder& holder) = 0;
    /// Whether a binned holder may show another item; false makes a new holder.
    virtual bool IsRecyclable(ItemViewsHolder& candidate, int indexOfItemThatWillBecomeVisible, float heightOfItem);
    /// An item's height in content units.
    virtual float GetItemHeight(int index);

    /// The list's start-up: finds the scroll view and listens to it. Adapters overriding it call it first.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    [[nodiscard]] ScrollRect* Scroll() const;
    ItemViewsHolder* Acquire(int index);
    void Place(ItemViewsHolder& holder) const;
    void Release(ItemViewsHolder& holder);
    void DropDeadHolders();

    std::vector<std::unique_ptr<ItemViewsHolder>> holders_;
    std::vector<ItemViewsHolder*> visible_;
    std::vector<ItemViewsHolder*> bin_;
    std::vector<ItemViewsHolder*> scratch_;
    std::vector<float> heights_;
    std::vector<float> tops_;
    Ref<ScrollRect> listened_;
    ListenerId listener_ = 0;
    bool refreshing_ = false;
};

}  // namespace engine
