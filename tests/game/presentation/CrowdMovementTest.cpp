/*
 * Places walkers on a straight spline, runs single physics steps and reads back the body's
 * velocity or the walker's progress. Neighbours act on a walker in two separate ways: their number
 * sets its speed along the path, and their positions give a push of fixed strength away from them.
 * The cases of a test share one engine and one path, so they remove their members and step once
 * more before the next case begins. The last tests run longer to check the walk as a whole.
 */
#include <vector>

#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/platform/Log.hpp"
#include "engine/spline/SplinePath.hpp"
#include "game/presentation/CrowdMovement.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

constexpr double kStep = 0.02;
constexpr float kPathLength = 20;

// A straight path along +z and members with bodies; members without a path stand still and serve
// as neighbours.
class CrowdMovementTest : public test::EngineFixture {
protected:
    CrowdMovementTest() {
        path = &engine->createObject("Path").addComponent<SplinePath>();
        path->setPoints({{0, 0, 0}, {0, 0, kPathLength}});
    }

    // Components start on the first frame, so the offset range and path set here are in place by
    // then. A zero offset range keeps the walker on the path's own line, and without gravity the
    // velocity holds no fall, so tests can compare it exactly.
    CrowdMovement& member(Vec3 at, bool walking = true) {
        GameObject& o = engine->createObject(walking ? "Member" : "Bystander");
        o.transform().setPosition(at);
        o.addComponent<Rigidbody>().useGravity = false;
        o.addComponent<SphereCollider>(Vec3{}, 0.2f);
        auto& crowd = o.addComponent<CrowdMovement>();
        crowd.lateralOffsetRange = 0;
        if (walking) {
            crowd.spline = path;
        }
        return crowd;
    }

    // One physics step (the first frame also runs the scene starts).
    void step() { engine->frame(kStep); }

    static Vec3 velocityOf(const CrowdMovement& m) {
        return m.gameObject().getComponent<Rigidbody>()->velocity;
    }

    SplinePath* path = nullptr;
};

TEST_F(CrowdMovementTest, SpeedAlongThePathFollowsTheNeighbourCount) {
    struct Case {
        int neighbours;
        float speed;
    };
    // One neighbour raises the speed from 3 to 3.8, each further one takes off 0.7, and it stops
    // falling at 1: four give 3.8 - 3 x 0.7 = 1.7, while seven would give -0.4 and are held at 1.
    const Case cases[] = {{0, 3}, {1, 3.8f}, {2, 3.1f}, {3, 2.4f}, {4, 1.7f}, {5, 1}, {7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.neighbours);
        CrowdMovement& walker = member({0, 0, 10});
        std::vector<GameObject*> made{&walker.gameObject()};
        for (int i = 0; i < c.neighbours; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(c.neighbours);
            // At 0.5 from the walker the spheres of radius 0.2 stay clear of it, and even seven on
            // the ring are about 0.43 apart, so no contact disturbs the velocity.
            made.push_back(&member({0.5f * std::cos(a), 0, 10 + 0.5f * std::sin(a)}, false).gameObject());
        }
        step();
        // Neighbours on a ring in the ground plane push sideways only, so z is the walk itself.
        EXPECT_NEAR(velocityOf(walker).z, c.speed, 1e-3);
        for (GameObject* o : made) {
            o->destroy();
        }
        // Lets a step pass after the destruction, as members left at this spot would count as
        // neighbours in the next case.
        step();
    }
}

