// One frame of a stage with many marching enemies and a few hero triggers: movement, walk speed,
// animation and the trigger broad phase.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "content/ContentData.hpp"
#include "content/audio/SoundBank.hpp"
#include "content/templates/GameTemplates.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/platform/Log.hpp"
#include "game/enemy/AllEnemyMovementManager.hpp"
#include "game/enemy/EnemyManager.hpp"
#include "game/enemy/SpeedController.hpp"

namespace {

using namespace lf;

// Builds the stage once per benchmark run, outside the timed loop, so that the loop measures
// frames and not the spawning. The frames advance one world, so the enemies are not put back
// between iterations.
void StageFrame(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "lanternfall-bench";
    Engine engine(EngineOptions{dir, 1, true});
    engine.log().setEcho(false);
    SoundBank sounds = SoundBank::synthesize();
    EnemyKind kind{"Green", 1000000, 1, Color::white()};
    Template enemy = GameTemplates::enemy(kind, sounds, {});

    engine.createObject("SpeedController").addComponent<SpeedController>();
    auto& movement = engine.createObject("AllEnemyMovementManager").addComponent<AllEnemyMovementManager>();
    const auto count = static_cast<int>(state.range(0));
    const int perRow = 8;
    for (int i = 0; i < count; ++i) {
        // Columns run from x = -1.75 to 1.75. Enemy 9 is in column 1 of row 1, at x = -1.25 and z
        // = 20.6; the row number relies on integer division.
        float x = -1.75f + 0.5f * static_cast<float>(i % perRow);
        float z = 20 + 0.6f * static_cast<float>(i / perRow);
        GameObject& e = engine.instantiate(enemy, {x, 0, z}, Quat::identity());
        movement.RegisterEnemy(e.getComponent<EnemyManager>());
    }
    // Hero triggers near the front rows, tagged so that contacts are found but change nothing.
    for (int i = 0; i < 5; ++i) {
        GameObject& hero = engine.createObject("HeroTrigger");
        hero.setTag("Hero");
        hero.transform().setPosition({-2.0f + static_cast<float>(i), 0.5f, 19});
        hero.addComponent<SphereCollider>(Vec3{}, 0.6f).isTrigger = true;
    }
    engine.time().targetFrameRate = 120;
    // One frame runs before the clock starts, which keeps first-frame work out of the result.
    engine.frameHeadless();

    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine.frameHeadless();
    }
    std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    // Dividing by frames and enemies makes the three crowd sizes comparable: a flat figure means
    // the cost grows in step with the count.
    state.counters["ns/enemy"] = elapsed.count() / static_cast<double>(state.iterations() * count);
}

BENCHMARK(StageFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

// Supplies main(), which also runs benchmarks registered by other sources linked into the same
// program, so those must not define their own.
BENCHMARK_MAIN();
