#include "app/window/BrowserLoop.hpp"

#ifdef __EMSCRIPTEN__

#include <memory>
#include <utility>

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include "app/window/FrameGate.hpp"

namespace lf {

namespace {

constexpr double kHiddenTickMs = 250;

struct LoopState {
    BrowserLoop::Hooks hooks;
    FrameGate gate;
    int diskSyncs = 0;
    long hiddenTimer = 0;
    bool started = false;
    bool turned = false;
};

// The saved-data folder goes to IndexedDB whenever the game has synced it since the last time.
void carrySyncs(LoopState& state) {
    if (int syncs = state.hooks.diskSyncs(); syncs != state.diskSyncs) {
        state.diskSyncs = syncs;
        BrowserLoop::syncSaves();
    }
}

void hiddenTick(void* data) {
    auto* state = static_cast<LoopState*>(data);
    state->hooks.whileHidden();
    carrySyncs(*state);
}

double nowSeconds() {
    return emscripten_get_now() / 1000.0;
}

// SDL queues the page's visibility as window events, which a hidden page would only read once it
// is shown again; they are handled here as they are queued and kept out of the queue.
int visibilityFilter(void* data, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT) {
        return 1;
    }
    bool hidden = event->window.event == SDL_WINDOWEVENT_HIDDEN;
    if (!hidden && event->window.event != SDL_WINDOWEVENT_SHOWN) {
        return 1;
    }
    auto* state = static_cast<LoopState*>(data);
    state->hooks.visibility(hidden);
    if (hidden) {
        state->diskSyncs = state->hooks.diskSyncs();
        BrowserLoop::syncSaves();
        if (!state->hiddenTimer && state->hooks.whileHidden) {
            state->hiddenTimer = emscripten_set_interval(hiddenTick, kHiddenTickMs, state);
        }
    } else {
        if (state->hiddenTimer) {
            emscripten_clear_interval(state->hiddenTimer);
            state->hiddenTimer = 0;
        }
        state->gate.restart();
    }
    return 0;
}

// The page shows its "turn your phone" picture while a touch screen is wider than tall; the game
// holds meanwhile. A desktop window of any shape plays on.
bool pageTurned() {
    return EM_ASM_INT({ return Module.isTurned && Module.isTurned() ? 1 : 0; }) != 0;
}

void iterate(void* data) {
    auto* state = static_cast<LoopState*>(data);
    if (bool turned = pageTurned(); turned != state->turned) {
        state->turned = turned;
        state->hooks.turned(turned);
    }
    double now = nowSeconds();
    if (!state->gate.due(now, state->hooks.frameRate())) {
        return;
    }
    if (!state->hooks.step()) {
        emscripten_cancel_main_loop();
        SDL_SetEventFilter(nullptr, nullptr);
        state->hooks.ended();
        BrowserLoop::syncSaves();
        return;
    }
    if (!state->started) {
        state->started = true;
        // The page's loading cover stays up until the game has drawn its first frame.
        EM_ASM({
            if (Module.onGameStarted) {
                Module.onGameStarted();
            }
        });
    }
    carrySyncs(*state);
}

} // namespace

void BrowserLoop::start(Hooks hooks) {
    // Lives as long as the page; the browser holds the only way back to it.
    auto* state = new LoopState{std::move(hooks), {}, 0, 0, false, false};
    state->diskSyncs = state->hooks.diskSyncs();
    SDL_SetEventFilter(visibilityFilter, state);
    emscripten_set_main_loop_arg(iterate, state, 0, false);
}

void BrowserLoop::syncSaves() {
    EM_ASM({
        if (Module.syncSaves) {
            Module.syncSaves();
        }
    });
}

} // namespace lf

#endif
