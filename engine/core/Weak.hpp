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

    // Asks whether the object lives without taking a share of it: the game runs on one thread, and
    // a share's count goes up and down atomically, which hot paths feel.
    T* get() const {
        if (owner_.expired() || object_->isDestroyed()) {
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
        object_ = nullptr;
        if (!target) {
            return;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            object_ = target;
        } else {
            object_ = &target->gameObject();
        }
        owner_ = object_->weakSelf();
    }

    std::weak_ptr<GameObject> owner_;
    GameObject* object_ = nullptr; // what owner_ watches, read only while it lives
    T* target_ = nullptr;
};

} // namespace lf
