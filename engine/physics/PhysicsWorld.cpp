#include "engine/physics/PhysicsWorld.hpp"

namespace lf {

void PhysicsWorld::step(Engine&, float) {}

} // namespace lf
