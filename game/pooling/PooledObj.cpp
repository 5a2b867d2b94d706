/*
 * Switches its own object on or off on request.
 */
#include "game/pooling/PooledObj.hpp"

#include "engine/core/GameObject.hpp"

namespace lf {

void PooledObj::Activate() {
    gameObject().setActive(true);
}

void PooledObj::Deactivate() {
    gameObject().setActive(false);
}

} // namespace lf
