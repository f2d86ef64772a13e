/*
 * Turns elapsed real time into fixed engine ticks, one displayed frame per RunFrame call. Window
 * events reach the engine's input first, so this frame's ticks can act on them, and a changed
 * window size is passed on before ticking and drawing. Real time gathers in pending_ and is spent
 * one tick's length at a time; while held, ticks come from granted_ instead and real time is
 * thrown away.
 */
#include "app/FrameLoop.h"

#include <algorithm>

#include "backends/sdl/SdlWindow.h"
#include "engine/core/Engine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"

namespace app {

FrameLoop::FrameLoop(engine::Engine& engine, backends::SdlWindow& window)
    : engine_(&engine), window_(&window), last_(Clock::now()) {}

bool FrameLoop::RunFrame() {
    events_.clear();
    const bool open = window_->PollEvents(events_);
    for (const auto& e : events_) engine_->input().Push(e);
    const engine::Vector2 size = window_->Size();
    if (static_cast<int>(size.x) != engine_->ScreenWidth() || static_cast<int>(size.y) != engine_->ScreenHeight()) {
        engine_->SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
    }
    const auto now = Clock::now();
    pending_ += std::chrono::duration<double>(now - last_).count();
    last_ = now;
    if (held_) {
        const int due = std::min(granted_, kMaxTicksPerFrame);
        for (int i = 0; i < due; ++i) engine_->Tick();
        granted_ -= due;
        ticksRun_ += due;
        pending_ = 0.0;
    } else {
        const double tick = engine_->FixedDelta();
        int ticks = 0;
        // A fast replay runs several ticks for each one real time makes due; a hitch is cut as always.
        const int pace = pace_ ? std::clamp(pace_(), 1, 64) : 1;
        // At pace 4 the cap is 16 ticks: four rounds, each taking one tick's length off pending_,
        // so the real time covered stays the same at any pace.
        while (pending_ >= tick && ticks < kMaxTicksPerFrame * pace) {
            for (int k = 0; k < pace; ++k) engine_->Tick();
            pending_ -= tick;
            ticks += pace;
        }
        // Dropping the backlog at the cap keeps later frames from racing to catch up.
        if (ticks >= kMaxTicksPerFrame * pace) pending_ = 0.0;
        ticksRun_ += ticks;
    }
    engine_->Render(window_->Renderer());
    PlaceTextInput();
    return open && !engine_->QuitRequested();
}

void FrameLoop::PlaceTextInput() {
    const engine::InputField* field = engine_->ui().FocusedField();
    if (field == nullptr) return;
    const auto rect = engine_->ui().ScreenRectOf(field->gameObject());
    if (rect) window_->PlaceTextInput({*rect, field->text, field->label, field->characterLimit});
}

void FrameLoop::Hold(bool held) {
    held_ = held;
    if (!held) granted_ = 0;
    // Without this restart, time from before the switch would run as ticks after it.
    last_ = Clock::now();
    pending_ = 0.0;
}

void FrameLoop::Grant(int ticks) {
    if (ticks > 0) granted_ += ticks;
}

}  // namespace app
