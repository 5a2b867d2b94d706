#pragma once

namespace lf {

class Engine;

// The trigger and body simulation, stepped on the fixed physics step.
class PhysicsWorld {
public:
    // Moves bodies and sends the trigger contacts that began in this step.
    void step(Engine& engine, float dtSeconds);
};

} // namespace lf
