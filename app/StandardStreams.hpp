#pragma once

namespace lf {

// The summary on the standard output is what a caller of the game relies on, so losing it is an
// error, never a silent exit 0.
class StandardStreams {
public:
    // A standard stream that is closed at start gets a stand-in, so the first file the game opens
    // cannot take its number and receive the output; a closed standard output fails every write,
    // like a full device.
    static void guard();
    // A write to the standard output has failed (closed, a pipe whose reader left, a full device).
    static bool outputLost();
};

} // namespace lf
