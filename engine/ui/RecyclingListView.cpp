/*
 * Shows a long list with only as many item views as the viewport needs. ResetItems measures the
 * items into heights_ and tops_, and Refresh, run on scrolling and on every update, finds the
 * range in view and matches visible_ to it. Holders that leave the range go to bin_, from which
 * Acquire takes them for other items before it creates new ones. holders_ owns every holder, while
 * visible_ and bin_ only point into it. Nothing is shown until ResetItems has been given a count.
 */
#include "engine/ui/RecyclingListView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

bool RecyclingListView::IsRecyclable(ItemViewsHolder&, int, float) {
    return true;
}

float RecyclingListView::GetItemHeight(int) {
    return defaultItemHeight;
}

ScrollRect* RecyclingListView::Scroll() const {
    if (ScrollRect* s = scrollRect.Get()) return s;
    return GetComponent<ScrollRect>();
}

RectTransform* RecyclingListView::Content() const {
    const ScrollRect* s = Scroll();
    return s ? s->content.Get() : nullptr;
}

void RecyclingListView::Start() {
    ScrollRect* s = Scroll();
    if (!s || listened_.Get() == s) return;
    // Remembers which scroll rect was subscribed to, so OnDestroy removes the listener from that
    // one even if scrollRect has been reassigned.
    listened_ = Ref<ScrollRect>(s);
    listener_ = s->onValueChanged.AddListener([this](Vector2) { Refresh(); });
}

void RecyclingListView::OnDestroy() {
    if (ScrollRect* s = listened_.Get()) s->onValueChanged.RemoveListener(listener_);
    listened_.Reset();
}

// Also catches changes that raise no scroll event, such as a resized viewport or views destroyed
// from outside.
void RecyclingListView::Update() {
    Refresh();
}

void RecyclingListView::ResetItems(int count, bool keepVelocity) {
    count = std::max(0, count);
    heights_.resize(static_cast<size_t>(count));
    tops_.resize(static_cast<size_t>(count));
    float y = padding.top;
    for (int i = 0; i < count; ++i) {
        // Negative heights count as zero, so an item's bottom is never above its top.
        const float h = std::max(0.0f, GetItemHeight(i));
        heights_[static_cast<size_t>(i)] = h;
        tops_[static_cast<size_t>(i)] = y;
        // Spacing goes between items only. With top padding 10, spacing 5 and three items of
        // height 50, the tops are 10, 65 and 120 and y ends at 170.
        y += h + (i + 1 < count ? spacing : 0.0f);
    }
    // Every holder is released, even where its index survives, so that Refresh binds each shown
    // item afresh through Acquire.
    for (ItemViewsHolder* h : visible_) Release(*h);
    visible_.clear();
    ScrollRect* s = Scroll();
    if (RectTransform* c = Content()) {
        // Items hang from the content's top edge, which spans the viewport's width.
        c->anchorMin = {0.0f, 1.0f};
        c->anchorMax = {1.0f, 1.0f};
        c->pivot = {0.5f, 1.0f};
        c->sizeDelta = {0.0f, y + padding.bottom};
    }
    if (s && !keepVelocity) s->ClampToBounds();
    Refresh();
}

void RecyclingListView::Place(ItemViewsHolder& holder) const {
    RectTransform* rt = holder.RootRect();
    if (!rt) return;
    const auto i = static_cast<size_t>(holder.itemIndex_);
    rt->anchorMin = {0.0f, 1.0f};
    rt->anchorMax = {1.0f, 1.0f};
    rt->pivot = {0.5f, 1.0f};
    // With padding 20 left and 10 right in a 300 wide content, the width is 270 and the centre
    // shifts by 5, so the item runs from 20 to 290.
    rt->anchoredPosition = {(padding.left - padding.right) * 0.5f, -tops_[i]};
    rt->sizeDelta = {-(padding.left + padding.right), heights_[i]};
}

// Hides the views but keeps them for reuse. The caller must take the holder out of visible_
// itself, or it would be listed as both shown and free.
void RecyclingListView::Release(ItemViewsHolder& holder) {
    if (GameObject* root = holder.Root()) root->SetActive(false);
    bin_.push_back(&holder);
}

