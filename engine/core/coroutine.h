#pragma once
// <coroutine>, or where the standard library has none yet its experimental
// form under the standard names. libc++ 13 (Emscripten 3.1.6, the web build)
// ships only <experimental/coroutine>; clang then finds its
// std::experimental::coroutine_traits itself, and the few names the engine
// uses are brought into std here. Every other build takes <coroutine>.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
