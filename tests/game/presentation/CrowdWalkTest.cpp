#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/scenes/Presentation.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/platform/Log.hpp"
#include "game/presentation/CrowdMovement.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

struct Seen {
    int second = 0;
    float x = 0, z = 0;
};

// The game's crowd walking its loop for a minute, with two trigger boxes on its way that are no
// spectators, one made before the crowd and one after.
std::vector<Seen> walkAMinute(Engine& engine) {
    auto marker = [&engine](Vec3 at) {
        GameObject& o = engine.createObject("Marker");
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>(Vec3{}, Vec3::one()).isTrigger = true;
    };
    marker({7, 0.5f, 20});
    Presentation::buildCrowd(engine);
    marker({9.2f, 0.5f, 25});
    auto crowd = engine.findComponents<CrowdMovement>();
    std::vector<Seen> seen;
    for (int second = 0; second <= 60; second += 10) {
        if (second > 0) {
            engine.runGameSeconds(10);
        }
        for (CrowdMovement* m : crowd) {
            Vec3 p = m->transform().position();
            seen.push_back({second, p.x, p.z});
        }
    }
    return seen;
}

std::filesystem::path recording() {
    return std::filesystem::path(LF_SOURCE_DIR) / "tests/game/presentation/crowd-minute.txt";
}

class CrowdWalkTest : public test::EngineFixture {};

// Positions recorded from the crowd before its neighbour index and projection hint: the look and
// the behaviour of the crowd stay as they were, neighbour order and random draws included.
TEST_F(CrowdWalkTest, WalksAsRecorded) {
    engine->log().setEcho(false);
    std::ifstream in(recording());
    std::vector<Seen> recorded;
    for (Seen s; in >> s.second >> s.x >> s.z;) {
        recorded.push_back(s);
    }
    std::vector<Seen> seen = walkAMinute(*engine);
    ASSERT_EQ(seen.size(), recorded.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE("second " + std::to_string(recorded[i].second) + ", member " +
                     std::to_string(i % Presentation::kCrowdSize));
        EXPECT_NEAR(seen[i].x, recorded[i].x, 1e-4f);
        EXPECT_NEAR(seen[i].z, recorded[i].z, 1e-4f);
    }
}

} // namespace
} // namespace lf
