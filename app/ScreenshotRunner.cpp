/*
 * Draws the engine's current state once into an off-screen surface of the size in the options and
 * saves it as a PNG; a failed save is logged and gives exit code 1.
 */
#include "app/Runners.h"
#include "backends/headless/HeadlessRenderer.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/UiSystem.h"

namespace app {

int SaveScreenshot(const Options& options, engine::Engine& engine) {
    backends::HeadlessRenderer renderer(options.screenWidth, options.screenHeight);
    engine.Render(renderer);
    int code = 0;
    if (!renderer.SavePng(options.screenshot)) {
        engine::log::Error("screenshot", "could not write the screenshot '", options.screenshot, "'");
        code = 1;
    }
    engine.ui().SetMeasureRenderer(nullptr);  // the renderer goes before the engine
    return code;
}

}  // namespace app
