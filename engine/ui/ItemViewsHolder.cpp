/*
 * Binds a holder to its root object, rect and item index, whether the root is instantiated from a
 * template or handed in.
 */
#include "engine/ui/ItemViewsHolder.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ItemViewsHolder::Init(const Template& tmpl, Transform& parent, int itemIndex) {
    Init(parent.gameObject().engine().Instantiate(tmpl, &parent), itemIndex);
}

void ItemViewsHolder::Init(GameObject& root, int itemIndex) {
    root_ = Ref<GameObject>(&root);
    RectTransform* rt = root.GetComponent<RectTransform>();
    if (!rt) rt = &root.AddComponent<RectTransform>();
    rect_ = Ref<RectTransform>(rt);
    itemIndex_ = itemIndex;
    // Runs last so an override can already use Root(), RootRect() and ItemIndex().
    CollectViews();
}

}  // namespace engine
