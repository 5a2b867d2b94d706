/*
 * Assembles the smasher from clips computed in code, per-level values and a small tree of child
 * objects. The entry hands out readValues, which stores the levels found in the data, and build,
 * which returns a template that creates the object. The hero sits on the root, moveParent below
 * it, and the model, the trigger and the dust below that. The model's clips write only its local
 * transform, so they add to the path HeroHulkHandler tweens on the parent.
 */
#include "game/hero/hulk/HulkKind.hpp"

#include <cmath>

#include "engine/animation/AnimationClip.hpp"
#include "engine/animation/ClipPlayer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "game/hero/HeroFigure.hpp"
#include "game/hero/hulk/HeroHulkHandler.hpp"
#include "game/hero/hulk/HulkAnimationCalls.hpp"

namespace lf {

namespace {

// Used for both the trigger object and the kind's entry, so the two cannot drift apart.
constexpr const char* kAttackTag = "SmashAttack";

// Smash clip: leaves the ground, lands, and is over. The jump tween's travel time per level is tuned
// to the landing time over the clip speed, so the hero lands as the jump arrives.
constexpr float kSmashJumpAt = 0.25f;
constexpr float kSmashLandAt = 1.65f;
constexpr float kSmashEndAt = 2.0f;
constexpr float kSmashHopHeight = 1.8f;

// A slow breath on the object the clip animates.
std::shared_ptr<AnimationClip> idleClip() {
    auto clip = HeroFigure::makeClip("Idle", 1.6f, true);
    clip->tracks.push_back([](GameObject& o, float t) {
        // One loop is one full sine wave, so the end meets the start without a jump. The height
        // stays between 0.97 and 1.03, with the peak at t = 0.4.
        float breath = 1 + 0.03f * std::sin(2 * kPi * t / 1.6f);
        o.transform().setLocalScale({1, breath, 1});
        // Each of the model's clips writes both scale and position, because the clip before it may
        // have left the model squashed or lifted.
        o.transform().setLocalPosition(Vec3::zero());
    });
    return clip;
}

std::shared_ptr<AnimationClip> smashClip() {
    auto clip = HeroFigure::makeClip("Smash", kSmashEndAt, false);
    clip->events = {{kSmashJumpAt, "StartJumpMove"},
                    {kSmashLandAt, "ApplySmashAttack"},
                    {kSmashEndAt, "SmashAnimationEnd"}};
    clip->tracks.push_back([](GameObject& o, float t) {
        Transform& model = o.transform();
        if (t < kSmashJumpAt) {
            // The crouch before the jump: the height sinks evenly from 1 to 0.85, so at t = 0.125
            // it is 0.925.
            model.setLocalScale({1.05f, 1 - 0.15f * t / kSmashJumpAt, 1.05f});
            model.setLocalPosition(Vec3::zero());
        } else if (t < kSmashLandAt) {
            // k runs from 0 to 1 over the 1.4 seconds in the air. Half a sine wave starts and ends
            // on the ground: at t = 0.95, k is 0.5 and the model is at its highest, 1.8.
            float k = (t - kSmashJumpAt) / (kSmashLandAt - kSmashJumpAt);
            model.setLocalScale(Vec3::one());
            model.setLocalPosition({0, kSmashHopHeight * std::sin(kPi * k), 0});
        } else {
            // The landing squash eases out: at touchdown the model is 1.1 wide and 0.8 high, at t
            // = 1.825 it is 1.05 and 0.9, and at the end it is back to 1. The clamp holds that
            // pose for any later time.
            float k = clamp01((t - kSmashLandAt) / (kSmashEndAt - kSmashLandAt));
            model.setLocalScale({1.1f - 0.1f * k, 0.8f + 0.2f * k, 1.1f - 0.1f * k});
            model.setLocalPosition(Vec3::zero());
        }
    });
    return clip;
}

std::shared_ptr<AnimationClip> walkClip() {
    auto clip = HeroFigure::makeClip("WalkBack", 0.5f, true);
    clip->tracks.push_back([](GameObject& o, float t) {
        o.transform().setLocalScale(Vec3::one());
        // The absolute value folds the wave's lower half up, giving two steps per loop, with peaks
        // of 0.08 at t = 0.125 and t = 0.375.
        o.transform().setLocalPosition({0, 0.08f * std::abs(std::sin(2 * kPi * t / 0.5f)), 0});
    });
    return clip;
}

// The dust ring of a smash spreads and fades while it is on; its burst starts with it.
std::shared_ptr<AnimationClip> dustClip() {
    auto clip = HeroFigure::makeClip("Dust", 0.6f, false);
    clip->tracks.push_back([](GameObject& o, float t) {
        float k = clamp01(t / 0.6f);
        // The ring grows from 1 to 4.5 times its size as it fades: at t = 0.3, k is 0.5, the scale
        // 2.75 and the alpha 0.4.
        float s = 1 + 3.5f * k;
        o.transform().setLocalScale({s, 1, s});
        o.forEachComponentInChildren<Renderable>([k](Renderable& ring) { ring.color.a = 0.8f * (1 - k); });
        // Only the first 0.12 seconds may start the burst. Without that limit, a burst that
        // finished early would be played again while the ring is still spreading.
        if (auto* burst = o.getComponent<ParticleEffect>(); burst && !burst->isPlaying() && k < 0.2f) {
            burst->play();
        }
    });
    return clip;
}

// One entry for each attack level from 0 to 3, used where the setup has no levels of its own.
const std::vector<float> kSmashSpeedByLevel{1, 1, 1, 1};
const std::vector<float> kTravelTimeByLevel{1.65f, 1.65f, 1.65f, 1.65f};

void readValues(const DataEntry& hero, HeroSetup& s, Log& log) {
    // build looks the levels up under these same keys, so a key renamed here must be renamed there
    // too.
    for (auto [key, fallback] : {std::pair{"smashSpeedByLevel", &kSmashSpeedByLevel},
                                 std::pair{"travelTimeByLevel", &kTravelTimeByLevel}}) {
        s.ownLevels[key] = HeroKinds::readLevels(hero, key, s.levels(key, *fallback), 0.1f, 10, s.name, log);
    }
}

Template build(const HeroSetup& setup, const ClipRef& sound) {
    using F = HeroFigure;
    // Made on the first call and shared by all smashers. That works because the tracks receive the
    // object to pose as an argument and keep no state between calls.
    static const auto idle = idleClip();
    static const auto smash = smashClip();
    static const auto walk = walkClip();
    static const auto dust = dustClip();
    // Setup and sound are captured by copy, since the template is used after this call has
    // returned.
    return {setup.name, [setup, sound](GameObject& o) {
                auto& hero = o.addComponent<HeroHulkHandler>();
                F::placeHero(o, setup, hero);
                hero.smashSpeedByLevel = setup.levels("smashSpeedByLevel", kSmashSpeedByLevel);
                hero.travelTimeByLevel = setup.levels("travelTimeByLevel", kTravelTimeByLevel);
                hero.smashSound = sound;

                // The jump tween and the model's clips both write a local position. Giving each
                // its own object keeps them from overwriting one another.
                GameObject& moveParent = F::child(o, "MoveParent");
                hero.moveParent = &moveParent.transform();
                GameObject& model = F::child(moveParent, "Model");
                F::addFigure(model, setup, 1.35f);
                auto& animator = model.addComponent<Animator>();
                animator.addState("Idle", idle);
                // Only this state is tied to AttackSpeed, the value HeroHulkHandler sets from the
                // attack level.
                animator.addState("Smash", smash, "AttackSpeed");
                animator.addState("WalkBack", walk);
                // The order must match the hero's "Anim" values: Idle is 0, Attack is 1 and
                // kWalkBack is 2.
                animator.setStateSelector(F::selectByAnim({"Idle", "Smash", "WalkBack"}));
                hero.heroAnimator = &animator;
                model.addComponent<HulkAnimationCalls>().heroHulkHandler = &hero;

                GameObject& smashCollider = F::child(moveParent, "SmashAttackCollider");
                smashCollider.setTag(kAttackTag);
                auto& trigger = smashCollider.addComponent<SphereCollider>(Vec3{0, 0.1f, 0}, 0.5f);
                trigger.isTrigger = true;
                Color ring = setup.attack;
                ring.a = 0.7f;
                F::look(smashCollider, RenderShape::Sprite, {1, 1, 1}, ring, {0, 0.03f, 0});
                // Stays off until ApplySmashAttack switches it on, so the hero touches nothing
                // while idle or walking.
                smashCollider.setActive(false);
                hero.smashAttackCollider = &smashCollider.transform();

                GameObject& particle = F::child(moveParent, "SmashParticle", {0, 0.02f, 0});
                F::look(particle, RenderShape::Sprite, {1, 1, 1}, setup.attack).sortBias = 1;
                // As a child of the particle it grows with it, and the dust clip's walk through
                // the children fades it too.
                GameObject& diagonal = F::child(particle, "Diagonal");
                diagonal.transform().setLocalRotation(Quat::fromEuler({0, 45, 0}));
                F::look(diagonal, RenderShape::Sprite, {1, 1, 1}, setup.attack).sortBias = 1;
                auto& burst = particle.addComponent<ParticleEffect>();
                burst.color = setup.attack;
                burst.count = 28;
                burst.startSpeed = 4;
                auto& player = particle.addComponent<ClipPlayer>();
                player.addClip(dust);
                // ApplySmashAttack only switches the object on, so the clip has to start by
                // itself.
                player.playAutomatically = "Dust";
                particle.setActive(false);
                hero.smashParticle = &particle.transform();
            }};
}

} // namespace

HeroKindEntry HulkKind::entry() {
    // One smash kills whatever it touches.
    return {HeroKind::Smasher, &readValues, &build, kAttackTag,
            AttackEffect{.damage = 100, .crushing = true}};
}

} // namespace lf
