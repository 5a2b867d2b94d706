#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lf {

// A tester's request for a full-screen ad at a moment of game time.
struct ShowAdRequest {
    enum class Format { Interstitial, Rewarded };
    Format format = Format::Interstitial;
    double gameSeconds = 0;
};

// A tester's press of a named button at a moment of game time.
struct PressRequest {
    std::string button;
    double gameSeconds = 0;
};

// The program's options, parsed strictly: anything unknown or malformed is an error with a
// one-line message naming it.
struct CommandLine {
    bool headless = false;
    std::filesystem::path dataDir;    // empty: defaultDataDir(), resolved only when it is needed
    std::filesystem::path contentDir; // the designers' data files; empty: found beside the program
    std::string language;             // stored as the player's language before the first scene; "FR"
    std::optional<double> seconds;
    bool autoplay = false;
    bool noBoost = false;      // the built-in player never taps the boost
    double progressEvery = 60; // game seconds between headless progress lines
    uint64_t seed = 1;
    bool seedGiven = false; // --seed was on the command line
    bool summary = false;
    std::filesystem::path screenshot;
    // Takes the screenshot the first time this object shows instead of at the end; empty: the end.
    std::string screenshotWhen;
    std::string page; // the bottom bar's tab to open at the start ("HEROES"); empty: the battle page
    bool verbose = false;
    // Prints what the renderer submits per frame: every few seconds in the window, and for the
    // screenshot's frame.
    bool drawStats = false;
    // The window restarts the stage when a designers' file changes, and shows a file that does not
    // read in a banner (headless runs never watch).
    bool watch = false;
    // The games service's base address for this run, instead of the kit configuration's.
    std::optional<std::string> analyticsUrl;
    // Testers' switches: ads to request, and a fault forced on the ad network ("load", "display",
    // "never-init"; empty for none).
    std::vector<ShowAdRequest> showAds;
    std::string adsFault;
    std::vector<PressRequest> presses;
    bool help = false;

    struct Result;
    static Result parse(const std::vector<std::string>& args);
    static std::string usage();
    // $XDG_DATA_HOME/lanternfall, ~/.local/share/lanternfall or ./lanternfall-data; nullopt when none
    // of them can be named (no HOME, no XDG_DATA_HOME and the working folder gone). A relative
    // XDG_DATA_HOME or HOME is ignored. When the choice is not the usual one, note gets a line saying
    // which folder is used and why.
    static std::optional<std::filesystem::path> defaultDataDir(std::string* note = nullptr);
};

struct CommandLine::Result {
    CommandLine options;
    std::string error; // empty when the arguments were fine
};

} // namespace lf
