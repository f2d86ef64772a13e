#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/data/MemorySettingsStore.h"
#include "game/GameSetup.h"

namespace test {

/// The real game started headless on an in-memory settings store, with the game's static state
/// put back before and after, so tests do not leak into each other.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game::ResetStaticState();  // each test is a fresh run of the game
        engine_.SetSettings(&settings_);
    }
    void TearDown() override { game::ResetStaticState(); }
    /// Starts the game at the loading scene.
    void StartGame(const game::GameConfig& config = {}) { game::SetUpGame(engine_, config); }
    /// Runs ticks until the scene changes to `scene` or `maxFrames` pass; true when it did.
    bool StepUntilScene(int scene, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && engine_.ActiveScene() != scene; ++i) engine_.Tick();
        return engine_.ActiveScene() == scene;
    }

    engine::MemorySettingsStore settings_;
    engine::Engine engine_;
};

}  // namespace test
