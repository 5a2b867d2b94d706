/*
 * Passes control between nested coroutines and guards the handles to them. An awaiting sequence
 * and its inner one are linked through their promises: the inner one's end clears the link and
 * resumes the outer, and innermost follows the links to the one that is running.
 */
#include "engine/sequence/Sequence.hpp"

#include "engine/sequence/SequenceScheduler.hpp"
#include "engine/tween/Tween.hpp"

namespace lf {

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) {
        handle_.destroy();
    }
}

void Sequence::FinalAwait::await_suspend(Handle h) noexcept {
    Handle outer = h.promise().outer;
    if (!outer) {
        return;
    }
    // Unlinked before resuming, because the outer sequence may await another one or end during
    // that resume.
    outer.promise().inner = {};
    // While its await is still starting this one, the outer sequence goes on by itself.
    if (!outer.promise().startingInner) {
        outer.resume();
    }
}

bool Sequence::InnerAwait::await_suspend(Handle outer) noexcept {
    outer.promise().inner = inner;
    inner.promise().outer = outer;
    // If the inner sequence ends within this resume, FinalAwait must not resume the outer one too;
    // returning false below continues it instead.
    outer.promise().startingInner = true;
    inner.resume();
    outer.promise().startingInner = false;
    if (inner.done()) {
        outer.promise().inner = {};
        return false;
    }
    return true;
}

Sequence::Handle Sequence::innermost(Handle h) {
    while (h && h.promise().inner) {
        h = h.promise().inner;
    }
    return h;
}

SequenceAwait waitTween(const std::shared_ptr<Tween>& tween) {
    return {{WaitKind::Tween, 0, 0, 0, {}, tween}};
}

std::shared_ptr<SequenceEntry> SequenceHandle::entry() const {
    auto e = entry_.lock();
    // A reused entry has another serial, so an old handle sees nothing and cannot stop the later
    // run.
    return e && e->serial == serial_ ? e : nullptr;
}

bool SequenceHandle::running() const {
    auto e = entry();
    return e && !e->finished();
}

void SequenceHandle::stop() {
    if (auto e = entry()) {
        e->stopped = true;
    }
}

} // namespace lf
