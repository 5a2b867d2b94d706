/*
 * Plays out an enemy's life in a booted game: being hit, paying coins, dying with a popup,
 * reaching the finish, marching and being frozen. The fixture boots the game and sets the run's
 * coins to zero. Tests then place an enemy with chosen health and value, drop tagged trigger
 * spheres on it and read the results from the run's counters, the popups, the haptics and the
 * sound source. The movement tests instead advance the engine frame by frame at a fixed rate and
 * compare positions. A killed enemy is gone afterwards, so whatever a test needs from it must be
 * read before the fatal step.
 */
#include "engine/animation/Animator.hpp"
#include "engine/animation/ClipPlayer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Weak.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/ui/Text.hpp"
#include "game/enemy/AllEnemyMovementManager.hpp"
#include "game/enemy/BrainAnimation.hpp"
#include "game/enemy/EnemyManager.hpp"
#include "game/enemy/EnemySpawner.hpp"
#include "game/enemy/SpeedController.hpp"
#include "game/presentation/SoundManager.hpp"
#include "game/ui/InGameUIManager.hpp"
#include "support/GameFixture.hpp"

namespace lf {
namespace {

class EnemyHits : public test::GameFixture {
protected:
    void SetUp() override {
        boot();
        run = InGameUIManager::instance;
        run->int_CoinCount = 0;
    }

    // The prefab's own health and value are overwritten, so expected payouts follow from the
    // arguments alone. The enemy is entered in both the movement manager and the spawner's list,
    // because the tests check its march and its removal from that list. The returned reference is
    // valid only while the enemy lives.
    EnemyManager& spawnEnemy(int health, int value, Vec3 at = {0, 0, 10}) {
        GameObject& o = engine->instantiate(EnemySpawner::instance->enemyPrefabs[0], at, Quat::identity());
        auto& enemy = *o.getComponent<EnemyManager>();
        enemy.enemyHealth = health;
        enemy.enemyKillValue = value;
        AllEnemyMovementManager::instance->RegisterEnemy(&enemy);
        EnemySpawner::instance->allSpawnedEnemies.push_back(&o);
        return enemy;
    }

    // A trigger of the given tag dropped onto the enemy for one physics step, then removed.
    void hit(EnemyManager& enemy, const char* tag, int triggers = 1) {
        std::vector<GameObject*> made;
        for (int i = 0; i < triggers; ++i) {
            GameObject& t = engine->createObject(std::string("hit ") + tag);
            t.setTag(tag);
            t.transform().setPosition(enemy.transform().position() + Vec3{0, 0.4f, 0});
            t.addComponent<SphereCollider>(Vec3{}, 0.3f).isTrigger = true;
            made.push_back(&t);
        }
        // All the triggers exist before the first frame runs, so with triggers = 2 both overlap
        // the enemy in the same step.
        frames(3);
        for (GameObject* t : made) {
            t->destroy();
        }
        frames(1);
    }

    std::vector<BrainAnimation*> popups() { return engine->findComponents<BrainAnimation>(); }

