#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Weak.hpp"

namespace lf {

class Engine;
class GameObject;
class Transform;

// Copies of one template that are handed out again instead of being built anew, so that a scene
// that keeps making and removing them (rows of enemies, kill popups, touch marks) allocates nothing
// once it has made as many as it uses at a time. A copy's destroy() gives it back; take() brings it
// back as a fresh copy would come: reset by its template, at the end of its parent's children,
// switched on, its components started again at the next frame. The pool belongs to a scene
// component; its copies are ordinary scene objects and go with the scene.
class TemplatePool {
public:
    TemplatePool(Engine& engine, Template tmpl);
    ~TemplatePool();
    TemplatePool(const TemplatePool&) = delete;
    TemplatePool& operator=(const TemplatePool&) = delete;

    GameObject& take(Vec3 position, Quat rotation, Transform* parent = nullptr);
    GameObject& take(Transform* parent);
    // Switches the copy off and keeps it; a copy already given back is not kept twice.
    void giveBack(GameObject& copy);

    const Template& source() const { return template_; }
    size_t idleCount() const;
    size_t madeCount() const { return made_.size(); }

private:
    GameObject* takeIdle(Transform* parent);
    GameObject& adopt(GameObject& copy);

    Engine& engine_;
    Template template_;
    std::vector<Weak<GameObject>> idle_;
    std::vector<Weak<GameObject>> made_;
};

} // namespace lf
