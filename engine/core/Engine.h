#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Template.h"
#include "engine/core/UpdateList.h"
#include "engine/input/Clipboard.h"
#include "engine/input/Input.h"

namespace engine {

class TweenManager;
class Physics2D;
class AudioSystem;
class RenderSystem;
class UiSystem;
class IRenderer;
class SettingsStore;

/// Start-up values of an engine.
struct EngineConfig {
    int screenWidth = 540;              ///< pixels
    int screenHeight = 960;             ///< pixels
    float fixedDelta = 1.0f / 60.0f;    ///< the tick length, seconds
    float maxDelta = 1.0f / 3.0f;       ///< a longer frame is cut to this
    double settingsRetrySeconds = 2.0;  ///< real seconds between retries of settings writes that failed
    float maxViewportAspect = 0.0f;     ///< widest width over height of the viewport; 0 for the whole screen
};

/// Owns the scene and runs the frame: clock, input, UI events, Start, Update, routines, tweens,
/// trigger contacts, deferred destroys and scene load, then a retry of settings writes that failed. Rendering is a
/// separate call so a window can run several ticks per displayed frame.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of the calling thread created last and still alive (the game's services reach it through this).
    [[nodiscard]] static Engine* Current() { return current_; }

    // --- objects ---
    /// Creates an empty active object, as a root or under a parent.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// Builds an instance of a template, keeping its local placement, then runs Awake/OnEnable.
    GameObject& Instantiate(const Template& tmpl, Transform* parent = nullptr);
    /// Builds an instance at a world position and rotation.
    GameObject& Instantiate(const Template& tmpl, Vector3 worldPosition, float worldRotation, Transform* parent);
    /// Marks an object (and its subtree) for destruction at the end of the frame.
    void Destroy(GameObject& obj);
    /// Destroys an object after a delay in game seconds.
    void Destroy(GameObject& obj, float delaySeconds);
    /// Keeps a root object (or the root above it) alive across scene loads.
    void MarkPersistent(GameObject& obj);
    /// Root objects in scene order.
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    /// Finds an object by a '/'-separated path of names from a root, or else the unique object
    /// whose own name and parents' names end with that path (a bare name anywhere, if unique).
    [[nodiscard]] GameObject* Find(std::string_view pathOrName) const;
    /// Every object with this tag (active ones only unless asked).
    [[nodiscard]] std::vector<GameObject*> FindWithTag(std::string_view tag, bool includeInactive = false) const;
    /// The first active component of type T in the scene (depth first), or null.
    template <class T>
    [[nodiscard]] T* FindComponent(bool includeInactive = false) const {
        for (const auto& root : roots_) {
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    // --- scenes ---
    /// Registers a scene builder under its number.
    void RegisterScene(int id, std::function<void(Engine&)> builder);
    /// Replaces every non-persistent object with scene `id` at the end of this frame.
    void LoadScene(int id);
    /// Loads a scene at once (start-up and tests; not from inside a frame).
    void LoadSceneNow(int id);
    /// The scene loaded last, -1 before any.
    [[nodiscard]] int ActiveScene() const { return activeScene_; }

    // --- frame ---
    /// Runs one frame of the fixed tick length.
    void Tick() { Tick(config_.fixedDelta); }
    /// Runs one frame of `realDelta` seconds.
    void Tick(float realDelta);
    /// Runs `frames` fixed ticks.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) Tick();
    }
    /// Draws the scene through a renderer.
    void Render(IRenderer& renderer);

    // --- time ---
    /// Game frame time in seconds (0 while the time scale is 0).
    [[nodiscard]] float DeltaTime() const { return deltaTime_; }
    /// Real frame time in seconds.
    [[nodiscard]] float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Game-time scale.
    [[nodiscard]] float TimeScale() const { return timeScale_; }
    /// Sets the game-time scale (0 pauses motion, waits and game-time tweens).
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    /// Frames run so far.
    [[nodiscard]] int64_t FrameCount() const { return frameCount_; }
    /// Real seconds since start.
    [[nodiscard]] double RealTime() const { return realTime_; }
    /// The fixed tick length.
    [[nodiscard]] float FixedDelta() const { return config_.fixedDelta; }

    // --- screen and services ---
    /// Screen width in pixels.
    [[nodiscard]] int ScreenWidth() const { return config_.screenWidth; }
    /// Screen height in pixels.
    [[nodiscard]] int ScreenHeight() const { return config_.screenHeight; }
    /// Resizes the screen.
    void SetScreenSize(int width, int height);
    /// The part of the screen that cameras and canvases are fitted to, pixels with the origin at the bottom
    /// left: the whole screen, or where it is wider than the limit a column of the limit's shape, centred.
    [[nodiscard]] Rect Viewport() const { return viewport_; }
    /// Sets the viewport's widest width over height (0 or less: the whole screen).
    void SetMaxViewportAspect(float aspect);
    /// Raw and per-frame input.
    [[nodiscard]] Input& input() { return input_; }
    /// Tweens and delayed calls.
    [[nodiscard]] TweenManager& tweens() { return *tweens_; }
    /// Colliders, trigger contacts and queries.
    [[nodiscard]] Physics2D& physics() { return *physics_; }
    /// Sound output.
    [[nodiscard]] AudioSystem& audio() { return *audio_; }
    /// Cameras, sprites and drawing.
    [[nodiscard]] RenderSystem& render() { return *render_; }
    /// UI event routing.
    [[nodiscard]] UiSystem& ui() { return *ui_; }
    /// The player's settings store, if one is attached.
    [[nodiscard]] SettingsStore* Settings() const { return settings_; }
    /// Attaches the settings store (not owned).
    void SetSettings(SettingsStore* store) { settings_ = store; }
    /// Opens a web address with the platform's handler, if one is attached; false when refused.
    bool OpenUrl(const std::string& url) const { return urlOpener_ ? urlOpener_(url) : false; }
    /// Attaches the web address handler.
    void SetUrlOpener(std::function<bool(const std::string&)> opener) { urlOpener_ = std::move(opener); }
    /// The clipboard: the platform's once attached, until then one in memory.
    [[nodiscard]] Clipboard& clipboard() { return clipboard_ != nullptr ? *clipboard_ : memoryClipboard_; }
    /// Attaches the platform's clipboard (not owned); null goes back to the one in memory.
    void SetClipboard(Clipboard* clipboard) { clipboard_ = clipboard; }
    /// Asks the program to end after this frame.
    void RequestQuit() { quitRequested_ = true; }
    /// Whether the program was asked to end.
    [[nodiscard]] bool QuitRequested() const { return quitRequested_; }

    // --- routines (used through Component) ---
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component& owner);
    /// Number of routines running now.
    [[nodiscard]] size_t RoutineCount() const;
    /// The components whose Update the next frame calls, in the order it calls them.
    [[nodiscard]] const std::vector<Component*>& UpdateOrder() const { return updates_.Items(); }

private:
    friend class GameObject;
    friend class Component;

