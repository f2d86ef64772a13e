#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "backends/headless/HeadlessRenderer.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace test {

/// Writes what the game's screen shows now to build/<preset>/screenshots/<file>.
inline void SaveScreenshot(engine::Engine& engine, const std::string& file) {
    const std::filesystem::path dir = std::filesystem::path(UPBOUNCE_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    {
        backends::HeadlessRenderer renderer(engine.ScreenWidth(), engine.ScreenHeight());
        engine.Render(renderer);
        EXPECT_TRUE(renderer.SavePng((dir / file).string()));
    }
    engine.ui().SetMeasureRenderer(nullptr);  // the renderer is gone
}

}  // namespace test
