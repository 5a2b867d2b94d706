/*
 * Runs an endless sequence that shifts the image's texture rectangle once per frame.
 */
#include "game/presentation/ScrollingBackground.hpp"

#include "engine/core/Engine.hpp"
#include "engine/ui/RawImage.hpp"

namespace lf {

void ScrollingBackground::onEnable() {
    startSequence(StartScroll());
}

Sequence ScrollingBackground::StartScroll() {
    co_await endOfFrame();
    for (;;) {
        scrollStep(engine().time().deltaTime);
        co_await endOfFrame();
    }
}

void ScrollingBackground::scrollStep(float dtSeconds) {
    if (!_img) {
        return;
    }
    Rect& uv = _img->uvRect;
    Vec2 size = uv.size();
    // With _x 0.5, speed 2 and a 0.02 second frame, min.x grows by 0.02.
    uv.min += Vec2{_x, _y} * (speed * dtSeconds);
    uv.max = uv.min + size;
}

} // namespace lf
