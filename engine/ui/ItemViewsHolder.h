#pragma once

#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class RectTransform;
class Template;
class Transform;

/// The views of one list item: a root object built from a template under the list's content
/// and the parts a derived holder picks out of it in CollectViews(). A recycling list moves a
/// holder from item to item as the list scrolls.
class ItemViewsHolder {
public:
    virtual ~ItemViewsHolder() = default;

    /// Builds the root from a template under `parent` (the list's content) and collects the views.
    void Init(const Template& tmpl, Transform& parent, int itemIndex);
    /// Adopts an already built root (it gets a RectTransform when it has none) and collects the views.
    void Init(GameObject& root, int itemIndex);
    /// The item this holder shows now.
    [[nodiscard]] int ItemIndex() const { return itemIndex_; }
    /// The root object, or null once destroyed.
    [[nodiscard]] GameObject* Root() const { return root_.Get(); }
    /// The root's rect, or null once destroyed.
    [[nodiscard]] RectTransform* RootRect() const { return rect_.Get(); }

protected:
    /// Finds the parts of the root (texts, images, buttons) and keeps them in the holder.
    virtual void CollectViews() {}

private:
    friend class RecyclingListView;

    Ref<GameObject> root_;
    Ref<RectTransform> rect_;
    int itemIndex_ = -1;
};

}  // namespace engine
