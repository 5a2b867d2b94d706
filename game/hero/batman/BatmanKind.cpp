/*
 * Describes the thrower to the registry and builds its object: handler and animator on the root, a
 * leaning model below them that holds the hand blade, and a separate flying blade. The clips only
 * pose the model and sound the throw; HeroBatmanHandler's sequence swaps and moves the blades, so
 * clip lengths and its waits have to agree. Tracks find the model by its child name, and the
 * animator picks a state by its place in the list.
 */
#include "game/hero/batman/BatmanKind.hpp"

#include <cmath>

#include "engine/animation/AnimationClip.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "game/hero/HeroFigure.hpp"
#include "game/hero/batman/BatmanAnimationCalls.hpp"
#include "game/hero/batman/HeroBatmanHandler.hpp"

namespace lf {

namespace {

constexpr const char* kAttackTag = "Attack";

// Thrower clips: the wind-up matches the sequence's 0.9 s wait, the catch its 0.65 s.
constexpr float kThrowClipSeconds = 0.9f;
constexpr float kThrowSoundAt = 0.8f;
constexpr float kCatchClipSeconds = 0.65f;
constexpr Vec3 kHand{0.3f, 0.6f, 0.22f};

// The thrower's model leans back while winding up and snaps forward as it throws.
std::shared_ptr<AnimationClip> throwClip() {
    auto clip = HeroFigure::makeClip("Throw", kThrowClipSeconds, false);
    clip->events = {{kThrowSoundAt, "ShootSound"}};
    clip->tracks.push_back([](GameObject& o, float t) {
        Transform* model = o.transform().find("Model");
        if (!model) {
            return;
        }
        // Leans back in proportion to time, -9 degrees at 0.4 s, and nears -18 just as the snap to
        // 12 and the sound fall due at 0.8 s.
        float pitch = t < kThrowSoundAt ? -18 * t / kThrowSoundAt : 12;
        model->setLocalRotation(Quat::fromEuler({pitch, 0, 0}));
    });
    return clip;
}

std::shared_ptr<AnimationClip> catchClip() {
    auto clip = HeroFigure::makeClip("Catch", kCatchClipSeconds, false);
    clip->tracks.push_back([](GameObject& o, float t) {
        if (Transform* model = o.transform().find("Model")) {
            // Starts at the 12 degrees the throw ends on and returns evenly to upright: 6 degrees
            // at 0.325 s and 0 at the end, so idle takes over without a jump.
            float pitch = 12 * (1 - clamp01(t / kCatchClipSeconds));
            model->setLocalRotation(Quat::fromEuler({pitch, 0, 0}));
        }
    });
    return clip;
}

std::shared_ptr<AnimationClip> idleClip() {
    auto clip = HeroFigure::makeClip("Idle", 1.6f, true);
    clip->tracks.push_back([](GameObject& o, float t) {
        if (Transform* model = o.transform().find("Model")) {
            model->setLocalRotation(Quat::identity());
            // One full sine per 1.6 s clip, so the loop closes smoothly; the height peaks at 1.03
            // at 0.4 s.
            model->setLocalScale({1, 1 + 0.03f * std::sin(2 * kPi * t / 1.6f), 1});
        }
    });
    return clip;
}

// The thrower has no values beyond the shared attack cycle.
void readValues(const DataEntry&, HeroSetup&, Log&) {}

Template build(const HeroSetup& setup, const ClipRef& sound) {
    using F = HeroFigure;
    // Made on the first build and shared by every thrower, so the tracks look the model up on the
    // object passed in and keep no state.
    static const auto idle = idleClip();
    static const auto throwing = throwClip();
    static const auto catching = catchClip();
    return {setup.name, [setup, sound](GameObject& o) {
                auto& hero = o.addComponent<HeroBatmanHandler>();
                F::placeHero(o, setup, hero);
                hero.shootSound = sound;
                // The throw clip plays on the hero's own object, where ShootSound is received.
                auto& animator = o.addComponent<Animator>();
                animator.addState("Idle", idle);
                animator.addState("Throw", throwing);
                animator.addState("Catch", catching);
                // The order must match the handler's Idle 0, Attack 1 and kCatch 2.
                animator.setStateSelector(F::selectByAnim({"Idle", "Throw", "Catch"}));
                hero.heroAnimator = &animator;

                GameObject& model = F::child(o, "Model");
                model.addComponent<BatmanAnimationCalls>();
                F::addFigure(model, setup, 1);
                GameObject& hand = F::child(model, "BuzzToShow", kHand);
                F::look(hand, RenderShape::Box, {0.3f, 0.08f, 0.3f}, setup.attack);
                hero.buzzToShow = &hand;

                // A child of the hero and not of the model, so the lean does not tilt it. It stays
                // inactive until the sequence launches it.
                GameObject& flying = F::child(o, "BuzzToThrow", kHand);
                flying.setTag(kAttackTag);
                flying.addComponent<SphereCollider>(Vec3{0, -0.15f, 0}, 0.45f).isTrigger = true;
                F::look(flying, RenderShape::Box, {0.42f, 0.1f, 0.42f}, setup.attack);
                flying.setActive(false);
                hero.buzzToThrow = &flying;
            }};
}

} // namespace

HeroKindEntry BatmanKind::entry() {
    return {HeroKind::Thrower, &readValues, &build, kAttackTag, AttackEffect{.damage = 1}};
}

} // namespace lf
