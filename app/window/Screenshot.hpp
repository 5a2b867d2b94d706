#pragma once

#include <filesystem>

namespace lf {

class Engine;
struct DrawStats;

// Draws the engine's current state off screen (SDL's software renderer on a memory surface, no
// display needed) with the window's own renderer code, and writes it as a PNG: first to
// FILE.tmp, then renamed over FILE. Returns false (leaving no partial file) when it cannot. What the
// frame submitted goes to stats if given.
constexpr int kScreenshotWidth = 540;
constexpr int kScreenshotHeight = 960;
bool saveScreenshot(Engine& engine, const std::filesystem::path& png, int width = kScreenshotWidth,
                    int height = kScreenshotHeight, DrawStats* stats = nullptr);

} // namespace lf
