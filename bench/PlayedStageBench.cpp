// A stage as the player runs it: the game's own scenes (crowd, heroes firing, the interface,
// saves into a temporary folder) played by the built-in player after a minute of warm-up.
// Reports the frame cost's median and 99th percentile and the heap allocations per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "AllocationCounter.hpp"
#include "app/Autoplayer.hpp"
#include "content/ContentData.hpp"
#include "content/audio/SoundBank.hpp"
#include "content/scenes/SceneCatalog.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Log.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "game/flow/PrefKeys.hpp"

namespace {

using namespace lf;
using Clock = std::chrono::steady_clock;

constexpr int kFramesPerSecond = 120;
constexpr double kWarmUpSeconds = 60;

struct Session {
    explicit Session(int stage) : dir(std::filesystem::temp_directory_path() / "lanternfall-played-bench") {
        std::filesystem::remove_all(dir);
        engine = std::make_unique<Engine>(EngineOptions{dir, 1, true});
        engine->log().setEcho(false);
        auto data =
            std::make_shared<const ContentData>(ContentData::load(ContentData::defaultDir(), engine->log()));
        SceneCatalog::registerAll(*engine, data, std::make_shared<const SoundBank>(SoundBank::synthesize()));
        engine->prefs().setInt(PrefKeys::sceneNumber, stage);
        engine->prefs().setInt(PrefKeys::stageNumber, stage);
        engine->time().targetFrameRate = kFramesPerSecond;
        engine->loadScene(0);
        for (int i = 0; i < static_cast<int>(kWarmUpSeconds * kFramesPerSecond); ++i) {
            frame();
        }
    }
    ~Session() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    void frame() {
        player.beforeFrame(*engine);
        engine->frameHeadless();
    }

    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    Autoplayer player;
};

double percentile(std::vector<double>& v, double q) {
    auto at = v.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), at, v.end());
    return *at;
}

void PlayedStage(benchmark::State& state) {
    Session session(static_cast<int>(state.range(0)));
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    size_t allocatingFrames = 0;
    size_t before = bench::allocations();
    for (auto _ : state) {
        size_t frameStart = bench::allocations();
        auto t0 = Clock::now();
        session.frame();
        auto t1 = Clock::now();
        allocatingFrames += bench::allocations() != frameStart ? 1 : 0;
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    auto frames = static_cast<double>(micros.size());
    state.counters["allocs/frame"] = static_cast<double>(bench::allocations() - before) / frames;
    state.counters["allocating%"] = 100.0 * static_cast<double>(allocatingFrames) / frames;
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
    state.SetLabel("stage scene " + std::to_string(state.range(0)));
}

// Thirty game seconds of frames per stage scene.
BENCHMARK(PlayedStage)->DenseRange(1, 3)->Iterations(30 * kFramesPerSecond)->Unit(benchmark::kMicrosecond);

} // namespace
