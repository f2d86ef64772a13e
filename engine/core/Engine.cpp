/*
 * Owns the tree of scene objects and drives it frame by frame. Objects enter through CreateObject
 * or Instantiate, which holds lifecycle hooks back until a template is fully built. Tick then runs
 * the frame in a fixed order: input and UI events, queued Starts, Updates, routines, tweens,
 * triggers and the end-of-frame work. Destroy and LoadScene only record a request, and
 * RunEndOfFrame carries it out, so raw object pointers stay usable during the earlier phases.
 * Flags on objects and components decide which hooks may run, and the update list has to be
 * refreshed whenever one of those flags changes.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/data/SettingsStore.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// ComputeViewport reads config_, so config_ has to be initialised before viewport_.
Engine::Engine(EngineConfig config) : config_(config), viewport_(ComputeViewport()) {
    current_ = this;
    tweens_ = std::make_unique<TweenManager>(*this);
    physics_ = std::make_unique<Physics2D>(*this);
    audio_ = std::make_unique<AudioSystem>(*this);
    render_ = std::make_unique<RenderSystem>(*this);
    ui_ = std::make_unique<UiSystem>(*this);
}

// Runs the destroy hooks over the whole tree while every object and subsystem still exists, and
// only then frees anything.
Engine::~Engine() {
    current_ = this;  // hooks that run during teardown still find their engine
    inFrame_ = true;
    // A copy of the root pointers, because a hook may create a root and so reallocate roots_
    // during the walk.
    std::vector<GameObject*> all;
    for (auto& root : roots_) all.push_back(root.get());
    for (GameObject* root : all) CallDestroyHooks(*root);
    routines_.DestroyAll();
    tweens_->KillAll();
    // Objects go before the subsystems: component destructors still reach into the engine, as when
    // an AudioSource gives its channel back to the AudioSystem.
    roots_.clear();
    tweens_.reset();
    ui_.reset();
    render_.reset();
    audio_.reset();
    physics_.reset();
    if (current_ == this) current_ = nullptr;
}

// ---------------------------------------------------------------- objects

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& obj = *owned;
    obj.siblingOrder_ = ++nextSiblingOrder_;
    if (parent) {
        GameObject& p = parent->gameObject();
        obj.parent_ = &p;
        obj.activeInHierarchy_ = p.activeInHierarchy_;
        // A child made under an object being built counts as being built too, so its hooks wait
        // for the same FinishConstruction.
        obj.constructing_ = p.constructing_;
        p.children_.push_back(std::move(owned));
        p.TouchStructure();
    } else {
        roots_.push_back(std::move(owned));
    }
    return obj;
}

// Builds the template with constructing_ set, so enabling a component meanwhile runs no hooks. An
// Instantiate nested inside another build inherits the flag from its parent, sees outermost as
// false and leaves activation to the outer call, which covers the whole tree.
GameObject& Engine::Instantiate(const Template& tmpl, Transform* parent) {
    GameObject& root = CreateObject(tmpl.Name(), parent);
    const bool outermost = !root.constructing_;
    root.constructing_ = true;
    root.sourceTemplate_ = &tmpl;
    tmpl.Build(root);
    if (outermost) FinishConstruction(root);
    return root;
}

GameObject& Engine::Instantiate(const Template& tmpl, Vector3 worldPosition, float worldRotation, Transform* parent) {
    GameObject& root = CreateObject(tmpl.Name(), parent);
    const bool outermost = !root.constructing_;
    root.constructing_ = true;
    root.sourceTemplate_ = &tmpl;
    tmpl.Build(root);
    // Placed before FinishConstruction, so Awake and OnEnable already see the final position and
    // rotation.
    root.transform().SetPosition(worldPosition);
    root.transform().SetRotation(worldRotation);
    if (outermost) FinishConstruction(root);
    return root;
}

// Settles the flags of the whole tree first and calls hooks second, so no hook meets a
// half-activated tree. The flat list keeps the walk steady when a hook adds or moves children.
void Engine::FinishConstruction(GameObject& root) {
    std::vector<GameObject*>& tree = ScratchList();
    ActivateTree(root, tree);
    for (size_t i = 0; i < tree.size(); ++i) {
        GameObject* obj = tree[i];
        RefreshUpdateListing(*obj);  // only an object moved in from outside can have started components
        // Checked again for each object, since a hook of an earlier one may have deactivated or
        // destroyed it.
        if (obj->activeInHierarchy_ && !obj->destroyPending_) OnBecameActive(*obj);
    }
    ReleaseScratchList();
}

// Visits parents before children, because a child's state is derived from its parent's: under a
// root with activeSelf_ false, a child with activeSelf_ true still ends up inactive.
void Engine::ActivateTree(GameObject& obj, std::vector<GameObject*>& list) {
    obj.constructing_ = false;
    obj.activeInHierarchy_ = obj.activeSelf_ && (obj.parent_ ? obj.parent_->activeInHierarchy_ : true);
    list.push_back(&obj);
    for (auto& child : obj.children_) ActivateTree(*child, list);
}

void Engine::OnBecameActive(GameObject& obj) {
    // The count is fixed here, so components that a hook adds are not visited by this loop.
    const size_t count = obj.components_.size();
    for (size_t i = 0; i < count && i < obj.components_.size(); ++i) {
        if (!obj.activeInHierarchy_) break;
        Component& c = *obj.components_[i];
        if (!c.awoken_) {
            // Set before the call, so a hook that toggles activity cannot make Awake run twice.
            c.awoken_ = true;
            c.Awake();
        }
        if (c.enabled_ && !c.enabledCalled_ && obj.activeInHierarchy_) EnableComponent(c);
    }
}

void Engine::OnBecameInactive(GameObject& obj) {
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component& c = *obj.components_[i];
        // Routines stop for disabled components too, since disabling a component alone does not
        // stop them.
        StopRoutinesOf(c);
        if (c.enabledCalled_) DisableComponent(c);
    }
}

void Engine::EnableComponent(Component& c) {
    c.enabledCalled_ = true;
    c.OnEnable();
    // Queued even if OnEnable has just disabled the component again; RunStartPhase checks the
    // state before calling Start.
    QueueStart(c);
}

void Engine::DisableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisable();
}

void Engine::QueueStart(Component& c) {
    // Switching a component off and on before its Start leaves a single queue entry, and one that
    // has started is never queued again.
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
}

void Engine::Destroy(GameObject& obj) {
    if (obj.destroyPending_) return;
    obj.destroyPending_ = true;
    // Takes its components off the update list at once, although the object lives until the end of
    // the frame.
    RefreshUpdateListing(obj);
    destroyQueue_.emplace_back(&obj);
}

void Engine::Destroy(GameObject& obj, float delaySeconds) {
    if (delaySeconds <= 0.0f) {
        Destroy(obj);
        return;
    }
    timedDestroys_.push_back({Ref<GameObject>(&obj), delaySeconds});
}

void Engine::MarkPersistent(GameObject& obj) {
    GameObject* root = &obj;
    while (root->parent_) root = root->parent_;
    // Only the root is marked, because LoadSceneNow looks at roots alone and their children share
    // their fate.
    root->persistent_ = true;
}

// Hands ownership to the caller, who frees the object by dropping the result. The object must be
// in its parent's list or in roots_, as the search result is used unchecked.
std::unique_ptr<GameObject> Engine::DetachFromParent(GameObject& obj) {
    auto& list = obj.parent_ ? obj.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &obj; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    if (obj.parent_ != nullptr) obj.parent_->TouchStructure();
    obj.parent_ = nullptr;
    return owned;
}

// Lends out one list per nesting level, since a hook run by FinishConstruction may instantiate
// again. Each call needs a matching ReleaseScratchList, in reverse order.
std::vector<GameObject*>& Engine::ScratchList() {
    if (scratchDepth_ == scratch_.size()) scratch_.emplace_back();
    std::vector<GameObject*>& list = scratch_[scratchDepth_++];
    list.clear();
    return list;
}

void Engine::ReleaseScratchList() {
    --scratchDepth_;
}

// ---------------------------------------------------------------- destruction

void Engine::CallDestroyHooks(GameObject& obj) {
    // Read before any hook runs; an object still under construction gets no OnDisable.
    const bool wasActive = obj.activeInHierarchy_ && !obj.constructing_;
    obj.destroyPending_ = true;
    RefreshUpdateListing(obj);
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component& c = *obj.components_[i];
        StopRoutinesOf(c);
        if (wasActive && c.enabledCalled_) DisableComponent(c);
    }
    // A second pass, so every OnDisable of the object comes before its first OnDestroy. Children
    // follow after their parent.
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component& c = *obj.components_[i];
        if (c.awoken_) c.OnDestroy();
    }
    for (size_t i = 0; i < obj.children_.size(); ++i) CallDestroyHooks(*obj.children_[i]);
}

void Engine::DestroyNow(GameObject& obj) {
    // Turns null if the hooks led to the object being freed, which prevents a second detach.
    Ref<GameObject> guard(&obj);
    CallDestroyHooks(obj);
    if (GameObject* alive = guard.Get()) {
        std::unique_ptr<GameObject> owned = DetachFromParent(*alive);
        owned.reset();
    }
}

void Engine::RunEndOfFrame() {
    for (size_t i = 0; i < timedDestroys_.size(); ++i) {
        TimedDestroy& t = timedDestroys_[i];
        // Counts scaled time, so a time scale of 0 holds the delay. With 0.05 s left and frames of
        // 0.02 s it goes 0.03, 0.01, -0.01 and expires at the third frame end.
        t.remaining -= deltaTime_;
        if (t.remaining <= 0.0f) {
            if (GameObject* o = t.target.Get()) Destroy(*o);
            t.target.Reset();
        }
    }
    std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return !t.target; });

    // Indexed with a live size, so objects that destroy hooks queue are freed in this same pass. A
    // child already freed with its parent yields null and is skipped.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (GameObject* o = destroyQueue_[i].Get()) DestroyNow(*o);
    }
    destroyQueue_.clear();

    if (pendingScene_ >= 0) {
        const int id = pendingScene_;
        // Cleared before loading, so a LoadScene call made by the builder survives as a request
        // for the next frame end.
        pendingScene_ = -1;
        LoadSceneNow(id);
    }
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(int id, std::function<void(Engine&)> builder) {
    scenes_[id] = std::move(builder);
}

void Engine::LoadScene(int id) {
    // The last request in a frame wins, and a negative id means no request.
    pendingScene_ = id;
}

void Engine::LoadSceneNow(int id) {
    // Collected first because DestroyNow erases from roots_.
    std::vector<Ref<GameObject>> doomed;
    for (auto& root : roots_) {
        if (!root->persistent_) doomed.emplace_back(root.get());
    }
    for (auto& ref : doomed) {
        if (GameObject* o = ref.Get()) DestroyNow(*o);
    }
    // Empties what the teardown hooks queued, persistent objects included, before the builder
    // makes the new scene.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (GameObject* o = destroyQueue_[i].Get()) DestroyNow(*o);
    }
    destroyQueue_.clear();
    activeScene_ = id;
    auto it = scenes_.find(id);
    if (it != scenes_.end()) it->second(*this);
}

// ---------------------------------------------------------------- frame

void Engine::SetScreenSize(int width, int height) {
    config_.screenWidth = width;
    config_.screenHeight = height;
    viewport_ = ComputeViewport();
}

void Engine::SetMaxViewportAspect(float aspect) {
    config_.maxViewportAspect = aspect;
    viewport_ = ComputeViewport();
}

Rect Engine::ComputeViewport() const {
    const auto w = static_cast<float>(std::max(config_.screenWidth, 0));
    const auto h = static_cast<float>(std::max(config_.screenHeight, 0));
    const float limit = config_.maxViewportAspect;
    // A limit that is zero, negative or NaN means no limit, and a screen narrow enough is used
    // whole.
    if (!(limit > 0.0f) || w <= h * limit) return {0.0f, 0.0f, w, h};
    // Whole pixels, so the column's edges and everything fitted to them land on pixel boundaries.
    const float width = std::max(1.0f, std::round(h * limit));
    // For 1920x1080 and a limit of 0.5625, the width 607.5 rounds to 608 and the column starts at
    // 656.
    return {std::floor((w - width) * 0.5f), 0.0f, width, h};
}

void Engine::Tick(float realDelta) {
    current_ = this;
    inFrame_ = true;
    ++frameCount_;
    // A long stall counts as maxDelta at most, and a negative delta as 0. realTime_ sums these
    // clamped steps, so it can fall behind the wall clock, but it ignores the time scale.
    unscaledDeltaTime_ = std::clamp(realDelta, 0.0f, config_.maxDelta);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    realTime_ += unscaledDeltaTime_;

    input_.BeginFrame();
    if (input_.QuitRequested()) quitRequested_ = true;
    ui_->DispatchEvents();
    RunStartPhase();
    RunUpdatePhase();
    routines_.Run(frameCount_, deltaTime_, unscaledDeltaTime_);
    tweens_->Update(deltaTime_, unscaledDeltaTime_);
    physics_->RunTriggerPass();
    RunEndOfFrame();
    RetryUnsavedSettings();
    inFrame_ = false;
}

void Engine::RetryUnsavedSettings() {
    // Writes that failed (full disk, locked file) stay in the store; they are tried again now and then even when
    // the game writes nothing new, so the player's progress reaches the device as soon as it can.
    if (settings_ == nullptr || !settings_->HasUnsaved()) {
        // Moves the deadline along while nothing is unsaved, so the first retry comes a full
        // interval after a failure.
        nextSettingsRetry_ = realTime_ + config_.settingsRetrySeconds;
        return;
    }
    if (realTime_ < nextSettingsRetry_) return;
    nextSettingsRetry_ = realTime_ + config_.settingsRetrySeconds;
    settings_->RetryUnsaved();
}

void Engine::RunStartPhase() {
    // Components enabled by a Start go into the other list and start next frame.
    std::swap(startQueue_, startBatch_);
    for (size_t i = 0; i < startBatch_.size(); ++i) {
        Component* c = startBatch_[i].Get();
        if (!c) continue;
        // Cleared even when Start is skipped below, so the next enable can queue the component
        // again.
        c->startQueued_ = false;
        if (c->started_ || !c->enabledCalled_ || !c->IsActiveAndEnabled()) continue;
        c->started_ = true;
        // Follows started_, which ShouldUpdate requires, and precedes Start, so a Start that
        // disables its component takes it off the list again.
        RefreshUpdateListing(*c);
        c->Start();
    }
    startBatch_.clear();
}

bool Engine::ShouldUpdate(const Component& c) {
    if (!c.enabled_ || !c.started_ || (c.class_ != nullptr && c.class_->UpdateIsEmpty())) return false;
    const GameObject& owner = *c.owner_;
    if (!owner.activeInHierarchy_ || owner.destroyPending_) return false;
    // An object under construction, or moved under one, waits until the template is done.
    for (const GameObject* o = &owner; o != nullptr; o = o->parent_) {
        if (o->constructing_) return false;
    }
    return true;
}

void Engine::RefreshUpdateListing(Component& c) {
    if (ShouldUpdate(c)) {
        updates_.Add(c);
    } else {
        updates_.Remove(c);
    }
}

void Engine::RefreshUpdateListing(GameObject& obj) {
    for (auto& c : obj.components_) RefreshUpdateListing(*c);
}

void Engine::RefreshUpdateListingTree(GameObject& obj) {
    RefreshUpdateListing(obj);
    for (auto& child : obj.children_) RefreshUpdateListingTree(*child);
}

void Engine::UnlistTree(GameObject& obj) {
    for (auto& c : obj.components_) updates_.Remove(*c);
    for (auto& child : obj.children_) UnlistTree(*child);
}

void Engine::RunUpdatePhase() {
    // What changes during the phase shows from the next frame on, as a walk of the tree made now would.
    const std::vector<Component*>& listed = updates_.Items();
    updateSnapshot_.assign(listed.begin(), listed.end());
    // Objects are only freed at the end of the frame, so these pointers stay valid here.
    for (Component* c : updateSnapshot_) {
        // An earlier Update in this phase may have disabled or destroyed a component that is still
        // in the snapshot.
        if (!c->enabledCalled_ || c->owner_->destroyPending_ || !c->IsActiveAndEnabled()) continue;
        c->Update();  // the base Update takes its component off the list itself
    }
}

void Engine::Render(IRenderer& renderer) {
    render_->Render(renderer);
}

// ---------------------------------------------------------------- routines

RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
    // Only the object's state counts here: a disabled component on an active object may still
    // start routines.
    if (!owner.owner_->ActiveInHierarchy() || owner.owner_->destroyPending_) {
        return 0;  // an inactive object cannot run routines; the routine is freed unstarted
    }
    return routines_.Start(owner, std::move(routine));
}

void Engine::StopRoutine(RoutineId id) {
    routines_.Stop(id);
}

void Engine::StopRoutinesOf(const Component& owner) {
    routines_.StopOf(owner);
}

size_t Engine::RoutineCount() const {
    return routines_.Count();
}

}  // namespace engine
