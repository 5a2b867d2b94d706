/*
 * Drives the engine frame by frame without a window until the requested game time has passed, a
 * quit is requested or the frame budget runs out. Each turn calls the caller's hook if there is
 * one, runs one frame, then reads the stored stage number and the clock to decide which progress
 * lines to give.
 */
#include "app/HeadlessRunner.hpp"

#include <cmath>
#include <string>

#include "app/Summary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Device.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "game/flow/PrefKeys.hpp"

namespace lf {

namespace {
// Real frames allowed per game second before a frozen clock (time scale 0) ends the run anyway.
constexpr double kFrameBudgetPerSecond = 120 * 20;
} // namespace

// Keeps a run from ending in the boot scene, index 0, or while a scene load is pending.
bool HeadlessRunner::stageReady() const {
    return engine_.activeSceneIndex() >= 1 && !engine_.sceneLoadPending();
}

void HeadlessRunner::run(double seconds, const std::function<void(const std::string&)>& progress,
                         const std::function<void()>& beforeFrame) {
    double end = engine_.time().time + seconds;
    double nextProgress = engine_.time().time + progressEverySeconds;
    // For 60 seconds this allows (60 + 10) * 2400 = 168000 frames; the extra 10 leave room for
    // booting even when seconds is 0.
    auto budget = static_cast<long long>((seconds + 10) * kFrameBudgetPerSecond);
    int32_t stage = engine_.prefs().getInt(PrefKeys::stageNumber);
    double stageStarted = engine_.time().time;
    for (long long frame = 0; frame < budget && !engine_.device().quitRequested(); ++frame) {
        if (stageReady() && engine_.time().time >= end - 1e-9) {
            return;
        }
        if (beforeFrame) {
            beforeFrame();
        }
        engine_.frameHeadless();
        if (int32_t now = engine_.prefs().getInt(PrefKeys::stageNumber); now != stage) {
            // A stored stage repaired at boot is no stage cleared.
            if (stage > 0 && now > stage) {
                long took = std::lround(engine_.time().time - stageStarted);
                progress("stage " + std::to_string(stage) + " cleared in " + std::to_string(took) + " s");
            }
            stage = now;
            stageStarted = engine_.time().time;
        }
        if (engine_.time().time >= nextProgress) {
            // Added to the planned moment, not the present one, so lateness does not build up over
            // a long run.
            nextProgress += progressEverySeconds;
            progress(Summary::progressLine(engine_));
        }
    }
}

} // namespace lf
