#pragma once

namespace lf {

class Engine;
class GameObject;

// A finger on a button where it is drawn: only a button that is shown and interactable is pressed.
class ButtonTap {
public:
    // Queues the press for the next frame; false when there is nothing to press.
    static bool press(Engine& engine, GameObject* object);
};

} // namespace lf
