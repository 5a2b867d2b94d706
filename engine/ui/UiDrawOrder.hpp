#pragma once

#include <vector>

namespace lf {

class Canvas;
class Engine;
class GameObject;

// Every interface object active in the hierarchy, back to front: canvases by sort order (then
// creation order), each canvas's tree depth first with later siblings on top.
std::vector<GameObject*> uiDrawOrder(Engine& engine);
// The same into the caller's lists (the canvases are scratch), which keep their room.
void uiDrawOrder(Engine& engine, std::vector<GameObject*>& out, std::vector<Canvas*>& canvases);

} // namespace lf