    struct TimedDestroy {
        Ref<GameObject> target;
        float remaining;
    };

    void RunStartPhase();
    void RunUpdatePhase();
    [[nodiscard]] static bool ShouldUpdate(const Component& c);
    void RefreshUpdateListing(Component& c);
    void RefreshUpdateListing(GameObject& obj);
    void RefreshUpdateListingTree(GameObject& obj);
    void UnlistTree(GameObject& obj);
    void RunEndOfFrame();
    void RetryUnsavedSettings();
    void DestroyNow(GameObject& obj);
    void CallDestroyHooks(GameObject& obj);
    void FinishConstruction(GameObject& root);
    void ActivateTree(GameObject& obj, std::vector<GameObject*>& changed);
    void OnBecameActive(GameObject& obj);
    void OnBecameInactive(GameObject& obj);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void QueueStart(Component& c);
    std::vector<GameObject*>& ScratchList();
    void ReleaseScratchList();
    std::unique_ptr<GameObject> DetachFromParent(GameObject& obj);
    static bool EndsWithPath(const GameObject& obj, std::string_view path);

    // One per thread: a solver or a server thread runs a game of its own beside the main one.
    static inline constinit thread_local Engine* current_ = nullptr;

    /// The viewport from the screen's size and the aspect limit (kept in viewport_: read many times a frame).
    [[nodiscard]] Rect ComputeViewport() const;

    EngineConfig config_;
    Rect viewport_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::map<int, std::function<void(Engine&)>> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;

    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    int64_t frameCount_ = 0;
    double realTime_ = 0.0;
    bool inFrame_ = false;
    bool quitRequested_ = false;

    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> startBatch_;
    UpdateList updates_;
    std::vector<Component*> updateSnapshot_;  // this frame's update list, as it was when the phase began
    uint64_t nextSiblingOrder_ = 0;
    RoutineScheduler routines_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    // A deque: a nested call that adds a list must not move the lists outer calls still hold.
    std::deque<std::vector<GameObject*>> scratch_;
    size_t scratchDepth_ = 0;

    Input input_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<UiSystem> ui_;
    SettingsStore* settings_ = nullptr;
    double nextSettingsRetry_ = 0.0;  // real time of the next retry of unsaved settings
    std::function<bool(const std::string&)> urlOpener_;
    Clipboard* clipboard_ = nullptr;
    MemoryClipboard memoryClipboard_;
};

/// Shorthand for the current engine's frame time and friends, for game code.
struct Time {
    /// Game frame time in seconds.
    [[nodiscard]] static float DeltaTime() { return Engine::Current()->DeltaTime(); }
    /// Real frame time in seconds.
    [[nodiscard]] static float UnscaledDeltaTime() { return Engine::Current()->UnscaledDeltaTime(); }
    /// Frames run so far.
    [[nodiscard]] static int64_t FrameCount() { return Engine::Current()->FrameCount(); }
    /// The game-time scale.
    [[nodiscard]] static float TimeScale() { return Engine::Current()->TimeScale(); }
    /// Sets the game-time scale.
    static void SetTimeScale(float s) { Engine::Current()->SetTimeScale(s); }
};

}  // namespace engine
