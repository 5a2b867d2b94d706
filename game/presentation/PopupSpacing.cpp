#include "game/presentation/PopupSpacing.hpp"

#include <cmath>
#include <limits>

#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/CameraView.hpp"
#include "engine/render/SceneDrawList.hpp"

namespace lf {

PopupSpacing* PopupSpacing::instance = nullptr;

void PopupSpacing::onCreate() {
    instance = this;
}

void PopupSpacing::onDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

Vec2 PopupSpacing::Shown::at(double t) const {
    float k = clamp01(static_cast<float>((t - start) / seconds));
    float out = 1 - (1 - k) * (1 - k);
    return from + (to - from) * out;
}

int PopupSpacing::meetings(const Shown& a, const Shown& b) {
    // The first moments (the pop at the enemy) may touch; from there on they must not.
    int met = 0;
    for (double share : {0.4, 0.7, 1.0}) {
        double t = a.start + a.seconds * share - 1e-6;
        if (!b.aliveAt(t)) {
            continue;
        }
        Vec2 pa = a.at(t);
        Vec2 pb = b.at(t);
        if (std::fabs(pa.x - pb.x) < a.halfSize.x + b.halfSize.x &&
            std::fabs(pa.y - pb.y) < a.halfSize.y + b.halfSize.y) {
            ++met;
        }
    }
    return met;
}

Vec3 PopupSpacing::lift(Vec3 from, Vec3 resting, size_t characters, double seconds) {
    double now = engine().time().time;
    std::erase_if(shown_, [now](const Shown& s) { return s.start + s.seconds <= now; });
    const Camera* camera = Camera::viewing(engine(), cameras_);
    if (!camera || seconds <= 0) {
        return {};
    }
    CameraView view(*camera, kViewport);
    Vec3 v = view.toView(resting);
    if (v.z <= view.nearPlane() || view.toView(from).z <= view.nearPlane()) {
        return {};
    }
    float pixels = SceneDrawList::labelPixelHeight(view, v.z);
    // A digit is about 0.6 of the height wide; with a little air around each number.
    Vec2 halfSize{0.33f * pixels * static_cast<float>(characters), 0.55f * pixels};
    float perPixel = 1 / view.pixelsPerUnit(v.z);
    Vec3 up = view.up() * (2 * halfSize.y * perPixel);
    Vec3 aside = view.right() * (2 * halfSize.x * perPixel);
    auto pixelsOf = [&view](Vec3 world) { return view.toPixels(view.toView(world)); };
    // The lowest clear place, straight up first and then a label to either side; in a crowd with
    // none, the least crowded one.
    Shown best{};
    Vec3 bestOffset;
    int fewest = std::numeric_limits<int>::max();
    for (int level = 0; level <= kMostSteps && fewest > 0; ++level) {
        for (int side : {0, -1, 1}) {
            Vec3 offset = up * static_cast<float>(level) + aside * static_cast<float>(side);
            Shown candidate{pixelsOf(from + offset), pixelsOf(resting + offset), halfSize, now, seconds};
            int met = 0;
            for (const Shown& s : shown_) {
                met += meetings(candidate, s);
            }
            if (met < fewest) {
                fewest = met;
                best = candidate;
                bestOffset = offset;
            }
            if (fewest == 0) {
                break;
            }
        }
    }
    shown_.push_back(best);
    return bestOffset;
}

} // namespace lf
