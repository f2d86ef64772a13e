#pragma once

// The coroutine library under one name for every standard library the game is built with:
// libc++ before 14 (Emscripten's) ships it only as <experimental/coroutine>.

#include <version>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <experimental/coroutine>

namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#else
#include <coroutine>

namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#endif
