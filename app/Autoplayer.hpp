#pragma once

namespace lf {

class Engine;
class GameObject;

// A built-in player that acts only through the interface, as a person would: it presses buttons
// where they are drawn. It starts the waves, taps the boost about six times a second, buys the
// cheapest upgrade it can afford and moves on when a stage is cleared. A full-screen ad it closes
// as soon as it may, a rewarded one once its countdown has run out.
class Autoplayer {
public:
    static constexpr double kTapsPerSecond = 6;
    static constexpr double kShoppingEverySeconds = 0.5;
    // After an end-of-stage press a person waits for the screen to change before pressing again.
    static constexpr double kAfterEndPressSeconds = 2;

    // Without boosting the player only starts the waves, shops and moves on: for comparing runs.
    bool boosting = true;
    // Without shopping the waves keep the size they have (a benchmark's steady stage).
    bool shopping = true;

    // Call before each frame; queues at most one press for it.
    void beforeFrame(Engine& engine);
    int presses() const { return presses_; }

private:
    bool press(Engine& engine, const char* objectName);
    bool pressIfInteractable(Engine& engine, GameObject* object);
    bool shop(Engine& engine);
    // True while a full-screen ad covers the game.
    bool handleFullScreenAd(Engine& engine);

    double nextTap_ = 0;
    double nextShopping_ = 0;
    double nextEndPress_ = 0;
    int presses_ = 0;
};

} // namespace lf
