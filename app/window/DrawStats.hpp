#pragma once

#include <string>

namespace lf {

// What the window's renderer was asked to do: geometry submissions and clears, and the pixels they
// fill inside the clip, counted from the calls made rather than from the driver; and what the glyph
// atlas sent to its texture (rectangle uploads, growing to a larger texture, starting over when full).
// One frame's counts, or the sum of several frames.
struct DrawStats {
    long frames = 0;
    long geometry = 0;
    long clears = 0;
    long uploads = 0;
    long atlasGrows = 0;
    long atlasFlushes = 0;
    double filledPixels = 0;
    double targetPixels = 0; // the window's area, once per frame

    long submissions() const { return geometry + clears; }
    // Pixels filled over the window's area: 1 means each pixel was written once.
    double overdraw() const { return targetPixels > 0 ? filledPixels / targetPixels : 0; }
    void add(const DrawStats& frame);
    // One line of per-frame averages, with the frame rate over `seconds` of real time when positive.
    std::string describe(double seconds) const;
};

} // namespace lf
