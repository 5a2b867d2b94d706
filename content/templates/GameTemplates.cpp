#include "content/templates/GameTemplates.hpp"

#include <cmath>

#include "content/ContentData.hpp"
#include "content/audio/SoundBank.hpp"
#include "engine/animation/AnimationClip.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/animation/ClipPlayer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/Renderable.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/enemy/BrainAnimation.hpp"
#include "game/enemy/EnemyManager.hpp"
#include "game/presentation/AnimationCalls.hpp"
#include "game/presentation/PopupSpacing.hpp"

namespace lf {

namespace {

constexpr float kEnemyHeight = 0.8f;

constexpr Color kPopupGold{1, 0.92f, 0.3f, 1};
constexpr float kPopupColumn = 0.5f;     // about one enemy's spacing in a row
constexpr float kPopupLabelAbove = 0.3f; // where the label's text sits above its speck

// Where a popup's number is moved off its path to stay clear, chosen once each time its clip starts.
class PopupLift : public Component {
public:
    Vec3 lift;
    float lastClipTime = -1;
};

// Where a popup's label goes at k (0..1 of its clip): up with an ease-out, fanned out sideways from
// the lane's middle, every other column higher, so that the numbers of a row killed at once stand
// apart instead of running into one string.
Vec3 popupOffset(float worldX, float rise, Vec3 lift, float k) {
    float out = 1 - (1 - k) * (1 - k);
    // Columns are counted a quarter spacing off the rows' grids, plain or shifted by half a spacing.
    auto column = static_cast<long>(std::floor(worldX / kPopupColumn + 0.25f));
    float stagger = (column % 2 == 0) ? 0.0f : 0.6f;
    return Vec3{worldX * 0.5f * out, (rise + stagger) * out, 0} + lift;
}

// Asks the scene's spacing, when the clip starts again, how high this number must rest to stay clear
// of the others.
Vec3 popupLift(GameObject& o, float rise, float t, float seconds) {
    auto* state = o.getComponent<PopupLift>();
    if (!state) {
        return {};
    }
    if (t < state->lastClipTime || state->lastClipTime < 0) {
        auto* text = o.getComponent<Text>();
        Vec3 from = o.transform().position() + Vec3::up() * kPopupLabelAbove;
        Vec3 resting = from + popupOffset(o.transform().position().x, rise, {}, 1);
        state->lift = PopupSpacing::instance && text
                          ? PopupSpacing::instance->lift(from, resting, text->text.size(), seconds - t)
                          : Vec3{};
    }
    state->lastClipTime = t;
    return state->lift;
}

// The popup rises, spreads and fades quickly at the end; the smash variant punches bigger first.
std::shared_ptr<AnimationClip> popupClip(const char* name, float seconds, float rise, float pop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->lengthSeconds = seconds;
    clip->events.push_back({seconds, "DestroyThis"});
    clip->tracks.push_back([seconds, rise, pop](GameObject& o, float t) {
        float k = clamp01(t / seconds);
        Transform* label = o.transform().find("Label");
        if (!label) {
            return;
        }
        Vec3 lift = popupLift(o, rise, t, seconds);
        label->setLocalPosition(popupOffset(o.transform().position().x, rise, lift, k));
        float punch = pop * std::sin(kPi * std::min(1.0f, k * 5));
        float scale = (1 + punch) * (1 - 0.25f * k);
        label->setLocalScale({scale, scale, scale});
        auto* r = label->gameObject().getComponent<Renderable>();
        auto* text = o.getComponent<Text>();
        if (r && text) {
            r->label = text->text;
            r->labelColor = kPopupGold;
            r->labelColor.a = 1 - clamp01((k - 0.6f) / 0.4f);
        }
    });
    return clip;
}

std::shared_ptr<AnimationClip> walkClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Walk";
    clip->lengthSeconds = 0.5f;
    clip->loop = true;
    // Only the picture shows the bob, so it is set on the frames that are drawn.
    clip->poseTracks.push_back([](GameObject& o, float t) {
        // The model is the enemy's only child.
        if (o.transform().childCount() > 0) {
            float phase = t * 2 - std::floor(t * 2); // two steps per clip
            float bob = 4 * phase * (1 - phase);
            o.transform().child(0)->setLocalPosition({0, kEnemyHeight * 0.5f + 0.06f * bob, 0});
        }
    });
    return clip;
}

} // namespace

