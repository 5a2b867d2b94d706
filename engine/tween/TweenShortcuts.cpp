/*
 * Builds tweens that read and write one scene property through a captured raw pointer and puts
 * them on the engine's tweener. They pass through start, which ties each to a component's address,
 * the key the kill overloads search by, and to the life of the owning object, so the pointer is
 * not used once that object is gone. The returned tween is already queued, yet its start value is
 * read only after its delay.
 */
#include "engine/tween/TweenShortcuts.hpp"

#include "engine/core/Engine.hpp"
#include "engine/tween/Tweener.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace lf {

namespace {

// Key and owner are separate: a fade is keyed by its graphic and an anchor move by its rect
// transform, so killing one leaves the other running even on the same object.
std::shared_ptr<Tween> start(GameObject& owner, const void* key, std::shared_ptr<Tween> tween) {
    tween->setTarget(key, owner.weakSelf());
    return owner.engine().tweener().add(std::move(tween));
}

} // namespace

// The moves' functions hold only the transform, small enough to live inside them: a move (a hero's
// throw, say) allocates nothing beyond its recycled tween.
std::shared_ptr<Tween> TweenShortcuts::move(Transform& t, Vec3 world, float durationSeconds) {
    Transform* p = &t;
    return start(t.gameObject(), p,
                 Tween::make([p] { return Tween::packVec3(p->position()); },
                             [p](const TweenValue& v) { p->setPosition(Tween::unpackVec3(v)); },
                             Tween::packVec3(world), 3, durationSeconds));
}

std::shared_ptr<Tween> TweenShortcuts::moveLocal(Transform& t, Vec3 local, float durationSeconds) {
    Transform* p = &t;
    return start(t.gameObject(), p,
                 Tween::make([p] { return Tween::packVec3(p->localPosition()); },
                             [p](const TweenValue& v) { p->setLocalPosition(Tween::unpackVec3(v)); },
                             Tween::packVec3(local), 3, durationSeconds));
}

// From a rotation of 0, a target of 270 about one axis turns 90 the other way by default; with
// literalAngles it passes through all 270 degrees.
std::shared_ptr<Tween> TweenShortcuts::rotateLocal(Transform& t, Vec3 eulerDegrees, float durationSeconds,
                                                   bool literalAngles) {
    Transform* p = &t;
    return start(t.gameObject(), p,
                 Tween::quatTo([p] { return p->localRotation(); }, [p](Quat q) { p->setLocalRotation(q); },
                               eulerDegrees, durationSeconds, literalAngles));
}

std::shared_ptr<Tween> TweenShortcuts::scaleLocal(Transform& t, Vec3 scale, float durationSeconds) {
    Transform* p = &t;
    return start(t.gameObject(), p,
                 Tween::vec3To([p] { return p->localScale(); }, [p](Vec3 v) { p->setLocalScale(v); }, scale,
                               durationSeconds));
}

// Writes alpha only, so a change to the other colour channels during the fade is kept.
std::shared_ptr<Tween> TweenShortcuts::fade(Graphic& g, float endAlpha, float durationSeconds) {
    Graphic* p = &g;
    return start(g.gameObject(), p,
                 Tween::floatTo([p] { return p->alpha(); }, [p](float a) { p->setAlpha(a); }, endAlpha,
                                durationSeconds));
}

std::shared_ptr<Tween> TweenShortcuts::anchorPos(RectTransform& rt, Vec2 end, float durationSeconds) {
    RectTransform* p = &rt;
    return start(rt.gameObject(), p,
                 Tween::vec2To([p] { return p->anchoredPosition; }, [p](Vec2 v) { p->anchoredPosition = v; },
                               end, durationSeconds));
}

// Leaves y alone, so something else can move it meanwhile; anchorPos writes both axes at each
// step.
std::shared_ptr<Tween> TweenShortcuts::anchorPosX(RectTransform& rt, float endX, float durationSeconds) {
    RectTransform* p = &rt;
    return start(rt.gameObject(), p,
                 Tween::floatTo([p] { return p->anchoredPosition.x; },
                                [p](float x) { p->anchoredPosition.x = x; }, endX, durationSeconds));
}

// Matching is by address, so moves, rotations and scalings on t end together; complete = true
// writes their final values.
int TweenShortcuts::kill(Transform& t, bool complete) {
    return t.gameObject().engine().tweener().killTarget(&t, complete);
}

int TweenShortcuts::kill(Graphic& g, bool complete) {
    return g.engine().tweener().killTarget(&g, complete);
}

int TweenShortcuts::kill(RectTransform& rt, bool complete) {
    return rt.engine().tweener().killTarget(&rt, complete);
}

} // namespace lf
