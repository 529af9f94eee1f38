// One name for the coroutine library: g++ 12 has <coroutine>, while Emscripten's
// clang 14 with libc++ 14 still keeps it in <experimental/coroutine>.
#pragma once

#include <version>  // defines _LIBCPP_VERSION under libc++

#if defined(__clang__) && defined(_LIBCPP_VERSION) && __has_include(<experimental/coroutine>) && \
    !__has_include(<coroutine>)
#include <experimental/coroutine>
namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace platform::coro
#else
#include <coroutine>
namespace platform::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace platform::coro
#endif
