/*
 * Turns vibration requests into navigator.vibrate calls, with the feature test made in open() so
 * that vibrate() can call the service without testing again.
 */
#include "app/window/BrowserVibration.hpp"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

// clang-format off
EM_JS(int, lanternfall_can_vibrate, (), {
    return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
});

EM_JS(void, lanternfall_vibrate, (int milliseconds), {
    navigator.vibrate(milliseconds);
});
// clang-format on

namespace lf {

std::unique_ptr<BrowserVibration> BrowserVibration::open() {
    if (!lanternfall_can_vibrate()) {
        return nullptr;
    }
    return std::make_unique<BrowserVibration>();
}

void BrowserVibration::vibrate(int milliseconds) {
    // Negative lengths become 0, which stops a vibration under way.
    lanternfall_vibrate(milliseconds > 0 ? milliseconds : 0);
}

} // namespace lf

#endif
