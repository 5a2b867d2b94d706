/*
 * Gives the hero kinds' builders the steps for assembling an object. Shapes go on objects that
 * child has already parented, and placeHero copies the attack-cycle values of a setup into the
 * hero component. The helpers hold no state and work on what is passed in, so the builder decides
 * the tree and the order.
 */
#include "game/hero/HeroFigure.hpp"

#include "engine/animation/AnimationClip.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "game/hero/HeroAttackManager.hpp"
#include "game/hero/HeroSetup.hpp"

namespace lf {

GameObject& HeroFigure::child(GameObject& parent, const char* name, Vec3 at) {
    GameObject& o = parent.engine().createObject(name, &parent.transform());
    o.transform().setLocalPosition(at);
    return o;
}

Renderable& HeroFigure::look(GameObject& o, RenderShape shape, Vec3 size, Color color, Vec3 offset) {
    auto& r = o.addComponent<Renderable>();
    r.shape = shape;
    r.size = size;
    r.color = color;
    r.offset = offset;
    return r;
}

// The body is raised by half its height so that it stands on the model's origin. The head centre
// is at 1 + 0.36 * 0.45 = 1.162, so its lower edge, at 0.982, sinks slightly into the body and
// leaves no gap.
void HeroFigure::addFigure(GameObject& model, const HeroSetup& setup, float bulk) {
    look(child(model, "Body", {0, kBodyHeight * 0.5f, 0}), RenderShape::Capsule,
         {0.42f * bulk, kBodyHeight, 0.42f * bulk}, setup.body);
    look(child(model, "Head", {0, kHeadY, 0}), RenderShape::Sphere,
         {kHeadDiameter, kHeadDiameter, kHeadDiameter}, setup.head);
}

std::shared_ptr<AnimationClip> HeroFigure::makeClip(const char* name, float lengthSeconds, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->lengthSeconds = lengthSeconds;
    clip->loop = loop;
    return clip;
}

// The returned function owns the list. With two states, 1 gives the second, while -1 or 2 gives an
// empty name instead of an index out of range.
Animator::StateSelector HeroFigure::selectByAnim(std::vector<std::string> states) {
    return [states = std::move(states)](const Animator& animator) -> std::string {
        int value = animator.getInteger("Anim");
        return value >= 0 && value < static_cast<int>(states.size()) ? states[value] : "";
    };
}

void HeroFigure::placeHero(GameObject& root, const HeroSetup& setup, HeroAttackManager& hero) {
    root.setName(setup.name);
    hero.attackDelayByLevel = setup.attackDelayByLevel;
    hero.timetoAttack = setup.timetoAttack;
    hero.patternDelay = setup.patternDelay;
    hero.isActivated = setup.activated;
    auto& burst = child(root, "UpgradeParticle", {0, 0.1f, 0}).addComponent<ParticleEffect>();
    burst.count = 24;
    burst.color = Color{1, 0.85f, 0.25f, 1};
    burst.startSpeed = 3.5f;
    burst.lifetimeSeconds = 0.7f;
    burst.size = 0.14f;
    hero.upgradeAttackSpeedParticle = &burst;
}

} // namespace lf
