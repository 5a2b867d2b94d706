#include "content/templates/HeroTemplates.hpp"

#include <cmath>
#include <memory>

#include "content/audio/SoundBank.hpp"
#include "engine/animation/AnimationClip.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/animation/ClipPlayer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/render/Renderable.hpp"
#include "game/hero/batman/BatmanAnimationCalls.hpp"
#include "game/hero/batman/HeroBatmanHandler.hpp"
#include "game/hero/eyebolt/EyeBoltAnimationCalls.hpp"
#include "game/hero/eyebolt/HeroEyeBoltHandler.hpp"
#include "game/hero/hulk/HeroHulkHandler.hpp"
#include "game/hero/hulk/HulkAnimationCalls.hpp"

namespace lf {

namespace {

constexpr float kBodyHeight = 1.0f;
constexpr float kHeadDiameter = 0.36f;
constexpr float kHeadY = kBodyHeight + kHeadDiameter * 0.45f;

// Smash clip: leaves the ground, lands, and is over. The jump tween's travel time per level is tuned
// to the landing time over the clip speed, so the hero lands as the jump arrives.
constexpr float kSmashJumpAt = 0.25f;
constexpr float kSmashLandAt = 1.65f;
constexpr float kSmashEndAt = 2.0f;
constexpr float kSmashHopHeight = 1.8f;

// Laser clip: the beam is on between these clip times; the attack ends with the clip.
constexpr float kBeamOnAt = 0.35f;
constexpr float kBeamOffAt = 1.25f;
constexpr float kBeamGrowSeconds = 0.1f;
constexpr float kLaserEndAt = 1.5f;
constexpr float kBeamLength = 11;

// Thrower clips: the wind-up matches the sequence's 0.9 s wait, the catch its 0.65 s.
constexpr float kThrowClipSeconds = 0.9f;
constexpr float kThrowSoundAt = 0.8f;
constexpr float kCatchClipSeconds = 0.65f;
constexpr Vec3 kHand{0.3f, 0.6f, 0.22f};

GameObject& child(GameObject& parent, const char* name, Vec3 at = {}) {
    GameObject& o = parent.engine().createObject(name, &parent.transform());
    o.transform().setLocalPosition(at);
    return o;
}

Renderable& look(GameObject& o, RenderShape shape, Vec3 size, Color color, Vec3 offset = {}) {
    auto& r = o.addComponent<Renderable>();
    r.shape = shape;
    r.size = size;
    r.color = color;
    r.offset = offset;
    return r;
}

void addFigure(GameObject& model, const HeroSetup& setup, float bulk) {
    look(child(model, "Body", {0, kBodyHeight * 0.5f, 0}), RenderShape::Capsule,
         {0.42f * bulk, kBodyHeight, 0.42f * bulk}, setup.body);
    look(child(model, "Head", {0, kHeadY, 0}), RenderShape::Sphere,
         {kHeadDiameter, kHeadDiameter, kHeadDiameter}, setup.head);
}

ParticleEffect& addUpgradeBurst(GameObject& root) {
    auto& burst = child(root, "UpgradeParticle", {0, 0.1f, 0}).addComponent<ParticleEffect>();
    burst.count = 24;
    burst.color = Color{1, 0.85f, 0.25f, 1};
    burst.startSpeed = 3.5f;
    burst.lifetimeSeconds = 0.7f;
    burst.size = 0.14f;
    return burst;
}

std::shared_ptr<AnimationClip> makeClip(const char* name, float lengthSeconds, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->lengthSeconds = lengthSeconds;
    clip->loop = loop;
    return clip;
}

// "Anim" value i selects the i-th state.
Animator::StateSelector selectByAnim(std::vector<std::string> states) {
    return [states = std::move(states)](const Animator& animator) -> std::string {
        int value = animator.getInteger("Anim");
        return value >= 0 && value < static_cast<int>(states.size()) ? states[value] : "";
    };
}

// A slow breath on the object the clip animates.
std::shared_ptr<AnimationClip> idleClip() {
    auto clip = makeClip("Idle", 1.6f, true);
    clip->tracks.push_back([](GameObject& o, float t) {
        float breath = 1 + 0.03f * std::sin(2 * kPi * t / 1.6f);
        o.transform().setLocalScale({1, breath, 1});
        o.transform().setLocalPosition(Vec3::zero());
    });
    return clip;
}

std::shared_ptr<AnimationClip> smashClip() {
    auto clip = makeClip("Smash", kSmashEndAt, false);
    clip->events = {{kSmashJumpAt, "StartJumpMove"},
                    {kSmashLandAt, "ApplySmashAttack"},
                    {kSmashEndAt, "SmashAnimationEnd"}};
    clip->tracks.push_back([](GameObject& o, float t) {
        Transform& model = o.transform();
        if (t < kSmashJumpAt) {
            model.setLocalScale({1.05f, 1 - 0.15f * t / kSmashJumpAt, 1.05f});
            model.setLocalPosition(Vec3::zero());
        } else if (t < kSmashLandAt) {
            float k = (t - kSmashJumpAt) / (kSmashLandAt - kSmashJumpAt);
            model.setLocalScale(Vec3::one());
            model.setLocalPosition({0, kSmashHopHeight * std::sin(kPi * k), 0});
        } else {
            float k = clamp01((t - kSmashLandAt) / (kSmashEndAt - kSmashLandAt));
            model.setLocalScale({1.1f - 0.1f * k, 0.8f + 0.2f * k, 1.1f - 0.1f * k});
            model.setLocalPosition(Vec3::zero());
        }
    });
    return clip;
}

std::shared_ptr<AnimationClip> walkClip() {
    auto clip = makeClip("WalkBack", 0.5f, true);
    clip->tracks.push_back([](GameObject& o, float t) {
        o.transform().setLocalScale(Vec3::one());
        o.transform().setLocalPosition({0, 0.08f * std::abs(std::sin(2 * kPi * t / 0.5f)), 0});
    });
    return clip;
}

// The dust ring of a smash spreads and fades while it is on; its burst starts with it.
std::shared_ptr<AnimationClip> dustClip() {
    auto clip = makeClip("Dust", 0.6f, false);
    clip->tracks.push_back([](GameObject& o, float t) {
        float k = clamp01(t / 0.6f);
        float s = 1 + 3.5f * k;
        o.transform().setLocalScale({s, 1, s});
        std::vector<Renderable*> rings;
        o.getComponentsInChildren(rings);
        for (Renderable* ring : rings) {
            ring->color.a = 0.8f * (1 - k);
        }
        if (auto* burst = o.getComponent<ParticleEffect>(); burst && !burst->isPlaying() && k < 0.2f) {
            burst->play();
        }
    });
    return clip;
}

// The thrower's model leans back while winding up and snaps forward as it throws.
std::shared_ptr<AnimationClip> throwClip() {
    auto clip = makeClip("Throw", kThrowClipSeconds, false);
    clip->events = {{kThrowSoundAt, "ShootSound"}};
    clip->tracks.push_back([](GameObject& o, float t) {
        Transform* model = o.transform().find("Model");
        if (!model) {
            return;
        }
        float pitch = t < kThrowSoundAt ? -18 * t / kThrowSoundAt : 12;
        model->setLocalRotation(Quat::fromEuler({pitch, 0, 0}));
    });
    return clip;
}

std::shared_ptr<AnimationClip> catchClip() {
    auto clip = makeClip("Catch", kCatchClipSeconds, false);
    clip->tracks.push_back([](GameObject& o, float t) {
        if (Transform* model = o.transform().find("Model")) {
            float pitch = 12 * (1 - clamp01(t / kCatchClipSeconds));
            model->setLocalRotation(Quat::fromEuler({pitch, 0, 0}));
        }
    });
    return clip;
}

std::shared_ptr<AnimationClip> throwerIdleClip() {
    auto clip = makeClip("Idle", 1.6f, true);
    clip->tracks.push_back([](GameObject& o, float t) {
        if (Transform* model = o.transform().find("Model")) {
            model->setLocalRotation(Quat::identity());
            model->setLocalScale({1, 1 + 0.03f * std::sin(2 * kPi * t / 1.6f), 1});
        }
    });
    return clip;
}

void showBeam(GameObject& model, float t) {
    Transform* beam = model.transform().find("Beam");
    if (!beam) {
        return;
    }
    bool on = t >= kBeamOnAt && t < kBeamOffAt;
    beam->gameObject().setActive(on);
    if (on) {
        beam->setLocalScale({1, 1, std::max(0.01f, clamp01((t - kBeamOnAt) / kBeamGrowSeconds))});
    }
}

std::shared_ptr<AnimationClip> laserClip() {
    auto clip = makeClip("Laser", kLaserEndAt, false);
    clip->events = {{kBeamOnAt, "PlayHeroLaserSound"}, {kLaserEndAt, "EndAttack"}};
    clip->tracks.push_back([](GameObject& o, float t) {
        showBeam(o, t);
        // The head swells a little while the beam is on.
        if (Transform* head = o.transform().find("Head")) {
            float s = t >= kBeamOnAt && t < kBeamOffAt ? 1.15f : 1.0f;
            head->setLocalScale({s, s, s});
        }
    });
    return clip;
}

std::shared_ptr<AnimationClip> laserIdleClip() {
    auto clip = makeClip("Idle", 1.6f, true);
    clip->tracks.push_back([](GameObject& o, float t) {
        showBeam(o, -1);
        if (Transform* head = o.transform().find("Head")) {
            head->setLocalScale(Vec3::one());
        }
        o.transform().setLocalScale({1, 1 + 0.03f * std::sin(2 * kPi * t / 1.6f), 1});
    });
    return clip;
}

void placeHero(GameObject& root, const HeroSetup& setup, HeroAttackManager& hero) {
    root.setName(setup.name);
    hero.attackDelayByLevel = setup.attackDelayByLevel;
    hero.timetoAttack = setup.timetoAttack;
    hero.patternDelay = setup.patternDelay;
    hero.isActivated = setup.activated;
    hero.upgradeAttackSpeedParticle = &addUpgradeBurst(root);
}

} // namespace

ClipRef HeroTemplates::soundNamed(const SoundBank& sounds, const std::string& name) {
    const std::pair<const char*, ClipRef> named[] = {
        {"smash", sounds.smash},     {"shot", sounds.shot},   {"laser", sounds.laser},
        {"upgrade", sounds.upgrade}, {"click", sounds.click}, {"killPop", sounds.killPop},
    };
    for (const auto& [key, clip] : named) {
        if (name == key) {
            return clip;
        }
    }
    return nullptr;
}

Template HeroTemplates::hero(const HeroSetup& setup, const SoundBank& sounds) {
    switch (setup.kind) {
    case HeroKind::Smasher:
        return smasher(setup, sounds);
    case HeroKind::Laser:
        return laser(setup, sounds);
    case HeroKind::Thrower:
        break;
    }
    return thrower(setup, sounds);
}

Template HeroTemplates::smasher(const HeroSetup& setup, const SoundBank& sounds) {
    static const auto idle = idleClip();
    static const auto smash = smashClip();
    static const auto walk = walkClip();
    static const auto dust = dustClip();
    ClipRef sound = soundNamed(sounds, setup.sound);
    return {setup.name, [setup, sound](GameObject& o) {
                auto& hero = o.addComponent<HeroHulkHandler>();
                placeHero(o, setup, hero);
                hero.smashSpeedByLevel = setup.speedByLevel;
                hero.travelTimeByLevel = setup.travelTimeByLevel;
                hero.smashSound = sound;

                GameObject& moveParent = child(o, "MoveParent");
                hero.moveParent = &moveParent.transform();
                GameObject& model = child(moveParent, "Model");
                addFigure(model, setup, 1.35f);
                auto& animator = model.addComponent<Animator>();
                animator.addState("Idle", idle);
                animator.addState("Smash", smash, "AttackSpeed");
                animator.addState("WalkBack", walk);
                animator.setStateSelector(selectByAnim({"Idle", "Smash", "WalkBack"}));
                hero.heroAnimator = &animator;
                model.addComponent<HulkAnimationCalls>().heroHulkHandler = &hero;

                GameObject& smashCollider = child(moveParent, "SmashAttackCollider");
                smashCollider.setTag("SmashAttack");
                auto& trigger = smashCollider.addComponent<SphereCollider>(Vec3{0, 0.1f, 0}, 0.5f);
                trigger.isTrigger = true;
                Color ring = setup.attack;
                ring.a = 0.7f;
                look(smashCollider, RenderShape::Sprite, {1, 1, 1}, ring, {0, 0.03f, 0});
                smashCollider.setActive(false);
                hero.smashAttackCollider = &smashCollider.transform();

                GameObject& particle = child(moveParent, "SmashParticle", {0, 0.02f, 0});
                look(particle, RenderShape::Sprite, {1, 1, 1}, setup.attack).sortBias = 1;
                GameObject& diagonal = child(particle, "Diagonal");
                diagonal.transform().setLocalRotation(Quat::fromEuler({0, 45, 0}));
                look(diagonal, RenderShape::Sprite, {1, 1, 1}, setup.attack).sortBias = 1;
                auto& burst = particle.addComponent<ParticleEffect>();
                burst.color = setup.attack;
                burst.count = 28;
                burst.startSpeed = 4;
                auto& player = particle.addComponent<ClipPlayer>();
                player.addClip(dust);
                player.playAutomatically = "Dust";
                particle.setActive(false);
                hero.smashParticle = &particle.transform();
            }};
}

Template HeroTemplates::thrower(const HeroSetup& setup, const SoundBank& sounds) {
    static const auto idle = throwerIdleClip();
    static const auto throwing = throwClip();
    static const auto catching = catchClip();
    ClipRef sound = soundNamed(sounds, setup.sound);
    return {setup.name, [setup, sound](GameObject& o) {
                auto& hero = o.addComponent<HeroBatmanHandler>();
                placeHero(o, setup, hero);
                hero.shootSound = sound;
                // The throw clip plays on the hero's own object, where ShootSound is received.
                auto& animator = o.addComponent<Animator>();
                animator.addState("Idle", idle);
                animator.addState("Throw", throwing);
                animator.addState("Catch", catching);
                animator.setStateSelector(selectByAnim({"Idle", "Throw", "Catch"}));
                hero.heroAnimator = &animator;

                GameObject& model = child(o, "Model");
                model.addComponent<BatmanAnimationCalls>();
                addFigure(model, setup, 1);
                GameObject& hand = child(model, "BuzzToShow", kHand);
                look(hand, RenderShape::Box, {0.3f, 0.08f, 0.3f}, setup.attack);
                hero.buzzToShow = &hand;

                GameObject& flying = child(o, "BuzzToThrow", kHand);
                flying.setTag("Attack");
                flying.addComponent<SphereCollider>(Vec3{0, -0.15f, 0}, 0.45f).isTrigger = true;
                look(flying, RenderShape::Box, {0.42f, 0.1f, 0.42f}, setup.attack);
                flying.setActive(false);
                hero.buzzToThrow = &flying;
            }};
}

Template HeroTemplates::laser(const HeroSetup& setup, const SoundBank& sounds) {
    static const auto idle = laserIdleClip();
    static const auto laser = laserClip();
    ClipRef sound = soundNamed(sounds, setup.sound);
    return {setup.name, [setup, sound](GameObject& o) {
                auto& hero = o.addComponent<HeroEyeBoltHandler>();
                placeHero(o, setup, hero);
                hero.animationSpeedByLevel = setup.speedByLevel;
                hero.heroLaserSound = sound;

                GameObject& model = child(o, "Model");
                addFigure(model, setup, 1);
                auto& animator = model.addComponent<Animator>();
                animator.addState("Idle", idle);
                animator.addState("Laser", laser, "AnimSpeed");
                animator.setStateSelector(selectByAnim({"Idle", "Laser"}));
                hero.heroAnimator = &animator;
                model.addComponent<EyeBoltAnimationCalls>().heroEyeBoltManager = &hero;

                // From the eyes down to enemy height at the far end of the beam.
                Vec3 eyes{0, kHeadY + 0.02f, kHeadDiameter * 0.4f};
                float pitch = std::atan2(eyes.y - 0.4f, kBeamLength) * kRadToDeg;
                GameObject& beam = child(model, "Beam", eyes);
                beam.setTag("Attack");
                beam.transform().setLocalRotation(Quat::fromEuler({pitch, 0, 0}));
                beam.addComponent<BoxCollider>(Vec3{0, 0, kBeamLength * 0.5f},
                                               Vec3{0.45f, 0.45f, kBeamLength})
                    .isTrigger = true;
                look(beam, RenderShape::Box, {0.14f, 0.14f, kBeamLength}, setup.attack,
                     {0, 0, kBeamLength * 0.5f});
                beam.setActive(false);
            }};
}

} // namespace lf
