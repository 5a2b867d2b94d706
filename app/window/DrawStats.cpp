/*
 * Adds up frame counters field by field and formats the sum as one line of text, dividing most
 * counts by the number of frames.
 */
#include "app/window/DrawStats.hpp"

#include <cstdio>

namespace lf {

void DrawStats::add(const DrawStats& frame) {
    frames += frame.frames;
    geometry += frame.geometry;
    clears += frame.clears;
    uploads += frame.uploads;
    atlasGrows += frame.atlasGrows;
    atlasFlushes += frame.atlasFlushes;
    filledPixels += frame.filledPixels;
    targetPixels += frame.targetPixels;
}

std::string DrawStats::describe(double seconds) const {
    // With no frames the divisor is 1, so an empty sum does not divide by zero.
    double n = frames > 0 ? static_cast<double>(frames) : 1;
    char rate[40] = "";
    if (seconds > 0) {
        std::snprintf(rate, sizeof rate, "%.1f frames/s, ", static_cast<double>(frames) / seconds);
    }
    auto per = [n](long count) { return static_cast<double>(count) / n; };
    char line[240];
    // Overdraw needs no division by n, as both of its areas grow with the frames; atlas growths
    // and flushes are printed as totals.
    std::snprintf(line, sizeof line,
                  "draw stats: %s%.1f submissions per frame (%.1f geometry, %.1f clears), overdraw %.2f; "
                  "atlas %.1f uploads per frame, %ld grown, %ld flushed",
                  rate, per(submissions()), per(geometry), per(clears), overdraw(), per(uploads), atlasGrows,
                  atlasFlushes);
    return line;
}

} // namespace lf
