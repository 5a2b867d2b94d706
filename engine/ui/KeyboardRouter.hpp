#pragma once

namespace lf {

class Engine;

// Frame step 5, after the pointer: this frame's keyboard events go, in order, to the focused
// text input; once an event ends its edit (Enter, Escape) the rest of the frame's keys are dropped.
void routeKeyboard(Engine& engine);

} // namespace lf
