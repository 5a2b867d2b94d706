/*
 * Picks one device that can rumble and plays vibrations on it. The search keeps at most one
 * handle, haptic or controller, and vibrate and the destructor act on whichever is set.
 */
#include "app/window/SdlRumble.hpp"

// The browser vibrates through its own service (BrowserVibration).
#ifndef __EMSCRIPTEN__

#include <SDL2/SDL.h>

namespace lf {

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER;
constexpr float kStrength = 0.5f;
constexpr Uint16 kControllerStrength = 0x7fff;
} // namespace

std::unique_ptr<SdlRumble> SdlRumble::open() {
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        return nullptr;
    }
    // Made before the search, so every later return hands the subsystems back through the
    // destructor. The private constructor rules out make_unique.
    std::unique_ptr<SdlRumble> rumble(new SdlRumble());
    for (int i = 0; i < SDL_NumHaptics() && !rumble->haptic_; ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        // SDL needs the rumble effect initialised before it can be played, so a device that fails
        // this step is closed and the search goes on.
        if (haptic && SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
            rumble->haptic_ = haptic;
        } else if (haptic) {
            SDL_HapticClose(haptic);
        }
    }
    for (int i = 0; i < SDL_NumJoysticks() && !rumble->haptic_ && !rumble->controller_; ++i) {
        SDL_GameController* controller = SDL_IsGameController(i) ? SDL_GameControllerOpen(i) : nullptr;
        if (controller && SDL_GameControllerHasRumble(controller) == SDL_TRUE) {
            rumble->controller_ = controller;
        } else if (controller) {
            SDL_GameControllerClose(controller);
        }
    }
    if (!rumble->haptic_ && !rumble->controller_) {
        return nullptr; // the destructor gives the subsystems back
    }
    return rumble;
}

SdlRumble::~SdlRumble() {
    if (haptic_) {
        SDL_HapticClose(haptic_);
    }
    if (controller_) {
        SDL_GameControllerClose(controller_);
    }
    SDL_QuitSubSystem(kSubsystems);
}

void SdlRumble::vibrate(int milliseconds) {
    // A negative length becomes 0; cast directly, -1 would turn into 4294967295 milliseconds.
    Uint32 length = static_cast<Uint32>(milliseconds > 0 ? milliseconds : 0);
    if (haptic_) {
        SDL_HapticRumblePlay(haptic_, kStrength, length);
    } else if (controller_) {
        // Both motors, low and high frequency, get the same strength.
        SDL_GameControllerRumble(controller_, kControllerStrength, kControllerStrength, length);
    }
}

} // namespace lf

#endif
