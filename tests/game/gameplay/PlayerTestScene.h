#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "game/flow/GameModeController.h"
#include "game/flow/IGameMode.h"
#include "game/gameplay/CameraShake.h"
#include "game/gameplay/IHitPlayer.h"
#include "game/gameplay/MyCamera.h"
#include "game/gameplay/MyPlayer.h"
#include "game/gameplay/UserInput.h"
#include "game/gameplay/UserInputButton.h"
#include "game/look/UiKit.h"
#include "game/ui/GameplayScene.h"
#include "tests/game/services/AudioTestSupport.h"
#include "tests/support/Fingers.h"

namespace playertest {

/// A mode controller that counts what the body reports.
class CountingMode : public engine::Component, public game::IGameMode {
public:
    int fails = 0;
    int successes = 0;
    int stars = 0;
    void OnFail() override { ++fails; }
    void OnSuccess() override { ++successes; }
    void OnCollectStar() override { ++stars; }
};

/// A level object that counts the contacts the body counted with it.
class HitCounter : public engine::Component, public game::IHitPlayer {
public:
    int hits = 0;
    void OnHitPlayer() override { ++hits; }
};

/// The body's authored values for one scene; the player template reads them when it builds.
struct PlayerSettings {
    float radius = 0.1f;
    float waitReviveTime = 0.5f;
    bool inMenu = false;
    float vAcc = 0.0f;  // no gravity unless a test wants it, so a contact sees the initial speed
    float vInitVel = 0.0f;
    float vBounceVel = 8.03f;
    float hAccelerate = 3.0f;
    float hDecelerate = 4.0f;
    float hMaxVel = 5.0f;
    float hImpulseVel = 2.0f;
};

/// A hand-built gameplay scene: mode host with a counting mode, on-screen controls holding the
/// two steering buttons (before the body in the hierarchy, so a press is seen in its own frame),
/// the sound service on a recording output, and a body made from a test template.
struct PlayerScene {
    audiotest::RecordingAudioOutput output;
    game::ListAudioConfig catalogue = audiotest::Catalogue({{game::AudioKey::PLAYER_JUMP, "jump"},
                                                            {game::AudioKey::PLAYER_DIE, "die"},
                                                            {game::AudioKey::PLAYER_PASS, "pass"}});
    PlayerSettings settings;
    engine::Template modeTemplate{"Mode", [](engine::GameObject& root) { root.AddComponent<CountingMode>(); }};
    engine::Template effectTemplate{"BrokeEffect", [](engine::GameObject&) {}};
    engine::Template playerTemplate{"Player", [this](engine::GameObject& root) { BuildPlayer(root); }};
    engine::Engine engine;

    game::GameModeController* host = nullptr;
    game::GameplayScene* controls = nullptr;
    game::UserInputButton* left = nullptr;
    game::UserInputButton* right = nullptr;
    CountingMode spareMode;  // answers Mode() when the host has no counting mode

    PlayerScene() {
        engine.audio().SetOutput(&output);
        audiotest::MakeAudioManager(engine, catalogue);
        host = &MakeHost();
        // The controls on a canvas, the two buttons in the bottom corners, so fingers can press them.
        engine::GameObject& ui = game::kit::MakeCanvas(engine, "Controls", 10);
        controls = &ui.AddComponent<game::GameplayScene>();
        engine::GameObject& inputObj = game::kit::MakeRect(ui, "UserInput", game::kit::Place::Stretch());
        auto& input = inputObj.AddComponent<game::UserInput>();
        left = &game::kit::MakeImage(inputObj, "Left", {{0, 0}, {0, 0}, {200, 200}, {300, 300}, {0.5f, 0.5f}},
                                     engine::Color{1, 1, 1, 0.2f})
                    .gameObject()
                    .AddComponent<game::UserInputButton>();
        right = &game::kit::MakeImage(inputObj, "Right", {{1, 0}, {1, 0}, {-200, 200}, {300, 300}, {0.5f, 0.5f}},
                                      engine::Color{1, 1, 1, 0.2f})
                     .gameObject()
                     .AddComponent<game::UserInputButton>();
        input.btnLeft = left;
        input.btnRight = right;
    }

