#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Renderable.hpp"

namespace lf {

struct AnimationClip;
class GameObject;
class HeroAttackManager;
struct HeroSetup;

// The pieces every hero kind's object is built from: children, shapes, the capsule-and-head figure,
// clips, the "Anim" state selector and the values the shared attack cycle takes from the setup.
class HeroFigure {
public:
    static constexpr float kBodyHeight = 1.0f;
    static constexpr float kHeadDiameter = 0.36f;
    static constexpr float kHeadY = kBodyHeight + kHeadDiameter * 0.45f;

    static GameObject& child(GameObject& parent, const char* name, Vec3 at = {});
    static Renderable& look(GameObject& o, RenderShape shape, Vec3 size, Color color, Vec3 offset = {});
    // A capsule body and a head in the setup's colours; bulk widens the body.
    static void addFigure(GameObject& model, const HeroSetup& setup, float bulk);
    static std::shared_ptr<AnimationClip> makeClip(const char* name, float lengthSeconds, bool loop);
    // "Anim" value i selects the i-th state.
    static Animator::StateSelector selectByAnim(std::vector<std::string> states);
    // Names the hero, hands it the setup's attack-cycle values and adds the upgrade burst.
    static void placeHero(GameObject& root, const HeroSetup& setup, HeroAttackManager& hero);
};

} // namespace lf
