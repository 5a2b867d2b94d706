/*
 * Exercises a pool that makes its copies at scene start, hands out idle ones and adds a copy when
 * none is idle. A copy counts as idle while it is inactive, so the pool relies on callers to
 * switch on what they receive and on ReturnPooledObject to free it again. AllPoolManagers is
 * tested as the lookup of pools by number.
 */
#include <set>

#include "engine/platform/Log.hpp"
#include "game/pooling/AllPoolManagers.hpp"
#include "game/pooling/PoolManager.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

constexpr const char* kNoTemplate = "Object to pool is not set in Pool Manager";

class PoolManagerTest : public test::EngineFixture {
protected:
    // Template and size must be set before the frame, because the scene start makes the copies
    // from them.
    PoolManager& makePool(bool withTemplate, int size) {
        host = &engine->createObject("Pool");
        auto& pool = host->addComponent<PoolManager>();
        if (withTemplate) {
            pool.objectToPool = {"Copy", [](GameObject&) {}};
        }
        pool.poolSize = size;
        engine->frameHeadless(); // scene start
        return pool;
    }

    GameObject* host = nullptr;
};

TEST_F(PoolManagerTest, StartsWithIdleCopiesGrowsByOneAndReusesReturnedOnes) {
    PoolManager& pool = makePool(true, 10);
    ASSERT_EQ(host->transform().childCount(), 10);
    for (Transform* child : host->transform().children()) {
        EXPECT_FALSE(child->gameObject().activeSelf());
    }

    std::set<GameObject*> handedOut;
    // Eleven requests meet ten copies. Each is switched on before the next request, so the last
    // one finds none idle and the pool has to grow.
    for (int i = 0; i < 11; ++i) {
        GameObject* o = pool.GetPooledObject();
        ASSERT_NE(o, nullptr);
        EXPECT_FALSE(o->activeSelf()) << "the caller switches it on";
        o->setActive(true);
        handedOut.insert(o);
    }
    EXPECT_EQ(handedOut.size(), 11u);
    EXPECT_EQ(pool.pooledCount(), 11);
    EXPECT_EQ(host->transform().childCount(), 11);

    // The other copies are all switched on, so the returned one is the only candidate for the next
    // request.
    GameObject* back = &host->transform().child(4)->gameObject();
    pool.ReturnPooledObject(back);
    EXPECT_EQ(pool.GetPooledObject(), back);

    // A copy that scene content destroyed is never handed out again.
    back->destroy();
    // The destroyed copy was still off and the other ten are on, so the pool has to make a new
    // one.
    GameObject* next = pool.GetPooledObject();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, back);
    EXPECT_FALSE(engine->log().contains(kNoTemplate));
}

TEST_F(PoolManagerTest, CopiesUnderASwitchedOffParentAreAllIdle) {
    PoolManager& pool = makePool(true, 3);
    // Each copy is on by itself, but the parent switched off below makes it inactive in the scene.
    // Idleness goes by that, so the first child is handed out and the pool stays at 3.
    for (Transform* child : host->transform().children()) {
        child->gameObject().setActive(true);
    }
    GameObject& parent = engine->createObject("Parent");
    host->transform().setParent(&parent.transform());
    parent.setActive(false);

    EXPECT_EQ(pool.GetPooledObject(), &host->transform().child(0)->gameObject());
    EXPECT_EQ(pool.pooledCount(), 3);
}

// Without a template the size of 10 yields no copies at the start, and a request gives null
// instead of growing the pool.
TEST_F(PoolManagerTest, RunningDryWithoutATemplateReportsAndGivesNothing) {
    PoolManager& pool = makePool(false, 10);
    EXPECT_EQ(host->transform().childCount(), 0);
    EXPECT_EQ(pool.GetPooledObject(), nullptr);
    EXPECT_TRUE(engine->log().contains(kNoTemplate));
}

TEST_F(PoolManagerTest, PoolsAreFoundByNumber) {
    PoolManager& pool = makePool(true, 1);
    auto& all = engine->createObject("AllPoolManagers").addComponent<AllPoolManagers>();
    all.poolManagers = {&pool};
    // No frame has run since the component was added, so the instance must already be set on
    // adding.
    EXPECT_EQ(AllPoolManagers::instance, &all);
    EXPECT_EQ(all.GetPoolManager(0), &pool);
    // Numbers are positions in the list; with one pool, 1 and -1 lie just outside either end and
    // give null.
    EXPECT_EQ(all.GetPoolManager(1), nullptr);
    EXPECT_EQ(all.GetPoolManager(-1), nullptr);
}

} // namespace
} // namespace lf
