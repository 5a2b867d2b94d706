#pragma once

#include <memory>

#include "engine/core/GameObject.hpp"

namespace lf {

// A reference to an object (or one of its components) that reads as absent once the object has
// been destroyed, even before its memory is released at the end of the frame.
template <class T> class Weak {
public:
    Weak() = default;
    Weak(T* target) { reset(target); }
    Weak& operator=(T* target) {
        reset(target);
        return *this;
    }

    T* get() const {
        auto owner = owner_.lock();
        if (!owner || owner->isDestroyed()) {
            return nullptr;
        }
        return target_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    void reset(T* target) {
        target_ = target;
        owner_.reset();
        if (!target) {
            return;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            owner_ = target->weakSelf();
        } else {
            owner_ = target->gameObject().weakSelf();
        }
    }

    std::weak_ptr<GameObject> owner_;
    T* target_ = nullptr;
};

} // namespace lf