TEST_F(CrowdMovementTest, AvoidanceIsADirectionAwayFromTheNeighbours) {
    struct Case {
        const char* name;
        std::vector<Vec3> neighbours;
        float speed;
        Vec3 push; // avoidance x strength
    };
    // The push has length 5 whatever the distance: neighbours 0.1 and 0.9 ahead give the same -5
    // along z as a single direction would. A neighbour at the walker's own point gives no
    // direction and so no push, yet it still counts towards the speed, hence 3.8.
    const Case cases[] = {
        {"two at one point", {{0, 0, 10}}, 3.8f, {0, 0, 0}},
        {"a near and a far one ahead", {{0, 0, 10.1f}, {0, 0, 10.9f}}, 3.1f, {0, 0, -5}},
        {"one to the right", {{0.5f, 0, 10}}, 3.8f, {-5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GameObject*> made;
        CrowdMovement& walker = member({0, 0, 10});
        made.push_back(&walker.gameObject());
        for (Vec3 at : c.neighbours) {
            made.push_back(&member(at, false).gameObject());
        }
        step();
        // The aim lies 1/smoothing seconds of walk ahead, so the velocity along the path is the speed.
        Vec3 expected = Vec3{0, 0, c.speed} + c.push * walker.movementSmoothing;
        EXPECT_NEAR(distance(velocityOf(walker), expected), 0, 1e-3);
        for (GameObject* o : made) {
            o->destroy();
        }
        step();
    }
}

// Each walker is the other's single neighbour, so both get 3.8. The zero distance between them
// must not turn into a direction or an invalid number.
TEST_F(CrowdMovementTest, TwoWalkersAtOnePointPushNeitherAside) {
    CrowdMovement& a = member({0, 0, 10});
    CrowdMovement& b = member({0, 0, 10});
    step();
    for (CrowdMovement* m : {&a, &b}) {
        EXPECT_NEAR(distance(velocityOf(*m), Vec3{0, 0, 3.8f}), 0, 1e-4);
    }
}

TEST_F(CrowdMovementTest, ProgressStaysWithinThePath) {
    struct Case {
        const char* name;
        float baseSpeed; // laps of the aim per tick on the closed path
        float startZ;
        bool closedWrap;
        float expected;
    };
    // On an open path progress is held at the ends, even for a start at z 25 beyond the path's 20.
    // With wrapping, only the fraction of a lap remains, so 1.5 becomes 0.5.
    const Case cases[] = {
        {"far too fast forwards", 1e6f, 19, false, 1},
        {"far too fast backwards", -1e6f, 1, false, 0},
        {"at the end", 3, 25, false, 1},
        {"wrapping a closed path one and a half laps on", 1.5f, 0, true, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.closedWrap) {
            path->setPoints({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}, true);
        } else {
            path->setPoints({{0, 0, 0}, {0, 0, kPathLength}});
        }
        CrowdMovement& walker = member({0, 0, c.startZ});
        // The aim lies speed / smoothing ahead, so multiplying by length and smoothing turns the
        // case's 1.5 into an aim exactly 1.5 laps on, whatever the length of the closed path.
        walker.baseSpeed =
            c.closedWrap ? c.baseSpeed * path->length() * walker.movementSmoothing : c.baseSpeed;
        walker.wrapAtEnd = c.closedWrap;
        step();
        EXPECT_GE(walker.currentProgress(), 0);
        EXPECT_LE(walker.currentProgress(), 1);
        EXPECT_NEAR(walker.currentProgress(), c.expected, 1e-3);
        walker.gameObject().destroy();
        step();
    }
}

TEST_F(CrowdMovementTest, WalksAlongThePathAtItsOffsetAndFacesAhead) {
    // The longer path keeps its end far away from a walk of 2 s at 3 units a second.
    path->setPoints({{0, 0, 0}, {0, 0, 100}});
    CrowdMovement& walker = member({0, 0, 0});
    walker.lateralOffsetRange = 0.5f;
    engine->runGameSeconds(2);
    Vec3 at = walker.transform().position();
    EXPECT_NEAR(at.x, -walker.currentLateralOffset(), 0.05f) << "the side of a +z path is -x";
    EXPECT_GE(std::abs(walker.currentLateralOffset()), 0);
    EXPECT_LE(std::abs(walker.currentLateralOffset()), 0.5f);
    EXPECT_NEAR(at.z, 6, 0.5f) << "3 units a second";
    EXPECT_GT(walker.transform().forward().z, 0.99f);
}

// A missing path is logged and disables the component instead of moving the body. The neighbours
// in the speed and avoidance tests are members of this kind.
TEST_F(CrowdMovementTest, AMemberWithoutAPathSwitchesItselfOffAndStays) {
    CrowdMovement& lost = member({1, 0, 1}, false);
    engine->runGameSeconds(0.5);
    EXPECT_FALSE(lost.enabled());
    EXPECT_EQ(lost.transform().position(), (Vec3{1, 0, 1}));
    EXPECT_FALSE(engine->log().entries().empty());
}

} // namespace
} // namespace lf
