#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace lf {

class Camera;

// Keeps the kill popups' numbers apart on screen. Where the lane is far away its rows crowd into a
// few pixels while the numbers keep a readable size, so a smash or a wave killed at once would
// stack them into one string; a popup whose number would run into one still showing rises by
// whole label heights (or moves a label's width aside) until it is clear. Only the picture changes: the kills
// and their values stay. Scene singleton.
class PopupSpacing : public Component {
public:
    static PopupSpacing* instance;
    // The canvas the scene is laid out for; the window scales it as a whole.
    static constexpr Vec2 kViewport{540, 960};
    static constexpr int kMostSteps = 8;

    // Where (a world offset, aside and up as seen) to move a number of `characters` characters that eases out
    // from `from` to `resting` (its centre, unmoved) over `seconds` of game time from now.
    Vec3 lift(Vec3 from, Vec3 resting, size_t characters, double seconds);

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    // A number's path on screen, in pixels.
    struct Shown {
        Vec2 from;
        Vec2 to;
        Vec2 halfSize;
        double start;
        double seconds;
        bool aliveAt(double t) const { return t >= start && t < start + seconds; }
        Vec2 at(double t) const;
    };

    // At how many of the moments a reader sees them settle two numbers meet.
    static int meetings(const Shown& a, const Shown& b);

    std::vector<Shown> shown_;
    std::vector<Camera*> cameras_; // kept between popups, so that one allocates nothing
};

} // namespace lf
