#pragma once

#include "engine/sequence/Coroutine.hpp"
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace lf {

class Tween;

enum class WaitKind { None, GameSeconds, UnscaledSeconds, NextFrame, EndOfFrame, Until };

// What a suspended sequence waits for; the scheduler turns durations into deadlines.
struct SequenceWait {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    double deadline = 0;
    int64_t suspendedFrame = 0;
    std::function<bool()> done;
};

// A timed sequence: a coroutine returned by a component's member function and handed to
// Component::startSequence. Move-only; the scheduler owns the coroutine once started.
class Sequence {
public:
    struct promise_type {
        SequenceWait wait;
        Sequence get_return_object() {
            return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_;
};

// The awaitable behind every wait: it records the wait in the promise and suspends.
struct SequenceAwait {
    SequenceWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

// Seconds of game time: frozen while the time scale is 0.
inline SequenceAwait waitSeconds(double seconds) {
    return {{WaitKind::GameSeconds, seconds, 0, 0, {}}};
}
inline SequenceAwait waitUnscaled(double seconds) {
    return {{WaitKind::UnscaledSeconds, seconds, 0, 0, {}}};
}
inline SequenceAwait nextFrame() {
    return {{WaitKind::NextFrame, 0, 0, 0, {}}};
}
// Resumes after this frame has been rendered.
inline SequenceAwait endOfFrame() {
    return {{WaitKind::EndOfFrame, 0, 0, 0, {}}};
}
// Checked once per frame from the next frame on.
inline SequenceAwait waitUntil(std::function<bool()> done) {
    return {{WaitKind::Until, 0, 0, 0, std::move(done)}};
}
// Until the tween has completed or been killed.
SequenceAwait waitTween(const std::shared_ptr<Tween>& tween);

struct SequenceEntry;

// A stoppable reference to a running sequence. Move-only; dropping it does not stop the sequence.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<SequenceEntry> entry) : entry_(std::move(entry)) {}
    SequenceHandle(SequenceHandle&&) noexcept = default;
    SequenceHandle& operator=(SequenceHandle&&) noexcept = default;
    SequenceHandle(const SequenceHandle&) = delete;
    SequenceHandle& operator=(const SequenceHandle&) = delete;

    bool running() const;
    void stop();

private:
    std::weak_ptr<SequenceEntry> entry_;
};

} // namespace lf
