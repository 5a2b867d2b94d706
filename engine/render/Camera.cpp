/*
 * Has the engine fill the caller's list, then returns its first active and enabled camera, or
 * null.
 */
#include "engine/render/Camera.hpp"

#include "engine/core/Engine.hpp"

namespace lf {

Camera* Camera::viewing(const Engine& engine, std::vector<Camera*>& scratch) {
    engine.findComponents(scratch);
    for (Camera* c : scratch) {
        if (c->isActiveAndEnabled()) {
            return c;
        }
    }
    return nullptr;
}

} // namespace lf
