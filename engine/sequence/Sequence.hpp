#pragma once

#include "engine/core/BlockRecycler.hpp"
#include "engine/sequence/Coroutine.hpp"
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace lf {

class Tween;

enum class WaitKind { None, GameSeconds, UnscaledSeconds, NextFrame, EndOfFrame, Until, Tween };

// What a suspended sequence waits for; the scheduler turns durations into deadlines.
struct SequenceWait {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    double deadline = 0;
    int64_t suspendedFrame = 0;
    std::function<bool()> done;
    std::weak_ptr<Tween> tween; // for WaitKind::Tween
};

// A timed sequence: a coroutine returned by a component's member function and handed to
// Component::startSequence. Move-only; the scheduler owns the coroutine once started. A sequence may
// also `co_await` another one: the inner one runs at once, as if its body stood there, with its
// waits taken by the scheduler, and the outer one goes on in the same step once it has ended.
// Stopping the outer one ends both.
class Sequence {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    // Plain resumes rather than a transfer of control: the browser build has no tail calls.
    struct FinalAwait {
        bool await_ready() const noexcept { return false; }
        // Goes on with the sequence that awaited this one, if any; otherwise back to the scheduler.
        void await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        // Frames come from the store of ended ones, so that starting a sequence again (the boost
        // timer of every tap, a hero's attack) allocates nothing once warm.
        static void* operator new(std::size_t size) { return BlockRecycler::shared().take(size); }
        static void operator delete(void* frame, std::size_t size) {
            BlockRecycler::shared().give(frame, size);
        }

        SequenceWait wait;
        Handle outer;
        Handle inner;
        bool startingInner = false; // inside the await that starts `inner`
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwait final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    struct InnerAwait {
        Handle inner;
        bool await_ready() const noexcept { return !inner || inner.done(); }
        // Runs the inner sequence to its first wait; false (go on at once) when it has ended.
        bool await_suspend(Handle outer) noexcept;
        void await_resume() const noexcept {}
    };

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    Handle release() { return std::exchange(handle_, {}); }
    // The sequence that runs now: the innermost one being awaited, or this one.
    static Handle innermost(Handle h);
    // Await a named sequence (a local of the awaiting one), which lives until it has ended. A
    // temporary is refused: GCC 12 frees it twice when the awaiting sequence is stopped mid-wait.
    InnerAwait operator co_await() & { return {handle_}; }
    InnerAwait operator co_await() && = delete;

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
    return {{WaitKind::GameSeconds, seconds, 0, 0, {}, {}}};
}
inline SequenceAwait waitUnscaled(double seconds) {
    return {{WaitKind::UnscaledSeconds, seconds, 0, 0, {}, {}}};
}
inline SequenceAwait nextFrame() {
    return {{WaitKind::NextFrame, 0, 0, 0, {}, {}}};
}
// Resumes after this frame has been rendered.
inline SequenceAwait endOfFrame() {
    return {{WaitKind::EndOfFrame, 0, 0, 0, {}, {}}};
}
// Checked once per frame from the next frame on.
inline SequenceAwait waitUntil(std::function<bool()> done) {
    return {{WaitKind::Until, 0, 0, 0, std::move(done), {}}};
}
// Until the tween has completed or been killed.
SequenceAwait waitTween(const std::shared_ptr<Tween>& tween);

struct SequenceEntry;

// A stoppable reference to a running sequence. Move-only; dropping it does not stop the sequence.
class SequenceHandle {
public:
    SequenceHandle() = default;
    SequenceHandle(std::weak_ptr<SequenceEntry> entry, uint64_t serial)
        : entry_(std::move(entry)), serial_(serial) {}
    SequenceHandle(SequenceHandle&&) noexcept = default;
    SequenceHandle& operator=(SequenceHandle&&) noexcept = default;
    SequenceHandle(const SequenceHandle&) = delete;
    SequenceHandle& operator=(const SequenceHandle&) = delete;

    bool running() const;
    void stop();

private:
    // The scheduler reuses entries; the serial tells this handle's run from a later one.
    std::shared_ptr<SequenceEntry> entry() const;
    std::weak_ptr<SequenceEntry> entry_;
    uint64_t serial_ = 0;
};

} // namespace lf
