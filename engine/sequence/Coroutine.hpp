#pragma once

// The standard coroutine types under one name: the browser build's standard library still keeps
// them in its experimental header.
#if __has_include(<coroutine>)
#include <coroutine>
namespace lf::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
} // namespace lf::coro
#else
#include <experimental/coroutine>
namespace lf::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
} // namespace lf::coro
#endif
