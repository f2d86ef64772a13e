#include "game/endless/EndlessBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "game/endless/PopupPlayFailEndlessResult.h"
#include "game/endless/PopupPlayFailEndlessRevive.h"
#include "game/flow/GameModeController.h"
#include "game/gameplay/BlockFall.h"
#include "game/gameplay/UserInput.h"
#include "game/ui/PopupManager.h"
#include "game/util/Tags.h"

namespace game {

namespace {

// World units unless said otherwise.
constexpr float kSteerTolerance = 0.08f;   // close enough to a platform's middle
constexpr float kRiseMargin = 0.45f;       // rising: a platform must lie this far below the apex to be landed on
constexpr float kFallMargin = 0.1f;        // falling: this far below the body
constexpr float kHazardClearance = 0.95f;  // a hazard this close in x to a platform makes landing there a risk
constexpr float kHazardBelow = 0.2f;       // a hazard this little below a platform still counts as above it
constexpr float kHazardAboveApex = 0.5f;   // a hazard this little above the apex can still touch the body
constexpr float kRiskPenalty = 50.0f;      // a risky platform is chosen only when no other is in reach

/// Appends the active objects tagged as hazards or platforms in a block's tree, parents first.
void CollectParts(const engine::GameObject& obj, std::vector<const engine::GameObject*>& hazards,
                  std::vector<const engine::GameObject*>& platforms) {
    if (!obj.ActiveInHierarchy()) return;
    if (obj.CompareTag(tags::kDestroyBlock)) hazards.push_back(&obj);
    if (obj.CompareTag(tags::kBounce)) platforms.push_back(&obj);
    for (const auto& child : obj.Children()) CollectParts(*child, hazards, platforms);
}

/// Appends the world positions of `objects`.
void AppendPositions(const std::vector<const engine::GameObject*>& objects, std::vector<engine::Vector2>& out) {
    for (const engine::GameObject* obj : objects) out.push_back(obj->transform().Position().XY());
}

}  // namespace

EndlessModeController* EndlessBot::FindController() {
    const GameModeController* host = GameModeController::Instance.Get();
    return host ? dynamic_cast<EndlessModeController*>(host->CurrentModeController()) : nullptr;
}

EndlessModeController* EndlessBot::CurrentController() {
    const GameModeController* host = GameModeController::Instance.Get();
    IGameMode* mode = host ? host->CurrentModeController() : nullptr;
    if (EndlessModeController* last = found_.Get(); last != nullptr && static_cast<IGameMode*>(last) == mode) {
        return last;
    }
    EndlessModeController* controller = mode ? dynamic_cast<EndlessModeController*>(mode) : nullptr;
    found_ = controller;
    return controller;
}

void EndlessBot::Step() {
    ++stats_.frames;
    BindButtons();
    if (closeFullScreenAds) closeFullScreenAds();
    AnswerPopups();
    EndlessModeController* controller = CurrentController();
    MyPlayer* body = controller ? controller->Player() : nullptr;
    if (controller == nullptr || body == nullptr) return;
    Observe(*controller, *body);
    steering_.SetBody(body);
    steering_.SteerTowards(ChooseTargetX(*controller, *body));
}

void EndlessBot::BindButtons() {
    const UserInput* input = UserInput::Instance.Get();
    UserInputButton* left = input ? input->btnLeft.Get() : nullptr;
    UserInputButton* right = input ? input->btnRight.Get() : nullptr;
    if (left == nullptr || right == nullptr || (left == left_.Get() && right == right_.Get())) return;
    left_ = left;
    right_ = right;
    steering_.SetButtons(*left, *right);
    steering_.SetTolerance(kSteerTolerance);
}

void EndlessBot::AnswerPopups() {
    const PopupManager* manager = PopupManager::Instance.Get();
    if (manager == nullptr) return;
    const std::vector<PopupBase*> open = manager->ActivePopups();
    if (PopupBase* answered = answered_.Get();
        answered && std::find(open.begin(), open.end(), answered) == open.end()) {
        answered_.Reset();  // it has closed; a later showing is answered again
    }
    if (open.empty() || open.back() == answered_.Get()) return;
    PopupBase* top = open.back();
    if (auto* revive = dynamic_cast<PopupPlayFailEndlessRevive*>(top)) {
        answered_ = top;
        revive->OnBtnClick_cancel();
    } else if (auto* result = dynamic_cast<PopupPlayFailEndlessResult*>(top)) {
        answered_ = top;
        result->OnBtnClick_replay();
    }
}

int EndlessBot::LayerAt(const EndlessModeController& controller, engine::Vector3 point) {
    int layer = -1;
    float best = 1.0e9f;
    for (const EndlessModeController::CourseBlock& entry : controller.ListBlocks()) {
        const engine::GameObject* block = entry.block.Get();
        if (entry.isObstacle || block == nullptr) continue;
        const float d = std::fabs(block->transform().Position().y - point.y);
        if (d < best) {
            best = d;
            layer = entry.layer;
        }
    }
    return layer;
}

void EndlessBot::Observe(EndlessModeController& controller, const MyPlayer& body) {
    const int dist = controller.PlayerDist();
    // The best height only rises within a run, and a new run starts again from scratch.
    if (&controller != controller_.Get() || dist < lastDist_ || controller.NumSpawnedLayers() < lastLayers_) {
        controller_ = &controller;
        ++stats_.runs;
        lastLayer_ = -1;
        lastVVel_ = body.VVel();
        steering_.StartTrace();  // keeps the recorded presses to one run
    }
    lastDist_ = dist;
    lastLayers_ = controller.NumSpawnedLayers();
    if (dist != INT_MIN) stats_.bestDistance = std::max(stats_.bestDistance, dist);
    // A bounce sets the vertical speed to exactly the bounce speed.
    const float v = body.VVel();
    if (body.gameObject().ActiveInHierarchy() && v == body.vBounceVel && lastVVel_ != body.vBounceVel) {
        ++stats_.bounces;
        lastLayer_ = LayerAt(controller, body.LastContactPoint());
    }
    lastVVel_ = v;
}

float EndlessBot::ChooseTargetX(const EndlessModeController& controller, const MyPlayer& body) {
    const engine::Vector3 p = body.transform().Position();
    const engine::GameObject* next = nullptr;
    const engine::GameObject* current = nullptr;
    int nextLayer = INT_MAX;
    hazards_.clear();
    size_t slot = 0;
    size_t nextSlot = 0;
    size_t currentSlot = 0;
    for (const EndlessModeController::CourseBlock& entry : controller.ListBlocks()) {
        const engine::GameObject* block = entry.block.Get();
        if (block == nullptr) continue;
        const size_t here = slot++;
        if (block->ActiveInHierarchy()) AppendPositions(PartsOf(*block, here).hazards, hazards_);
        if (entry.isObstacle) continue;
        if (entry.layer == lastLayer_) {
            current = block;
            currentSlot = here;
        }
        // A platform that has fallen away is no way up; the layer after it may still be.
        const BlockFall* fall = entry.fall.Get();
        if (entry.layer > lastLayer_ && entry.layer < nextLayer && !(fall && fall->IsFalling())) {
            nextLayer = entry.layer;
            next = block;
            nextSlot = here;
        }
    }
    const float v = body.VVel();
    const float apex = p.y + (v > 0.0f && body.vAcc > 0.0f ? v * v / (2.0f * body.vAcc) : 0.0f);
    const engine::GameObject* target = next;
    // Fallen past the next layer: the only hope is the platform it came from.
    size_t targetSlot = nextSlot;
    if (target == nullptr || (v < 0.0f && apex < target->transform().Position().y)) {
        target = current;
        targetSlot = currentSlot;
    }
    if (target == nullptr) return p.x;

    platforms_.clear();
    if (target->ActiveInHierarchy()) AppendPositions(PartsOf(*target, targetSlot).platforms, platforms_);
    const float reachY = v > 0.0f ? apex - kRiseMargin : p.y - kFallMargin;
    float bestX = target->transform().Position().x;
    float bestScore = 1.0e9f;
    for (const engine::Vector2 platform : platforms_) {
        if (platform.y >= reachY) continue;
        // Landing next to a hazard that stands above the platform means falling past it.
        const bool risky = std::any_of(hazards_.begin(), hazards_.end(), [&](engine::Vector2 h) {
            return std::fabs(h.x - platform.x) < kHazardClearance && h.y > platform.y - kHazardBelow &&
                   h.y < apex + kHazardAboveApex;
        });
        const float score = std::fabs(platform.x - p.x) + (risky ? kRiskPenalty : 0.0f);
        if (score < bestScore) {
            bestScore = score;
            bestX = platform.x;
        }
    }
    return bestX;
}

const EndlessBot::BlockParts& EndlessBot::RefreshParts(const engine::GameObject& block, size_t slot) {
    // parts_ follows the course's order; a block that moved (or came back from the pool) brings
    // what was found for it along to its slot, and the slot's old entry is kept further on.
    const engine::HandleId id = block.Handle();
    if (slot >= parts_.size()) parts_.resize(slot + 1);
    BlockParts& parts = parts_[slot];
    if (parts.block != id) {
        const auto found =
            std::find_if(parts_.begin(), parts_.end(), [&](const BlockParts& p) { return p.block == id; });
        if (found != parts_.end()) {
            std::swap(parts, *found);
        } else {
            if (engine::HandleRegistry::IsAlive(parts.block)) parts_.push_back(std::move(parts));
            BlockParts& fresh = parts_[slot];  // push_back may have moved the vector
            fresh = BlockParts{};
            fresh.block = id;
            fresh.version = block.StructureVersion() - 1;  // never walked yet
        }
    }
    BlockParts& entry = parts_[slot];
    if (entry.version != block.StructureVersion()) {
        entry.version = block.StructureVersion();
        entry.hazards.clear();
        entry.platforms.clear();
        CollectParts(block, entry.hazards, entry.platforms);
    }
    return entry;
}

}  // namespace game
