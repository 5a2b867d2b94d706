#pragma once

#include <memory>

#include "engine/platform/HapticsMotor.hpp"

namespace lf {

// The browser's vibration service (navigator.vibrate), on the phones whose browser offers it.
// Browser builds only.
class BrowserVibration : public HapticsMotor {
public:
    // None when the browser has no vibration service.
    static std::unique_ptr<BrowserVibration> open();

    void vibrate(int milliseconds) override;
};

} // namespace lf
