#pragma once

#include <functional>

namespace lf {

// The page's side of the main loop in browser builds: the browser calls the step once per
// animation frame, at most at the game's frame rate, and stops calling while the page is hidden.
// Page hide and show reach the game the moment they happen, because no frame runs in between to
// read them. The saved-data folder, which lives in the browser's IndexedDB, is carried there
// whenever the game has synced its files to disk, when the page is hidden and when the run ends.
class BrowserLoop {
public:
    struct Hooks {
        // One turn of the game's loop; false once the run is over.
        std::function<bool()> step;
        std::function<int()> frameRate;
        // How many times the game has synced its saved files so far.
        std::function<int()> diskSyncs;
        // The page was hidden (true) or shown again.
        std::function<void(bool hidden)> visibility;
        // While the page is hidden, a few times a second (as often as the browser lets a hidden
        // page's timers run): what must go on without frames, such as web requests' answers.
        std::function<void()> whileHidden;
        // A phone was turned on its side (true) or upright again, as the page tells.
        std::function<void(bool turned)> turned;
        // After the last step.
        std::function<void()> ended;
    };

    // Hands the loop to the page and returns; one loop per page.
    static void start(Hooks hooks);
    // Starts copying the data folder to IndexedDB (at once, or after a copy still under way).
    static void syncSaves();
};

} // namespace lf
