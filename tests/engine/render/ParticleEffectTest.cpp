/*
 * Plays particle bursts in a headless engine and inspects the particles directly. Some tests let
 * engine frames age the burst, while the gravity test calls simulate() with a known step so that
 * the result can be worked out by hand. The effect depends on its object being active and on the
 * engine's time scale, but its own randomness must stay apart from the engine's generator.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/platform/Random.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

class ParticleEffectTest : public test::EngineFixture {
protected:
    ParticleEffect& makeEffect() {
        GameObject& o = engine->createObject("Burst");
        o.transform().setPosition({2, 1, 5});
        auto& effect = o.addComponent<ParticleEffect>();
        effect.count = 12;
        effect.lifetimeSeconds = 0.5f;
        effect.offset = {0, 1, 0};
        return effect;
    }
};

TEST_F(ParticleEffectTest, BurstStartsAtTheOffsetPointAndDiesAfterItsLifetime) {
    ParticleEffect& effect = makeEffect();
    EXPECT_FALSE(effect.isPlaying());
    effect.play();
    ASSERT_TRUE(effect.isPlaying());
    ASSERT_EQ(effect.particles().size(), 12u);
    for (const Particle& p : effect.particles()) {
        // The object's position (2, 1, 5) plus the offset (0, 1, 0). No frame has run yet, so
        // nothing has moved.
        EXPECT_EQ(p.position, (Vec3{2, 2, 5}));
        EXPECT_GT(p.velocity.y, 0) << "bursts go up and out";
        EXPECT_LE(p.lifetimeSeconds, 0.5f);
    }
    // A little more than the lifetime of 0.5 s, so the last particle has surely expired.
    engine->runGameSeconds(0.55);
    EXPECT_FALSE(effect.isPlaying());
}

TEST_F(ParticleEffectTest, GravityPullsEveryParticleDownAndColourFades) {
    ParticleEffect& effect = makeEffect();
    effect.lifetimeSeconds = 10;
    effect.gravity = 10;
    effect.play();
    // This must be a copy, because simulate() changes the effect's own particles.
    std::vector<Particle> before = effect.particles();
    effect.simulate(0.1f);
    for (size_t i = 0; i < before.size(); ++i) {
        const Particle& p = effect.particles()[i];
        // Gravity 10 over 0.1 s takes 1.0 off the upward speed; the sideways motion below is not
        // affected.
        EXPECT_NEAR(p.velocity.y, before[i].velocity.y - 1.0f, 1e-4f);
        EXPECT_NEAR(p.position.x, before[i].position.x + before[i].velocity.x * 0.1f, 1e-4f);
    }
    const Particle& p = effect.particles().front();
    // The copy differs only in age, so any fading or shrinking comes from age alone.
    Particle old = p;
    old.ageSeconds = p.lifetimeSeconds * 0.9f;
    EXPECT_LT(effect.colorOf(old).a, effect.colorOf(p).a);
    EXPECT_LT(effect.sizeOf(old), effect.sizeOf(p));
}

TEST_F(ParticleEffectTest, SwitchingOffEndsTheBurstAndPlayingLeavesTheGameRandomAlone) {
    ParticleEffect& effect = makeEffect();
    effect.play();
    effect.gameObject().setActive(false);
    EXPECT_FALSE(effect.isPlaying());

    // Uses the same seed the engine is expected to start with. Had play() drawn from the engine's
    // generator, the two first numbers would no longer agree.
    Random reference(7);
    effect.gameObject().setActive(true);
    effect.play();
    EXPECT_EQ(engine->random().range(0, 1'000'000), reference.range(0, 1'000'000));
}

TEST_F(ParticleEffectTest, FrozenTimeHoldsTheParticles) {
    ParticleEffect& effect = makeEffect();
    engine->frameHeadless();
    effect.play();
    engine->time().timeScale = 0;
    for (int i = 0; i < 30; ++i) {
        engine->frameHeadless();
    }
    EXPECT_TRUE(effect.isPlaying());
    EXPECT_EQ(effect.particles().front().ageSeconds, 0.0f);
}

} // namespace
} // namespace lf
