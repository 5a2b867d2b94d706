// A stage as the player runs it: the game's own scenes (crowd, heroes firing, the interface,
// saves into a temporary folder) played by the built-in player. Reports the frame cost's mean, median
// and 99th percentile, the same for the frames that run a physics step (fewer than half of them, so
// the median is a frame without one), and the heap allocations per frame of the stage's steady state.
//
// Steady state: a minute of play with shopping (waves started, heroes and levels bought), then the
// player only taps, so the waves keep one size; after three minutes of that every pool and buffer
// holds as many as are ever alive at once, and the next minute is measured. A stage that ends (a
// scene load) during the measurement fails the benchmark. For comparison, allocs/frame_all counts
// every allocation from the scene load on over every frame played, and GrowingStage/N measures the
// minute after the first one while the player goes on shopping, so the waves keep growing and the
// pools with them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "AllocationCounter.hpp"
#include "app/Autoplayer.hpp"
#include "content/ContentData.hpp"
#include "content/audio/SoundBank.hpp"
#include "content/scenes/SceneCatalog.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/Log.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "game/flow/PrefKeys.hpp"

namespace {

using namespace lf;
using Clock = std::chrono::steady_clock;

constexpr int kFramesPerSecond = 120;
constexpr double kShoppingSeconds = 60;
constexpr double kSettleSeconds = 180;
constexpr double kMeasuredSeconds = 60;

enum class Play { Steady, Growing };

// Counts the engine's physics steps, so that a frame that ran one can be told from one that did not.
class PhysicsStepCounter : public Component {
public:
    int64_t steps = 0;

protected:
    void onPhysicsStep() override { ++steps; }
};

struct Session {
    Session(int stage, Play play) : dir(std::filesystem::temp_directory_path() / "lanternfall-played-bench") {
        std::filesystem::remove_all(dir);
        engine = std::make_unique<Engine>(EngineOptions{dir, 1, true});
        engine->log().setEcho(false);
        auto data =
            std::make_shared<const ContentData>(ContentData::load(ContentData::defaultDir(), engine->log()));
        SceneCatalog::registerAll(*engine, data, std::make_shared<const SoundBank>(SoundBank::synthesize()));
        engine->prefs().setInt(PrefKeys::sceneNumber, stage);
        engine->prefs().setInt(PrefKeys::stageNumber, stage);
        engine->time().targetFrameRate = kFramesPerSecond;
        allocationsAtLoad = bench::allocations();
        engine->loadScene(0);
        this->play(kShoppingSeconds);
        if (play == Play::Steady) {
            player.shopping = false;
            this->play(kSettleSeconds);
        }
        scene = engine->activeSceneName();
        physicsSteps = &engine->createObject("PhysicsStepCounter").addComponent<PhysicsStepCounter>();
    }
    void play(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * kFramesPerSecond); ++i) {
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
        ++frames;
    }

    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    Autoplayer player;
    size_t allocationsAtLoad = 0;
    size_t frames = 0;
    std::string scene;
    const PhysicsStepCounter* physicsSteps = nullptr;
};

double percentile(std::vector<double>& v, double q) {
    if (v.empty()) {
        return 0;
    }
    auto at = v.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), at, v.end());
    return *at;
}

double mean(const std::vector<double>& v) {
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

void measure(benchmark::State& state, Play play) {
    Session session(static_cast<int>(state.range(0)), play);
    std::vector<double> micros;
    std::vector<double> physicsMicros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    physicsMicros.reserve(static_cast<size_t>(state.max_iterations));
    size_t allocatingFrames = 0;
    size_t before = bench::allocations();
    for (auto _ : state) {
        size_t frameStart = bench::allocations();
        int64_t stepsBefore = session.physicsSteps->steps;
        auto t0 = Clock::now();
        session.frame();
        auto t1 = Clock::now();
        allocatingFrames += bench::allocations() != frameStart ? 1 : 0;
        double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
        micros.push_back(us);
        if (session.physicsSteps->steps != stepsBefore) {
            physicsMicros.push_back(us);
        }
    }
    if (session.engine->activeSceneName() != session.scene) {
        state.SkipWithError("the stage ended during the measurement");
        return;
    }
    auto frames = static_cast<double>(micros.size());
    size_t after = bench::allocations();
    state.counters["allocs/frame"] = static_cast<double>(after - before) / frames;
    state.counters["allocating%"] = 100.0 * static_cast<double>(allocatingFrames) / frames;
    state.counters["allocs/frame_all"] =
        static_cast<double>(after - session.allocationsAtLoad) / static_cast<double>(session.frames);
    state.counters["mean_us"] = mean(micros);
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
    state.counters["physics%"] = 100.0 * static_cast<double>(physicsMicros.size()) / frames;
    state.counters["physics_mean_us"] = mean(physicsMicros);
    state.counters["physics_median_us"] = percentile(physicsMicros, 0.5);
    state.SetLabel("stage scene " + std::to_string(state.range(0)));
}

void PlayedStage(benchmark::State& state) {
    measure(state, Play::Steady);
}

void GrowingStage(benchmark::State& state) {
    measure(state, Play::Growing);
}

// A game minute of frames per stage scene.
BENCHMARK(PlayedStage)
    ->DenseRange(1, 3)
    ->Iterations(static_cast<int>(kMeasuredSeconds) * kFramesPerSecond)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(GrowingStage)
    ->DenseRange(1, 3)
    ->Iterations(static_cast<int>(kMeasuredSeconds) * kFramesPerSecond)
    ->Unit(benchmark::kMicrosecond);

} // namespace
