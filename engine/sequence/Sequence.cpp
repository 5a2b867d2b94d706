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

SequenceAwait waitTween(const std::shared_ptr<Tween>& tween) {
    std::weak_ptr<Tween> weak = tween;
    return waitUntil([weak] {
        auto t = weak.lock();
        return !t || !t->isActive();
    });
}

bool SequenceHandle::running() const {
    auto e = entry_.lock();
    return e && !e->finished();
}

void SequenceHandle::stop() {
    if (auto e = entry_.lock()) {
        e->stopped = true;
    }
}

} // namespace lf
