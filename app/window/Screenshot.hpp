#pragma once

#include <filesystem>

namespace lf {

class Engine;

// Draws the engine's current state off screen (SDL's software renderer on a memory surface, no
// display needed) with the window's own renderer code, and writes it as a PNG: first to
// FILE.tmp, then renamed over FILE. Returns false (leaving no partial file) when it cannot.
bool saveScreenshot(Engine& engine, const std::filesystem::path& png, int width = 540, int height = 960);

} // namespace lf