Template GameTemplates::killPopup() {
    static const auto brain = popupClip("Brain", 0.8f, 1.0f, 0.1f);
    static const auto brain2 = popupClip("Brain-2", 1.0f, 1.4f, 0.5f);
    return {"KillPopup",
            [](GameObject& o) {
                Engine& e = o.engine();
                GameObject& label = e.createObject("Label", &o.transform());
                auto& r = label.addComponent<Renderable>();
                r.shape = RenderShape::Billboard;
                // Only the label shows: the shape is a clear speck.
                r.size = {0.1f, 0.1f, 0.1f};
                r.color = Color{1, 1, 1, 0};
                r.labelColor = kPopupGold;
                auto& text = o.addComponent<Text>();
                o.addComponent<PopupLift>();
                auto& player = o.addComponent<ClipPlayer>();
                player.addClip(brain);
                player.addClip(brain2);
                auto& popup = o.addComponent<BrainAnimation>();
                popup.deadValueText = &text;
                popup.brainAnimation = &player;
            },
            [](GameObject& o) {
                if (auto* text = o.getComponent<Text>()) {
                    text->text.clear();
                }
                if (auto* lift = o.getComponent<PopupLift>()) {
                    lift->lift = {};
                    lift->lastClipTime = -1;
                }
                Transform* label = o.transform().find("Label");
                if (!label) {
                    return;
                }
                label->setLocalPosition({0, 0, 0});
                label->setLocalScale({1, 1, 1});
                if (auto* r = label->gameObject().getComponent<Renderable>()) {
                    r->label.clear();
                    r->labelColor = kPopupGold;
                }
            }};
}

Template GameTemplates::enemy(const EnemyKind& kind, const SoundBank& sounds, const Template& popup) {
    static const auto walk = walkClip();
    EnemyKind k = kind;
    ClipRef dead = sounds.killPop;
    return {kind.name + " Enemy",
            [k, dead, popup](GameObject& o) {
                o.setTag("Enemy");
                GameObject& model = o.engine().createObject("Model", &o.transform());
                model.transform().setLocalPosition({0, kEnemyHeight * 0.5f, 0});
                auto& body = model.addComponent<Renderable>();
                body.shape = RenderShape::Capsule;
                body.color = k.color;
                body.size = {0.42f, kEnemyHeight, 0.42f};
                o.addComponent<SphereCollider>(Vec3{0, 0.4f, 0}, 0.24f);
                auto& animator = o.addComponent<Animator>();
                animator.addState("Walk", walk, "WalkSpeed");
                animator.setFloat("WalkSpeed", 1);
                auto& enemy = o.addComponent<EnemyManager>();
                enemy.enemyHealth = k.health;
                enemy.enemyKillValue = k.value;
                enemy.deadSound = dead;
                enemy.deathParticle = popup;
                enemy.enemyAnimator = &animator;
            },
            [k](GameObject& o) {
                if (o.transform().childCount() > 0) {
                    o.transform().child(0)->setLocalPosition({0, kEnemyHeight * 0.5f, 0});
                }
                if (auto* animator = o.getComponent<Animator>()) {
                    animator->setFloat("WalkSpeed", 1);
                }
                if (auto* enemy = o.getComponent<EnemyManager>()) {
                    enemy->Revive(k.health);
                }
            }};
}

Template GameTemplates::touchImage(Color color) {
    static const auto clip = [] {
        auto c = std::make_shared<AnimationClip>();
        c->name = "Touch";
        c->lengthSeconds = 0.35f;
        c->events.push_back({0.35f, "AnimationCalls.DestroyThis"});
        c->tracks.push_back([](GameObject& o, float t) {
            float k = clamp01(t / 0.35f);
            float s = 0.5f + k;
            o.transform().setLocalScale({s, s, 1});
            if (auto* image = o.getComponent<Image>()) {
                image->setAlpha(0.6f * (1 - k));
            }
        });
        return c;
    }();
    return {"TouchImage",
            [color](GameObject& o) {
                o.addComponent<RectTransform>().place({0, 0}, {0, 0}, {70, 70});
                auto& image = o.addComponent<Image>();
                image.color = color;
                image.cornerRadius = 35;
                image.raycastTarget = false;
                o.addComponent<AnimationCalls>();
                auto& player = o.addComponent<ClipPlayer>();
                player.addClip(clip);
                player.playAutomatically = "Touch";
            },
            [color](GameObject& o) {
                o.transform().setLocalScale({1, 1, 1});
                if (auto* rect = o.getComponent<RectTransform>()) {
                    rect->place({0, 0}, {0, 0}, {70, 70});
                }
                if (auto* image = o.getComponent<Image>()) {
                    image->color = color;
                }
            }};
}

} // namespace lf
