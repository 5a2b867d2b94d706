/*
 * Checks that an object given back to a template pool and taken again matches a new instance of
 * the same template. Each test passes a callback that alters the pooled copy, lets the helper
 * play, destroy and retake it, then compares it field by field with a fresh instance. A template
 * that gains state which changes during play needs that state reset and compared here as well.
 */
#include <gtest/gtest.h>

#include "content/ContentData.hpp"
#include "content/audio/SoundBank.hpp"
#include "content/templates/GameTemplates.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/TemplatePool.hpp"
#include "engine/render/Renderable.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/enemy/BrainAnimation.hpp"
#include "game/enemy/EnemyManager.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

// A copy that a pool hands out again must read as a fresh copy of its template: whatever its last
// life changed is put back by the template's reset.
class PooledTemplatesTest : public test::EngineFixture {
protected:
    // One life of a copy (made, played, given back), then the same copy taken again.
    GameObject& reusedAfter(TemplatePool& pool, void (*life)(GameObject&)) {
        // The callback is a plain function pointer, so the lambdas passed in cannot capture
        // anything and work only on the object they are given.
        GameObject& first = pool.take({0, 0, 4}, Quat::identity());
        life(first);
        // Half a second of play lets running clips change things the callback did not set itself.
        engine->runGameSeconds(0.5);
        first.destroy();
        // The copy is taken again only after a full frame has followed the destroy, so its return
        // to the pool is complete.
        engine->frameHeadless();
        GameObject& again = pool.take({0, 0, 4}, Quat::identity());
        // The address proves the copy was reused. If the pool built a new object instead, the
        // later comparisons would pass without testing the reset.
        EXPECT_EQ(&again, &first);
        return again;
    }

    static Transform& child(GameObject& o, const char* name) {
        Transform* t = o.transform().find(name);
        EXPECT_NE(t, nullptr) << name;
        return *t;
    }
};

TEST_F(PooledTemplatesTest, AnEnemyComesBackWithItsHealthPoseAndPace) {
    SoundBank sounds = SoundBank::synthesize();
    Template enemy = GameTemplates::enemy(EnemyKind{"Red", 3, 2, Color::white()}, sounds, {});
    TemplatePool pool(*engine, enemy);
    // Spoils health, walking pace and the first child's pose, each of which is compared with the
    // fresh enemy below.
    GameObject& reused = reusedAfter(pool, [](GameObject& o) {
        o.getComponent<EnemyManager>()->enemyHealth = 0;
        o.getComponent<EnemyManager>()->SetEnemyWalkSpeed(1.5f);
        o.transform().child(0)->setLocalPosition({0, 3, 0});
    });
    // Placed where the pooled copy was taken, so a difference cannot come from the position.
    GameObject& fresh = engine->instantiate(enemy, {0, 0, 4}, Quat::identity());

    EXPECT_EQ(reused.getComponent<EnemyManager>()->enemyHealth,
              fresh.getComponent<EnemyManager>()->enemyHealth);
    EXPECT_FALSE(reused.getComponent<EnemyManager>()->hasLeft());
    EXPECT_EQ(reused.getComponent<Animator>()->getFloat("WalkSpeed"),
              fresh.getComponent<Animator>()->getFloat("WalkSpeed"));
    EXPECT_EQ(reused.transform().child(0)->localPosition(), fresh.transform().child(0)->localPosition());
}

TEST_F(PooledTemplatesTest, AKillPopupComesBackBlankAtItsSpeck) {
    Template popup = GameTemplates::killPopup();
    TemplatePool pool(*engine, popup);
    // Setting a value and playing a clip leaves the popup with a text and a label partway through
    // its animation, so both have something to reset.
    GameObject& reused = reusedAfter(pool, [](GameObject& o) {
        o.getComponent<BrainAnimation>()->SetDeadValueText(25);
        o.getComponent<BrainAnimation>()->PlayBrainAnimation("Brain-2");
    });
    GameObject& fresh = engine->instantiate(popup, {0, 0, 4}, Quat::identity());

    EXPECT_EQ(reused.getComponent<Text>()->text, fresh.getComponent<Text>()->text);
    Transform& label = child(reused, "Label");
    Transform& freshLabel = child(fresh, "Label");
    EXPECT_EQ(label.localPosition(), freshLabel.localPosition());
    EXPECT_EQ(label.localScale(), freshLabel.localScale());
    auto* r = label.gameObject().getComponent<Renderable>();
    auto* freshR = freshLabel.gameObject().getComponent<Renderable>();
    // The label's Renderable holds its own text and colour apart from the Text component, so a
    // reset of one does not cover the other.
    EXPECT_EQ(r->label, freshR->label);
    EXPECT_EQ(r->labelColor, freshR->labelColor);
}

TEST_F(PooledTemplatesTest, ATouchMarkComesBackFullSizeAndOpaque) {
    Template touch = GameTemplates::touchImage(Color{1, 1, 1, 0.6f});
    TemplatePool pool(*engine, touch);
    // Only the position is changed by hand; scale and colour are left to whatever the half second
    // of play does to them.
    GameObject& reused = reusedAfter(pool, [](GameObject& o) {
        o.getComponent<RectTransform>()->anchoredPosition = {5, 9};
    });
    // Created without a position, so its anchoredPosition is the template's own. The pooled mark
    // must match it although it was taken with a world position.
    GameObject& fresh = engine->instantiate(touch, nullptr);

    EXPECT_EQ(reused.transform().localScale(), fresh.transform().localScale());
    EXPECT_EQ(reused.getComponent<Image>()->color, fresh.getComponent<Image>()->color);
    EXPECT_EQ(reused.getComponent<RectTransform>()->anchoredPosition,
              fresh.getComponent<RectTransform>()->anchoredPosition);
}

} // namespace
} // namespace lf
