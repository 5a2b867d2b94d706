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

    explicit operator bool() const { return static_cast<bool>(build); }
};

} // namespace lf
