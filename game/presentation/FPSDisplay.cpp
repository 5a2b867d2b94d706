#include "game/presentation/FPSDisplay.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/ui/Text.hpp"

namespace lf {

namespace {

constexpr float kNewestFrameWeight = 0.1f;
// Keeps a near-zero frame time from overflowing the whole-number conversion.
constexpr float kMaxShownRate = 1e9f;

} // namespace

std::string FPSDisplay::format(float framesPerSecond) {
    // Halves round away from zero, as whole-number display formats do.
    return "(" + std::to_string(std::lround(std::min(framesPerSecond, kMaxShownRate))) + " fps)";
}

void FPSDisplay::onFrame() {
    float dt = engine().time().unscaledDeltaTime;
    deltaTime += (dt - deltaTime) * kNewestFrameWeight;
    // Before the first frame with any duration there is no rate to show.
    if (!text || deltaTime <= 0) {
        return;
    }
    text->text = format(1.0f / deltaTime);
}

} // namespace lf
