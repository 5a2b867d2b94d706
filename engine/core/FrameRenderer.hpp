#pragma once

namespace lf {

class Engine;

// Draws the current state of the scene; the window front end provides one, headless runs none.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void render(Engine& engine) = 0;
};

} // namespace lf
