/*
 * Describes the laser hero to the registry and builds its object: the handler on the root, and
 * below it a model with the animator, figure, event relay and beam. The clip drives the attack:
 * its track switches and grows the beam, while its events go through the relay to the handler for
 * the sound and the end. Tracks and events find their targets by name, so child and event names
 * must stay in step.
 */
#include "game/hero/eyebolt/EyeBoltKind.hpp"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationClip.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "game/hero/HeroFigure.hpp"
#include "game/hero/eyebolt/EyeBoltAnimationCalls.hpp"
#include "game/hero/eyebolt/HeroEyeBoltHandler.hpp"

namespace lf {

namespace {

constexpr const char* kAttackTag = "Attack";

// Laser clip: the beam is on between these clip times; the attack ends with the clip.
constexpr float kBeamOnAt = 0.35f;
constexpr float kBeamOffAt = 1.25f;
constexpr float kBeamGrowSeconds = 0.1f;
constexpr float kLaserEndAt = 1.5f;
constexpr float kBeamLength = 11;

void showBeam(GameObject& model, float t) {
    Transform* beam = model.transform().find("Beam");
    if (!beam) {
        return;
    }
    bool on = t >= kBeamOnAt && t < kBeamOffAt;
    beam->gameObject().setActive(on);
    if (on) {
        // The beam reaches full length in 0.1 s: at clip time 0.40 it has half of it. The floor of
        // 0.01 keeps the scale above zero at 0.35, when the beam comes on.
        beam->setLocalScale({1, 1, std::max(0.01f, clamp01((t - kBeamOnAt) / kBeamGrowSeconds))});
    }
}

std::shared_ptr<AnimationClip> laserClip() {
    auto clip = HeroFigure::makeClip("Laser", kLaserEndAt, false);
    // EndAttack comes 0.25 s after the beam has gone off, so the attack is not closed while the
    // beam still shows.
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

std::shared_ptr<AnimationClip> idleClip() {
    auto clip = HeroFigure::makeClip("Idle", 1.6f, true);
    clip->tracks.push_back([](GameObject& o, float t) {
        // A time of -1 lies before the beam's start, so this switches it off; with the head reset
        // below, idle also clears up after a laser clip left halfway.
        showBeam(o, -1);
        if (Transform* head = o.transform().find("Head")) {
            head->setLocalScale(Vec3::one());
        }
        o.transform().setLocalScale({1, 1 + 0.03f * std::sin(2 * kPi * t / 1.6f), 1});
    });
    return clip;
}

const std::vector<float> kAnimationSpeedByLevel{1, 1, 1, 1};

void readValues(const DataEntry& hero, HeroSetup& s, Log& log) {
    // The right side is evaluated before ownLevels gets its entry, so levels finds a list set
    // earlier or the built-in one, not a new empty list.
    s.ownLevels["animationSpeedByLevel"] = HeroKinds::readLevels(
        hero, "animationSpeedByLevel", s.levels("animationSpeedByLevel", kAnimationSpeedByLevel), 0.1f, 10,
        s.name, log);
}

Template build(const HeroSetup& setup, const ClipRef& sound) {
    using F = HeroFigure;
    static const auto idle = idleClip();
    static const auto laser = laserClip();
    return {setup.name, [setup, sound](GameObject& o) {
                auto& hero = o.addComponent<HeroEyeBoltHandler>();
                F::placeHero(o, setup, hero);
                hero.animationSpeedByLevel = setup.levels("animationSpeedByLevel", kAnimationSpeedByLevel);
                hero.heroLaserSound = sound;

                GameObject& model = F::child(o, "Model");
                F::addFigure(model, setup, 1);
                auto& animator = model.addComponent<Animator>();
                animator.addState("Idle", idle);
                animator.addState("Laser", laser, "AnimSpeed");
                animator.setStateSelector(F::selectByAnim({"Idle", "Laser"}));
                hero.heroAnimator = &animator;
                model.addComponent<EyeBoltAnimationCalls>().heroEyeBoltManager = &hero;

                // From the eyes down to enemy height at the far end of the beam.
                Vec3 eyes{0, F::kHeadY + 0.02f, F::kHeadDiameter * 0.4f};
                // The eyes are at 1.162 + 0.02 = 1.182, a drop of 0.782 over 11 units, which gives
                // about 4.1 degrees; positive pitch tilts down.
                float pitch = std::atan2(eyes.y - 0.4f, kBeamLength) * kRadToDeg;
                GameObject& beam = F::child(model, "Beam", eyes);
                beam.setTag(kAttackTag);
                beam.transform().setLocalRotation(Quat::fromEuler({pitch, 0, 0}));
                // Collider and visible box are centred half a length ahead, so both start at the
                // eyes and scaling z stretches the beam forward only. The trigger is 0.45 wide
                // against the visible 0.14, so it also reaches slightly beside the beam.
                beam.addComponent<BoxCollider>(Vec3{0, 0, kBeamLength * 0.5f},
                                               Vec3{0.45f, 0.45f, kBeamLength})
                    .isTrigger = true;
                F::look(beam, RenderShape::Box, {0.14f, 0.14f, kBeamLength}, setup.attack,
                        {0, 0, kBeamLength * 0.5f});
                beam.setActive(false);
            }};
}

} // namespace

HeroKindEntry EyeBoltKind::entry() {
    return {HeroKind::Laser, &readValues, &build, kAttackTag, AttackEffect{.damage = 1}};
}

} // namespace lf
