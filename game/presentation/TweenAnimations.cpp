/*
 * Starts the configured animation on enable and kills its tweens on disable. PlayAnimation leads
 * either to a timed sequence over the children or to as many as three independent tweens, which
 * run side by side with their own duration, ease and looping. The tweens are keyed by the object's
 * transform, which is how DoKill finds them without this class keeping any handles.
 */
#include "game/presentation/TweenAnimations.hpp"

#include "engine/core/Engine.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/tween/Tweener.hpp"
#include "engine/ui/RectTransform.hpp"

namespace lf {

namespace {

constexpr int kEndless = -1;

void shape(Tween& tween, Ease ease, bool loop, LoopType loopType) {
    tween.setEase(ease);
    // Without the loop flag loopType has no effect and the tween keeps its default loop count.
    if (loop) {
        tween.setLoops(kEndless, loopType);
    }
}

// World rotation has no shortcut; keyed by the transform like the others so one kill ends all.
std::shared_ptr<Tween> rotateWorld(Transform& t, Vec3 eulerDegrees, float durationSeconds) {
    Transform* p = &t;
    auto tween = Tween::quatTo([p] { return p->rotation(); }, [p](Quat q) { p->setRotation(q); },
                               eulerDegrees, durationSeconds, true);
    // The two lambdas hold a raw pointer, so the tween is also handed a weak reference to the
    // object that owns the transform.
    tween->setTarget(p, t.gameObject().weakSelf());
    return t.gameObject().engine().tweener().add(std::move(tween));
}

} // namespace

void TweenAnimations::onEnable() {
    PlayAnimation(animationType);
}

void TweenAnimations::onDisable() {
    DoKill();
}

void TweenAnimations::DoKill() {
    TweenShortcuts::kill(transform());
    // An interface element's anchored position is keyed by its rectangle, which is its transform.
    if (auto* rect = gameObject().getComponent<RectTransform>()) {
        TweenShortcuts::kill(*rect);
    }
}

void TweenAnimations::PlayAnimation(AnimationType type) {
    switch (type) {
    case AnimationType::None:
        return;
    case AnimationType::ToggleMultipleChildAfterFewSecs:
        // The children first take the opposite state: with toggle true they vanish together, then
        // appear one by one.
        for (const Weak<Transform>& child : childTransforms) {
            if (child) {
                child->gameObject().setActive(!toggle);
            }
        }
        // A component switched off and on again without its object keeps its old run otherwise.
        toggling_.stop();
        toggling_ = startSequence(ToggleChildrenOneByOne());
        return;
    case AnimationType::ScaleRotationPosition:
        playScale();
        playRotation();
        playPosition();
        return;
    }
}

Sequence TweenAnimations::ToggleChildrenOneByOne() {
    for (size_t i = 0; i < childTransforms.size(); ++i) {
        // The wait precedes each child, so with an interval of 0.5 the first changes after about
        // 0.5 seconds and the third after about 1.5.
        co_await waitSeconds(toggleInterval);
        // The list may have shrunk or the child been destroyed during the wait, so both are tested
        // now.
        if (i < childTransforms.size() && childTransforms[i]) {
            childTransforms[i]->gameObject().setActive(toggle);
        }
    }
}

void TweenAnimations::playScale() {
    if (!enableScale) {
        return;
    }
    transform().setLocalScale(startScale);
    auto tween = TweenShortcuts::scaleLocal(transform(), targetScale, scaleDuration);
    shape(*tween, scaleEaseType, loopScale, scaleLoopType);
}

void TweenAnimations::playRotation() {
    if (!enableRotation) {
        return;
    }
    // Unlike scale and position, no start value is written, so switching on again turns from the
    // angle where the last run was left.
    auto tween = localRotation
                     ? TweenShortcuts::rotateLocal(transform(), targetRotation, rotationDuration, true)
                     : rotateWorld(transform(), targetRotation, rotationDuration);
    shape(*tween, rotationEaseType, loopRotation, rotationLoopType);
}

void TweenAnimations::playPosition() {
    if (!enablePosition) {
        return;
    }
    std::shared_ptr<Tween> tween;
    // Tested before localPosition, which therefore has no say for interface elements. The z of
    // both positions is dropped, as an anchored position has only x and y.
    if (auto* rect = gameObject().getComponent<RectTransform>()) {
        rect->anchoredPosition = {startPosition.x, startPosition.y};
        tween = TweenShortcuts::anchorPos(*rect, {targetPosition.x, targetPosition.y}, positionDuration);
    } else if (localPosition) {
        transform().setLocalPosition(startPosition);
        tween = TweenShortcuts::moveLocal(transform(), targetPosition, positionDuration);
    } else {
        transform().setPosition(startPosition);
        tween = TweenShortcuts::move(transform(), targetPosition, positionDuration);
    }
    shape(*tween, positionEaseType, loopPosition, positionLoopType);
}

} // namespace lf