void RecyclingListView::DropDeadHolders() {
    // Views destroyed from outside (a cleared content) are forgotten rather than reused.
    const auto dead = [](const ItemViewsHolder* h) { return h->Root() == nullptr; };
    if (std::none_of(holders_.begin(), holders_.end(), [&](const auto& h) { return dead(h.get()); })) return;
    // The plain pointers go first: erasing from holders_ frees the holders, and the test reads
    // through these pointers.
    std::erase_if(visible_, dead);
    std::erase_if(bin_, dead);
    std::erase_if(holders_, [&](const auto& h) { return dead(h.get()); });
}

ItemViewsHolder* RecyclingListView::Acquire(int index) {
    const float height = heights_[static_cast<size_t>(index)];
    ItemViewsHolder* holder = nullptr;
    // Searches from the most recently released holder backwards; the countdown form also copes
    // with an empty bin.
    for (size_t j = bin_.size(); j-- > 0;) {
        if (IsRecyclable(*bin_[j], index, height)) {
            holder = bin_[j];
            bin_.erase(bin_.begin() + static_cast<std::ptrdiff_t>(j));
            break;
        }
    }
    if (!holder) {
        std::unique_ptr<ItemViewsHolder> made = CreateViewsHolder(index);
        // An item without views is left out of the visible run, and a later Refresh asks for it
        // again.
        if (!made || !made->Root()) return nullptr;
        holder = made.get();
        holders_.push_back(std::move(made));
    }
    // The index must be set before Place, which looks up the item's top and height by it.
    holder->itemIndex_ = index;
    Place(*holder);
    if (GameObject* root = holder->Root(); root && !root->ActiveSelf()) root->SetActive(true);
    UpdateViewsHolder(*holder);
    return holder;
}

void RecyclingListView::Refresh() {
    if (refreshing_) return;  // building a view may move things and call back in
    refreshing_ = true;
    DropDeadHolders();
    const ScrollRect* s = Scroll();
    // An empty range to start with: without a scroll rect, content or items, everything visible is
    // released below.
    int first = 0, last = -1;
    if (s && Content() && !heights_.empty()) {
        const float top = s->ContentTopAboveView();
        const float bottom = top + s->ViewportHeight();
        const auto n = static_cast<int>(heights_.size());
        // Items are stacked downwards, so both their tops and their bottoms only grow with the index.
        int lo = 0, hi = n;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            const auto m = static_cast<size_t>(mid);
            // Finds the first item whose bottom is below the view's top. With tops 10, 65 and 120,
            // heights of 50 and a view from 60 to 120, item 0 ends exactly at 60 and is skipped,
            // so first is 1.
            if (tops_[m] + heights_[m] <= top) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        first = lo;
        lo = first;
        hi = n;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            // Finds the first item starting at or below the view's bottom; the one before it is
            // last. In the same example item 2 starts at 120, so last is 1.
            if (tops_[static_cast<size_t>(mid)] < bottom) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        last = lo - 1;
    }
    // Releasing comes before filling in, so views leaving at one edge can serve items entering at
    // the other in the same pass.
    for (ItemViewsHolder* h : visible_) {
        if (h->itemIndex_ < first || h->itemIndex_ > last) Release(*h);
    }
    std::erase_if(visible_, [&](const ItemViewsHolder* h) { return h->itemIndex_ < first || h->itemIndex_ > last; });
    // What is left is one run of consecutive items; fill in around it.
    scratch_.clear();
    // visible_ is in index order, so one cursor is enough to merge the kept holders with the new
    // ones.
    size_t kept = 0;
    for (int i = first; i <= last; ++i) {
        if (kept < visible_.size() && visible_[kept]->itemIndex_ == i) {
            scratch_.push_back(visible_[kept++]);
        } else if (ItemViewsHolder* h = Acquire(i)) {
            scratch_.push_back(h);
        }
    }
    std::swap(visible_, scratch_);
    refreshing_ = false;
}

void RecyclingListView::ScrollToItem(int index) {
    ScrollRect* s = Scroll();
    RectTransform* c = Content();
    if (!s || !c || heights_.empty()) return;
    index = std::clamp(index, 0, ItemCount() - 1);
    const float range = std::max(0.0f, c->Height() - s->ViewportHeight());
    // Items near the end cannot reach the top of the view: with content 175 high and a viewport of
    // 100, a top of 120 is cut to 75.
    const float wanted = std::clamp(tops_[static_cast<size_t>(index)], 0.0f, range);
    s->StopMovement();
    // Moves the content by the difference between the wanted and current scroll offsets, then
    // refreshes at once so the new items do not wait for the next update.
    s->SetContentAnchoredY(c->anchoredPosition.y + (wanted - s->ContentTopAboveView()));
    Refresh();
}

}  // namespace engine
