#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"

namespace lf {

class Engine;
class TemplatePool;

// One address per type, standing for it in the per-object lookup cache.
template <class T> inline constexpr char kComponentTypeKey = 0;

// A scene object: a name, a tag, an own active flag, a transform and its components. Objects are
// owned by the engine; destroy() switches one off now and releases it at the end of the frame.
class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    // Switched on itself and through all of its parents, and not destroyed.
    bool activeInHierarchy() const;
    void setActive(bool active);
    bool isDestroyed() const { return destroyed_; }
    // Destroys the object, or gives it back to the pool that made it (see TemplatePool).
    void destroy();

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    std::weak_ptr<GameObject> weakSelf() { return weak_from_this(); }

    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    // The first component of this type (or derived from it). Each type's answer is kept until a
    // component is added, so repeated lookups cost no casts.
    template <class T> T* getComponent() const {
        const void* key = &kComponentTypeKey<T>;
        for (const Lookup& l : lookups_) {
            if (l.type == key) {
                return static_cast<T*>(l.found);
            }
        }
        T* found = nullptr;
        for (auto& c : components_) {
            if ((found = dynamic_cast<T*>(c.get()))) {
                break;
            }
        }
        lookups_.push_back({key, found});
        return found;
    }
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return nullptr;
        }
        if (T* t = getComponent<T>()) {
            return t;
        }
        for (Transform* child : transform_.children()) {
            if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        forEachComponentInChildren<T>([&out](T& t) { out.push_back(&t); }, includeInactive);
    }
    // The same components in the same order, handed to visit one by one: no list is built.
    template <class T, class Visit>
    void forEachComponentInChildren(Visit&& visit, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return;
        }
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                visit(*t);
            }
        }
        for (Transform* child : transform_.children()) {
            child->gameObject().forEachComponentInChildren<T>(visit, includeInactive);
        }
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    friend class TemplatePool;

    struct Lookup {
        const void* type = nullptr;
        void* found = nullptr; // a T*, or null when the object has none
    };

    void attach(std::unique_ptr<Component> component);
    // Called after this object's own flag or parent changed; runs the switch-on/off hooks of the
    // subtree whose activity actually changed.
    void hierarchyActivityChanged(bool wasActive);
    void refreshSubtree();

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool survivesLoad_ = false;
    bool finalized_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<Lookup> lookups_;
    uint64_t serial_ = 0;          // creation order, for the engine's name index
    TemplatePool* pool_ = nullptr; // the pool that made this copy and takes it back
    bool pooledIdle_ = false;      // given back and not yet handed out again
};

} // namespace lf
