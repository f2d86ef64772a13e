/*
 * Fills the level tab by returning old buttons to the pool, spawning one per level, placing each
 * by its index and then sizing the pool's rect to hold the rows. PlaceItem and FitPoolHeight work
 * from the same columns, cellSize, spacing and padding, so their formulas must change together.
 */
#include "game/normal/TabNormalMode.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelConfig.h"
#include "game/normal/ChooseNormalLvlItem.h"
#include "game/util/ObjectPool.h"

namespace game {

void TabNormalMode::InitContent() {
    ObjectPool* pool = poolItems.Get();
    const int count = levelConfig != nullptr ? levelConfig->NLevels() : 0;
    if (pool != nullptr && pool->prefab != nullptr) {
        pool->DespawnAll();
        // The pool hands out its free buttons in creation order, so button k shows level k every time.
        for (int lvlId = 1; lvlId <= count; ++lvlId) {
            engine::GameObject& obj = pool->Spawn();
            PlaceItem(obj, lvlId - 1);
            if (auto* item = obj.GetComponent<ChooseNormalLvlItem>()) item->SetData(lvlId);
        }
        FitPoolHeight(count);
    }
    if (engine::Text* total = txtTotalStars.Get()) {
        total->text = FormatLabel("Total: <color=yellow>{0}</color>", std::to_string(TotalNormalStars()));
    }
}

void TabNormalMode::PlaceItem(engine::GameObject& item, int index) const {
    auto* rt = item.GetComponent<engine::RectTransform>();
    if (rt == nullptr) return;
    const int cols = std::max(1, columns);
    const int col = index % cols, row = index / cols;
    // Anchored to the pool's top centre, so the offsets below still hold when FitPoolHeight
    // changes the height afterwards.
    rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = cellSize;
    // Rows are centred across the pool's width and run down from its top.
    const float rowWidth = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
    // With the defaults a row is 4 * 180 + 3 * 36 = 828 wide, so column 0 sits at -414 + 90 = -324
    // and column 3 at 324.
    const float x = -rowWidth / 2.0f + cellSize.x / 2.0f + static_cast<float>(col) * (cellSize.x + spacing.x);
    const float y = -padding - cellSize.y / 2.0f - static_cast<float>(row) * (cellSize.y + spacing.y);
    rt->anchoredPosition = {x, y};
}

void TabNormalMode::FitPoolHeight(int count) const {
    auto* rt = poolItems->gameObject().GetComponent<engine::RectTransform>();
    if (rt == nullptr) return;
    const int cols = std::max(1, columns);
    // Rounds up so that a part-filled last row counts: 9 levels in 4 columns give 12 / 4 = 3 rows,
    // 612 high before padding.
    const int rows = (count + cols - 1) / cols;
    const float height =
        rows > 0 ? static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y : 0.0f;
    rt->SetSizeWithCurrentAnchors(engine::Axis::Vertical, height + 2.0f * padding);
}

}  // namespace game
