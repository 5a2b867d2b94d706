#pragma once

#include <cstdint>

namespace lf {

// The clock of the whole game, advanced once per frame by the engine.
struct Time {
    static constexpr float kFixedStepSeconds = 0.02f;
    static constexpr float kMaxFrameSeconds = 1.0f / 3.0f;

    float deltaTime = 0;         // game seconds of this frame (scaled); the fixed step inside physics ticks
    float unscaledDeltaTime = 0; // real seconds of this frame, capped
    double time = 0;             // game seconds since start
    double unscaledTime = 0;
    float timeScale = 1;
    int targetFrameRate = -1; // -1: the platform's default
    int64_t frameCount = 0;
    bool inPhysicsStep = false;

    // Frames per second a headless run or the frame pacer aims for.
    int effectiveFrameRate() const { return targetFrameRate > 0 ? targetFrameRate : 60; }
};

} // namespace lf
