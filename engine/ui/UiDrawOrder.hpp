#pragma once

#include <vector>

namespace lf {

class Engine;
class GameObject;

// Every interface object active in the hierarchy, back to front: canvases by sort order (then
// creation order), each canvas's tree depth first with later siblings on top.
std::vector<GameObject*> uiDrawOrder(Engine& engine);

} // namespace lf