    /// A finger going down on a steering button, seen at the next tick; unless told, each button
    /// has a thumb of its own (left 0, right 1), so both can be held at once.
    void Press(game::UserInputButton* button, int finger = -1) {
        ASSERT_NE(button, nullptr);
        test::Press(engine, button->gameObject(), finger >= 0 ? finger : ThumbOf(button));
    }
    /// That finger lifting off the button, seen at the next tick.
    void Lift(game::UserInputButton* button, int finger = -1) {
        ASSERT_NE(button, nullptr);
        test::Lift(engine, button->gameObject(), finger >= 0 ? finger : ThumbOf(button));
    }
    [[nodiscard]] int ThumbOf(const game::UserInputButton* button) const { return button == right ? 1 : 0; }

    game::GameModeController& MakeHost() {
        game::GameModeController::CurrentMode = game::GameMode::Normal;
        auto& h = engine.CreateObject("GameModeController").AddComponent<game::GameModeController>();
        h.cfgGameModePrefabs = {{game::GameMode::Normal, &modeTemplate}};
        return h;
    }
    /// The counting mode the host created (after the first frame); a spare one, and a failure, when there is none.
    CountingMode& Mode() {
        if (auto* mode = dynamic_cast<CountingMode*>(host->CurrentModeController())) return *mode;
        ADD_FAILURE() << "the host runs no counting mode";
        return spareMode;
    }

    game::MyPlayer& BuildPlayer(engine::GameObject& root) const {
        auto& collider = root.AddComponent<engine::CircleCollider2D>(settings.radius);
        collider.SetReportsContacts(true);
        auto& p = root.AddComponent<game::MyPlayer>();
        p.brokeEffectPrefab = &effectTemplate;
        p.waitReviveTime = settings.waitReviveTime;
        p.inMenu = settings.inMenu;
        p.vAcc = settings.vAcc;
        p.vInitVel = settings.vInitVel;
        p.vBounceVel = settings.vBounceVel;
        p.hAccelerate = settings.hAccelerate;
        p.hDecelerate = settings.hDecelerate;
        p.hMaxVel = settings.hMaxVel;
        p.hImpulseVel = settings.hImpulseVel;
        return p;
    }
    game::MyPlayer& Spawn(engine::Vector3 position = {}, float rotation = 0.0f, engine::Transform* parent = nullptr) {
        engine::GameObject& root = engine.Instantiate(playerTemplate, position, rotation, parent);
        if (auto* player = root.GetComponent<game::MyPlayer>()) return *player;
        ADD_FAILURE() << "the player template made no body";
        return BuildPlayer(root);  // built by hand, so the test fails instead of crashing
    }
    /// A tagged box far from everything, counting the contacts the body counts with it.
    engine::GameObject& Block(const std::string& tag, engine::Vector2 size = {1.0f, 1.0f},
                              engine::Vector3 position = {50.0f, 50.0f, 0.0f}) {
        engine::GameObject& obj = engine.CreateObject(tag + "-block");
        obj.tag = tag;
        obj.transform().SetPosition(position);
        obj.AddComponent<engine::BoxCollider2D>(size);
        obj.AddComponent<HitCounter>();
        return obj;
    }
    /// Puts a block at the body's position plus an offset and runs the frame of the contact.
    void Touch(const game::MyPlayer& player, engine::GameObject& block, engine::Vector3 offset = {}) {
        block.transform().SetPosition(player.transform().Position() + offset);
        engine.Tick();
    }
    /// A camera rig with a bounce shake and a death shake on separate objects.
    game::MyCamera& MakeCamera() {
        engine::GameObject& rig = engine.CreateObject("Rig");
        engine::GameObject& move = engine.CreateObject("Move", &rig.transform());
        engine::GameObject& shake = engine.CreateObject("Shake", &move.transform());
        engine::GameObject& jolt = engine.CreateObject("Jolt", &shake.transform());
        auto& deathShake = jolt.AddComponent<game::CameraShake>();
        deathShake.camTransform = &jolt;
        deathShake.shakeDuration = 0.3f;
        deathShake.shakeAmount = 0.5f;
        auto& cam = rig.AddComponent<game::MyCamera>();
        cam.objMove = &move;
        cam.objShake = &shake;
        cam.cameraShake = &deathShake;
        cam.bounceShakeCfg = {0.05f, 0.1f, {engine::Ease::OutQuad, engine::Ease::InOutQuad, engine::Ease::OutQuad}};
        return cam;
    }
    [[nodiscard]] engine::GameObject* FindRoot(const std::string& name) const {
        for (const auto& r : engine.Roots()) {
            if (r->name == name) return r.get();
        }
        return nullptr;
    }
};

}  // namespace playertest
