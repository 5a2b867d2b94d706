#pragma once

#include "engine/core/Math.hpp"

namespace lf {

class Engine;
class GameObject;
class Transform;
class RawImage;
class ParticleManager;
class TweenAnimations;
class FPSDisplay;
struct Template;

// Builds the small presentation pieces of a stage scene: effects and reward coins, the crowd
// beside the lane, scrolling backdrops, tween pulses and the frame-rate overlay. Static entry
// points for the scene builders and for screens that want a coin reward.
class Presentation {
public:
    // Reward coins fly to a point this far in front of the camera, below the counter on screen.
    static constexpr float kCoinDepth = 6;

    // The particle manager (coin and arrival-effect templates) aimed at the coin counter, and the
    // scene's pools. Call after the camera exists; coinCounter is the counter's interface element
    // (without one, the screen's top right corner).
    static ParticleManager& buildStageEffects(Engine& engine, const GameObject* coinCounter);
    // count coins burst out at a world point and fly to the counter, 20 coins each on arrival.
    static void flyCoins(Engine& engine, Vec3 from, int count);
    // The same from an interface point, in canvas units (540 x 960, y up).
    static void flyCoinsFromCanvas(Engine& engine, Vec2 canvasPoint, int count);
    // The world point seen at a canvas point, depth units in front of the scene's camera.
    static Vec3 canvasToWorld(Engine& engine, Vec2 canvasPoint, float depth);

    // Spectators walking a loop beside the lane's right edge.
    static constexpr int kCrowdSize = 14;
    // The spectators walking their loop beside the lane; benchmarks ask for more of them on a
    // loop stretched along the lane by `stretch`, so the crowd stays as dense.
    static void buildCrowd(Engine& engine, int members = kCrowdSize, float stretch = 1);

    // A repeating pattern stretched behind the parent's other children, drifting endlessly. The
    // pattern has square corners: inset it by a rounded parent's corner radius.
    static RawImage& addScrollingBackdrop(Engine& engine, Transform& parent, Color tint,
                                          Vec2 texturesPerSecond = {0.04f, 0.025f}, float insetUnits = 0);

    // Breathes the object's scale by amplitude either way, passSeconds per grow or shrink.
    static TweenAnimations& addPulse(GameObject& target, float amplitude = 0.06f, float passSeconds = 0.6f);
    // Pops the object from nothing to its size with an overshoot every time it is switched on.
    static TweenAnimations& addPopIn(GameObject& target, float seconds = 0.35f);
    // Shows the object's children one after another every time it is switched on.
    static TweenAnimations& addRevealChildren(GameObject& target, float intervalSeconds = 0.15f);

    // The frame-rate text at the top left corner on a canvas above everything; hidden at first.
    static FPSDisplay& buildFrameRateOverlay(Engine& engine);
    // Also shows the spawner's counters ("DebugCounters") with it, in a tester's build only.
    static void showFrameRate(Engine& engine, bool visible);
    // A build for testers (Debug, or configured with LF_TEST_BUILD), not a player's.
    static bool testerBuild();
    // Flips the overlay and returns whether it is now shown.
    static bool toggleFrameRate(Engine& engine);
    static bool frameRateShown(const Engine& engine);

    static Template coinTemplate();
    // A short golden burst that removes itself when done.
    static Template coinArrivalTemplate();
};

} // namespace lf
