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
    std::vector<GameObject*> out;
    std::vector<Canvas*> canvases;
    uiDrawOrder(engine, out, canvases);
    return out;
}

void uiDrawOrder(Engine& engine, std::vector<GameObject*>& out, std::vector<Canvas*>& canvases) {
    engine.findComponents(canvases);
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
    // Insertion sort: stable without a scratch buffer, and there are only a few canvases.
    for (size_t i = 1; i < canvases.size(); ++i) {
        for (size_t j = i; j > 0 && canvases[j]->sortOrder < canvases[j - 1]->sortOrder; --j) {
            std::swap(canvases[j], canvases[j - 1]);
        }
    }
    out.clear();
    for (Canvas* c : canvases) {
        collect(c->gameObject(), out);
    }
}

} // namespace lf