    InGameUIManager* run = nullptr;
};

TEST_F(EnemyHits, EveryAttackPaysAndOnlyTheLethalOneScoresAndPopsUp) {
    EnemyManager& enemy = spawnEnemy(3, 5);
    int points = run->int_currentPoints;
    // The weak handle can still be asked about the enemy after the kill, when the reference no
    // longer may be used.
    Weak<EnemyManager> alive(&enemy);
    // Two hits leave a three-health enemy alive yet pay 2 * 5 = 10 coins, while the points stay as
    // they were.
    hit(enemy, "Attack");
    hit(enemy, "Attack");
    EXPECT_EQ(run->int_CoinCount, 10);
    EXPECT_EQ(run->int_currentPoints, points);
    EXPECT_TRUE(popups().empty());
    int tapsBefore = engine->haptics().tapCount();

    GameObject& t = engine->createObject("hit");
    t.setTag("Attack");
    t.transform().setPosition(enemy.transform().position() + Vec3{0, 0.4f, 0});
    // The position and the death sound are copied before the frames below run, since the third hit
    // removes the enemy that holds them.
    Vec3 at = enemy.transform().position();
    const AudioClip* deadSound = enemy.deadSound.get();
    t.addComponent<SphereCollider>(Vec3{}, 0.3f).isTrigger = true;
    frames(3);
    EXPECT_FALSE(alive);
    EXPECT_EQ(run->int_CoinCount, 15);
    // The points rise by one kill value, whereas the coins have risen by three: 10 + 5 = 15.
    EXPECT_EQ(run->int_currentPoints, points + 5);
    ASSERT_EQ(popups().size(), 1u);
    BrainAnimation& popup = *popups()[0];
    EXPECT_EQ(popup.deadValueText->text, "+5");
    EXPECT_TRUE(popup.brainAnimation->isPlaying("Brain"));
    EXPECT_NEAR(popup.transform().position().y, at.y + 0.7f, 0.05f);
    EXPECT_EQ(engine->haptics().tapCount(), tapsBefore + 1);
    EXPECT_EQ(SoundManager::instance->sound->lastOneShotClip(), deadSound);
    engine->runGameSeconds(1.2);
    EXPECT_TRUE(popups().empty()) << "the popup removes itself at the end of its clip";
}

TEST_F(EnemyHits, ASmashKillsAtOnceSilentlyWithTheSecondClip) {
    EnemyManager& enemy = spawnEnemy(3, 5);
    int oneShots = SoundManager::instance->sound->oneShotCount();
    // One hit is enough although the enemy has three health, and it pays the value once: 5 coins,
    // not 15.
    hit(enemy, "SmashAttack");
    EXPECT_EQ(run->int_CoinCount, 5);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_TRUE(popups()[0]->brainAnimation->isPlaying("Brain-2"));
    EXPECT_EQ(SoundManager::instance->sound->oneShotCount(), oneShots);
}

TEST_F(EnemyHits, TheFinishAndForeignTagsPayNothing) {
    // At z = 0.3 the enemy is almost at the end of its march towards smaller z, so 30 frames bring
    // it to the finish.
    EnemyManager& finisher = spawnEnemy(1, 5, {0, 0, 0.3f});
    Weak<EnemyManager> gone(&finisher);
    size_t listed = EnemySpawner::instance->allSpawnedEnemies.size();
    frames(30);
    EXPECT_FALSE(gone) << "the finish collider stands at the end of the lane";
    EXPECT_EQ(EnemySpawner::instance->allSpawnedEnemies.size(), listed - 1);
    EnemyManager& other = spawnEnemy(1, 5);
    hit(other, "Gift");
    // The coin count was not reset in between, so this zero covers both the enemy that finished
    // and the one touched by "Gift".
    EXPECT_EQ(run->int_CoinCount, 0);
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(other.enemyHealth, 1);
}

TEST_F(EnemyHits, TwoHitsInOneStepPayAndScoreOnce) {
    // With one health, either trigger alone is lethal. Handling both would pay 14 instead of 7 and
    // show two popups.
    EnemyManager& enemy = spawnEnemy(1, 7);
    int points = run->int_currentPoints;
    hit(enemy, "Attack", 2);
    EXPECT_EQ(run->int_CoinCount, 7);
    EXPECT_EQ(run->int_currentPoints, points + 7);
    EXPECT_EQ(popups().size(), 1u);
}

TEST_F(EnemyHits, EnemiesMarchAtBaseSpeedTimesTheBoostAndWalkFasterUpToOneAndAHalf) {
    EnemyManager& enemy = spawnEnemy(1, 1, {0, 0, 20});
    auto* speed = SpeedController::instance;
    struct Case {
        float global;
        float distancePerSecond;
        float walk;
    };
    // The distance is 1.75 times the global speed, while the walk animation is held between 1 and
    // 1.5: speed 2 gives 1.5 and speed 0.5 gives 1. The three cases move the same enemy about 6.1
    // in total, so from z = 20 it stays far from the finish.
    for (auto [global, perSecond, walk] : {Case{1, 1.75f, 1}, {2, 3.5f, 1.5f}, {0.5f, 0.875f, 1}}) {
        speed->globalSpeed = global;
        speed->maxSpeed = 0; // keep the controller from touching the speed
        float z = enemy.transform().position().z;
        // At 100 frames per second the 100 frames below make one second, so the distance covered
        // is the speed itself.
        engine->time().targetFrameRate = 100;
        AllEnemyMovementManager::instance->enabled();
        // Drive the movement directly: the controller would reset speeds other than 1 and 2.
        frames(0);
        float before = z;
        for (int i = 0; i < 100; ++i) {
            // Written again before each frame, because the controller may have put the speed back
            // during the last one.
            speed->globalSpeed = global;
            engine->frameHeadless();
        }
        EXPECT_NEAR(before - enemy.transform().position().z, perSecond, 0.05f) << global;
        EXPECT_FLOAT_EQ(enemy.enemyAnimator->getFloat("WalkSpeed"), walk) << global;
    }
}

TEST_F(EnemyHits, AFreezeHoldsTheEnemyForItsBoostedTimeThenItMarchesOn) {
    EnemyManager& enemy = spawnEnemy(5, 1, {0, 0, 20});
    auto* speed = SpeedController::instance;
    speed->maxSpeed = 0;
    engine->time().targetFrameRate = 100;
    enemy.frozenSeconds = 1;
    // Held at double speed, a one-second freeze lasts half a second.
    auto march = [&](int frameCount) {
        float z = enemy.transform().position().z;
        for (int i = 0; i < frameCount; ++i) {
            speed->globalSpeed = 2;
            engine->frameHeadless();
        }
        return z - enemy.transform().position().z;
    };
    // Fifty frames are half a second, which at speed 2 uses up the whole one-second freeze.
    EXPECT_FLOAT_EQ(march(50), 0) << "frozen";
    // The next half second covers 0.5 * 1.75 * 2 = 1.75.
    EXPECT_NEAR(march(50), 1.75f, 0.05f) << "marching again at double speed";
    enemy.Revive(5);
    EXPECT_FALSE(enemy.HoldsStill(0.01f)) << "a pooled enemy comes back unfrozen";
}

} // namespace
} // namespace lf
