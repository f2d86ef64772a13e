#include "engine/core/Routine.h"

#include "engine/core/Engine.h"

namespace engine {

// Each wait records the frame it began in; the scheduler only checks it from the next frame on,
// so a wait never completes in the frame it was entered.

coro::suspend_always Routine::promise_type::await_transform(WaitFrames w) {
    kind = WaitKind::Frames;
    startFrame = Engine::Current()->FrameCount();
    targetFrame = startFrame + (w.frames < 1 ? 1 : w.frames);
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    kind = WaitKind::Seconds;
    startFrame = Engine::Current()->FrameCount();
    remaining = w.seconds;
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitRealtime w) {
    kind = WaitKind::Realtime;
    startFrame = Engine::Current()->FrameCount();
    remaining = w.seconds;
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    kind = WaitKind::Until;
    startFrame = Engine::Current()->FrameCount();
    predicate = std::move(w.predicate);
    return {};
}

}  // namespace engine
