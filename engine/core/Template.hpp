#pragma once

#include <functional>
#include <string>

namespace lf {

class GameObject;

// A piece of scene content that copies are made from. The builder fills a fresh object (components,
// children, values); the engine switches the copy on only after the builder has finished.
struct Template {
    std::string name;
    std::function<void(GameObject&)> build;
    // For copies handed out again by a pool: puts back every value the builder set that a copy's
    // life may change, so that the copy reads as a fresh one. Empty for templates never pooled.
    std::function<void(GameObject&)> reset = {};

    explicit operator bool() const { return static_cast<bool>(build); }
};

} // namespace lf
