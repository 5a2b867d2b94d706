#include "engine/ui/UiDrawOrder.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/ui/Canvas.hpp"

namespace lf {

namespace {
void collect(GameObject& object, std::vector<GameObject*>& out) {
    if (!object.activeInHierarchy()) {
        return;
    }
    out.push_back(&object);
    for (Transform* child : object.transform().children()) {
        collect(child->gameObject(), out);
    }
}
} // namespace

std::vector<GameObject*> uiDrawOrder(Engine& engine) {
    auto canvases = engine.findComponents<Canvas>();
    // A canvas nested in another draws as part of its parent's tree.
    std::erase_if(canvases, [](Canvas* c) {
        Transform* p = c->transform().parent();
        for (; p; p = p->parent()) {
            if (p->gameObject().getComponent<Canvas>()) {
                return true;
            }
        }
        return false;
    });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<GameObject*> out;
    for (Canvas* c : canvases) {
        collect(c->gameObject(), out);
    }
    return out;
}

} // namespace lf
