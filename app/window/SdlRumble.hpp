#pragma once

#include <memory>

#include "engine/platform/HapticsMotor.hpp"

struct _SDL_Haptic;
struct _SDL_GameController;

namespace lf {

// The window's vibration: the first rumble device SDL finds, a haptic device or else a game
// controller that rumbles. Starts and stops SDL's haptic and controller subsystems itself.
class SdlRumble : public HapticsMotor {
public:
    // None when SDL finds no device that rumbles.
    static std::unique_ptr<SdlRumble> open();
    ~SdlRumble() override;
    SdlRumble(const SdlRumble&) = delete;
    SdlRumble& operator=(const SdlRumble&) = delete;

    void vibrate(int milliseconds) override;

private:
    SdlRumble() = default;

    _SDL_Haptic* haptic_ = nullptr;
    _SDL_GameController* controller_ = nullptr;
};

} // namespace lf
