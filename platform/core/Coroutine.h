#pragma once
// The one place that includes the coroutine library. The browser toolchain's
// standard library still keeps coroutines under <experimental/coroutine>, so
// everything else in the code says Platform::coro::... and never picks a header.

#if defined(__has_include)
#if __has_include(<coroutine>) && !defined(PLENARA_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace Platform::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace Platform::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace Platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace Platform::coro
#else
#error "No coroutine support in this standard library"
#endif
#endif
