#pragma once

#include <memory>

#include "engine/core/Math.hpp"

namespace lf {

class Tween;
class Transform;
class Graphic;
class RectTransform;

// Tweens of the usual scene properties, started on the engine's tweener. Each is keyed by the
// transform or widget it moves (for killing) and dies with its object.
class TweenShortcuts {
public:
    static std::shared_ptr<Tween> move(Transform& t, Vec3 world, float durationSeconds);
    static std::shared_ptr<Tween> moveLocal(Transform& t, Vec3 local, float durationSeconds);
    // The shortest way unless literalAngles, which turns through the Euler angles as given.
    static std::shared_ptr<Tween> rotateLocal(Transform& t, Vec3 eulerDegrees, float durationSeconds,
                                              bool literalAngles = false);
    static std::shared_ptr<Tween> scaleLocal(Transform& t, Vec3 scale, float durationSeconds);
    static std::shared_ptr<Tween> fade(Graphic& g, float endAlpha, float durationSeconds);
    static std::shared_ptr<Tween> anchorPos(RectTransform& rt, Vec2 end, float durationSeconds);
    static std::shared_ptr<Tween> anchorPosX(RectTransform& rt, float endX, float durationSeconds);
    // Kills every tween started here on this transform (or widget).
    static int kill(Transform& t, bool complete = false);
    static int kill(Graphic& g, bool complete = false);
    static int kill(RectTransform& rt, bool complete = false);
};

} // namespace lf
