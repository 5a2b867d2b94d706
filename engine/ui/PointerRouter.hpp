#pragma once

namespace lf {

class Engine;

// Frame step 5: a pointer press of this frame clicks the topmost interactable button under it.
void routePointerClicks(Engine& engine);

} // namespace lf
