#pragma once

#include <string>

#include "engine/core/Component.hpp"

namespace lf {

class Text;

// A diagnostic overlay: the frame rate, smoothed over the last few dozen frames, written into a
// text element every frame while this object is active. Measures real time, so a paused game
// (time scale 0) still shows how fast frames come.
class FPSDisplay : public Component {
public:
    Text* text = nullptr;

    float smoothedFrameSeconds() const { return deltaTime; }
    // "(60 fps)": the rate rounded to a whole number.
    static std::string format(float framesPerSecond);

protected:
    void onFrame() override;

private:
    float deltaTime = 0;
};

} // namespace lf
