#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Marks its object to survive scene loads (the long-lived services sit on such objects).
class DontDestroyOnLoadObj : public engine::Component {
private:
    void Awake() override { engine().MarkPersistent(gameObject()); }
};

}  // namespace game
