#pragma once
// The standard coroutine names for the frame tasks. The browser build's C++ library (libc++ 13,
// emscripten) has them only as <experimental/coroutine>; they are brought into std here so the
// tasks read the same on every build.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
