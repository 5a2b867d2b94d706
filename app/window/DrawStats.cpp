#include "app/window/DrawStats.hpp"

#include <cstdio>

namespace lf {

void DrawStats::add(const DrawStats& frame) {
    frames += frame.frames;
    geometry += frame.geometry;
    copies += frame.copies;
    clears += frame.clears;
    filledPixels += frame.filledPixels;
    targetPixels += frame.targetPixels;
}

std::string DrawStats::describe(double seconds) const {
    double n = frames > 0 ? static_cast<double>(frames) : 1;
    char rate[40] = "";
    if (seconds > 0) {
        std::snprintf(rate, sizeof rate, "%.1f frames/s, ", static_cast<double>(frames) / seconds);
    }
    char line[200];
    std::snprintf(
        line, sizeof line,
        "draw stats: %s%.1f submissions per frame (%.1f geometry, %.1f copies, %.1f clears), overdraw %.2f",
        rate, static_cast<double>(submissions()) / n, static_cast<double>(geometry) / n,
        static_cast<double>(copies) / n, static_cast<double>(clears) / n, overdraw());
    return line;
}

} // namespace lf
