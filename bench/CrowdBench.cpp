// The spectator crowd alone, 14 to 1,400 members on a loop stretched to keep them as dense: one
// physics step each frame. Each member's cost should stay flat as the crowd grows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "content/scenes/Presentation.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Log.hpp"

namespace {

using namespace lf;

void CrowdStep(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "lanternfall-crowd-bench";
    Engine engine(EngineOptions{dir, 1, true});
    engine.log().setEcho(false);
    const auto members = static_cast<int>(state.range(0));
    Presentation::buildCrowd(engine, members, static_cast<float>(members) / Presentation::kCrowdSize);
    engine.frame(Time::kFixedStepSeconds);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine.frame(Time::kFixedStepSeconds);
    }
    std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["ns/member"] = elapsed.count() / static_cast<double>(state.iterations() * members);
}

BENCHMARK(CrowdStep)->Arg(14)->Arg(140)->Arg(1400)->Unit(benchmark::kMicrosecond);

} // namespace
