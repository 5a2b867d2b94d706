#pragma once

namespace lf {

// A device that vibrates: a front end's rumble device or a browser's vibration service. Owned by
// the front end that found it, which hands it to the engine's haptics for as long as it lives.
class HapticsMotor {
public:
    virtual ~HapticsMotor() = default;
    virtual void vibrate(int milliseconds) = 0;
};

} // namespace lf
