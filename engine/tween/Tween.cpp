/*
 * Moves a property towards an end value over time through a getter and a setter that exchange
 * four-float packs. The factories wrap typed accessors into that form, and advance() drives the
 * rest: it uses up the delay, lets begin() read the start value, finds the current cycle, eases
 * within it and writes the result. Reaching the end goes through finish(), which writes the last
 * value and runs the callback. Complete and Killed are final states. Relative mode and the combine
 * functions are first used in begin(), so they must be set before the delay runs out.
 */
#include "engine/tween/Tween.hpp"

#include "engine/core/BlockRecycler.hpp"
#include "engine/core/Math.hpp"

#include <cmath>
#include <utility>

namespace lf {
namespace {

// Frame steps rarely sum to the duration exactly; this keeps a tween from lingering one extra frame.
constexpr double kEndToleranceSeconds = 1e-6;
// Ease results this close to 0 or 1 are taken as exact endpoints, so final values are not lerped.
constexpr float kEaseEndpointTolerance = 1e-4f;

TweenValue pack(Vec2 v) {
    return {v.x, v.y, 0, 0};
}
TweenValue pack(Vec3 v) {
    return {v.x, v.y, v.z, 0};
}
TweenValue pack(Color c) {
    return {c.r, c.g, c.b, c.a};
}
// w goes in the first slot, and toQuat hands the slots back in the same order; the two must change
// together.
TweenValue pack(Quat q) {
    return {q.w, q.x, q.y, q.z};
}
Vec2 toVec2(const TweenValue& v) {
    return {v[0], v[1]};
}
Vec3 toVec3(const TweenValue& v) {
    return {v[0], v[1], v[2]};
}
Color toColor(const TweenValue& v) {
    return {v[0], v[1], v[2], v[3]};
}
Quat toQuat(const TweenValue& v) {
    return {v[0], v[1], v[2], v[3]};
}

// Builds a tween of a typed property by converting through pack and the given unpack.
template <typename T, typename Unpack>
std::shared_ptr<Tween> typedTween(std::function<T()> getter, std::function<void(T)> setter, T end,
                                  int componentCount, float durationSeconds, Unpack unpack) {
    // Both callables are moved into the tween, which keeps them until it is destroyed, so anything
    // they capture by reference must stay alive as long as they can be called.
    return std::allocate_shared<Tween>(
        RecyclingAllocator<Tween>(), [getter = std::move(getter)] { return pack(getter()); },
        [setter = std::move(setter), unpack](const TweenValue& v) { setter(unpack(v)); }, pack(end),
        componentCount, durationSeconds);
}

// Tells a pointer that was never given an owner from one whose owner has died. expired() is true
// for both, but only the first compares equal in ownership to a default weak_ptr.
bool isEmpty(const std::weak_ptr<const void>& life) {
    std::weak_ptr<const void> empty;
    return !life.owner_before(empty) && !empty.owner_before(life);
}

} // namespace

TweenValue Tween::packVec3(Vec3 v) {
    return pack(v);
}

Vec3 Tween::unpackVec3(const TweenValue& v) {
    return toVec3(v);
}

std::shared_ptr<Tween> Tween::make(TweenGetter getter, TweenSetter setter, const TweenValue& end,
                                   int componentCount, float durationSeconds) {
    return std::allocate_shared<Tween>(RecyclingAllocator<Tween>(), std::move(getter), std::move(setter), end,
                                       componentCount, durationSeconds);
}

Tween::Tween(TweenGetter getter, TweenSetter setter, const TweenValue& end, int componentCount,
             float durationSeconds, TweenInterpolator interpolator)
    : getter_(std::move(getter)), setter_(std::move(setter)), interpolator_(std::move(interpolator)),
      endValue_(end), componentCount_(std::clamp(componentCount, 1, 4)),
      durationSeconds_(std::max(durationSeconds, 0.0f)) {
    // A local copy is captured so that the lambdas hold a number rather than a pointer to this
    // tween. Slots past the count keep the value from a.
    int count = componentCount_;
    add_ = [count](const TweenValue& a, const TweenValue& b) {
        TweenValue r = a;
        for (int i = 0; i < count; ++i) {
            r[i] = a[i] + b[i];
        }
        return r;
    };
    subtract_ = [count](const TweenValue& a, const TweenValue& b) {
        TweenValue r = a;
        for (int i = 0; i < count; ++i) {
            r[i] = a[i] - b[i];
        }
        return r;
    };
}

std::shared_ptr<Tween> Tween::floatTo(std::function<float()> getter, std::function<void(float)> setter,
                                      float end, float durationSeconds) {
    return std::allocate_shared<Tween>(
        RecyclingAllocator<Tween>(),
        [getter = std::move(getter)] {
            return TweenValue{getter(), 0, 0, 0};
        },
        [setter = std::move(setter)](const TweenValue& v) { setter(v[0]); }, TweenValue{end, 0, 0, 0}, 1,
        durationSeconds);
}

std::shared_ptr<Tween> Tween::vec2To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                                     float durationSeconds) {
    return typedTween(std::move(getter), std::move(setter), end, 2, durationSeconds, toVec2);
}

std::shared_ptr<Tween> Tween::vec3To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                                     float durationSeconds) {
    return typedTween(std::move(getter), std::move(setter), end, 3, durationSeconds, toVec3);
}

std::shared_ptr<Tween> Tween::colorTo(std::function<Color()> getter, std::function<void(Color)> setter,
                                      Color end, float durationSeconds) {
    return typedTween(std::move(getter), std::move(setter), end, 4, durationSeconds, toColor);
}

std::shared_ptr<Tween> Tween::quatTo(std::function<Quat()> getter, std::function<void(Quat)> setter, Quat end,
                                     float durationSeconds) {
    auto tween = typedTween(std::move(getter), std::move(setter), end, 4, durationSeconds, toQuat);
    // Blending the four components separately would leave unit length, so rotations go through
    // slerp.
    tween->interpolator_ = [](const TweenValue& from, const TweenValue& to, float t) {
        return pack(slerp(toQuat(from), toQuat(to), t));
    };
    // The two functions must undo each other: the difference is inverse(from) * to, and adding
    // multiplies it on the right, so from combined with the difference gives to again. Quaternion
    // products depend on order, so swapping the factors in one of them breaks relative and
    // incremental rotation.
    tween->setCombine(
        [](const TweenValue& base, const TweenValue& delta) {
            return pack((toQuat(base) * toQuat(delta)).normalized());
        },
        [](const TweenValue& to, const TweenValue& from) {
            return pack((toQuat(from).inverse() * toQuat(to)).normalized());
        });
    return tween;
}

std::shared_ptr<Tween> Tween::quatTo(std::function<Quat()> getter, std::function<void(Quat)> setter,
                                     Vec3 endDegrees, float durationSeconds, bool literalAngles) {
    // As a quaternion, an end of 360 degrees is the same orientation as 0, so a full turn is lost.
    // With literal angles the three angles are blended as numbers, and 0 to 360 passes through 180
    // on the way.
    if (!literalAngles) {
        return quatTo(std::move(getter), std::move(setter), Quat::fromEuler(endDegrees), durationSeconds);
    }
    return std::allocate_shared<Tween>(
        RecyclingAllocator<Tween>(), [getter = std::move(getter)] { return pack(getter().toEuler()); },
        [setter = std::move(setter)](const TweenValue& v) { setter(Quat::fromEuler(toVec3(v))); },
        pack(endDegrees), 3, durationSeconds);
}

Tween& Tween::setEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::setEaseParams(float overshootOrAmplitude, float period) {
    easeAmplitude_ = overshootOrAmplitude;
    easePeriod_ = period;
    return *this;
}

Tween& Tween::setLoops(int cycles, LoopType type) {
    // Any negative count means endless and is stored as -1; 0 is raised to one cycle.
    cycles_ = cycles < 0 ? -1 : std::max(cycles, 1);
    loopType_ = type;
    return *this;
}

Tween& Tween::setDelay(float delaySeconds) {
    delaySeconds_ = std::max(delaySeconds, 0.0f);
    return *this;
}

Tween& Tween::setUpdate(TweenUpdate kind) {
    updateKind_ = kind;
    return *this;
}

Tween& Tween::setRelative(bool relative) {
    relative_ = relative;
    return *this;
}

Tween& Tween::setSnapping(bool snapping) {
    snapping_ = snapping;
    return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::setTarget(const void* key, std::weak_ptr<const void> life) {
    targetKey_ = key;
    // Worked out before life is moved from. Without this flag, a tween given no life would look
    // expired and be killed on its first advance.
    hasLife_ = !isEmpty(life);
    life_ = std::move(life);
    return *this;
}

Tween& Tween::setCombine(TweenCombine add, TweenCombine subtract) {
    add_ = std::move(add);
    subtract_ = std::move(subtract);
    return *this;
}

void Tween::advance(float dtSeconds) {
    if (state_ == State::Complete || state_ == State::Killed) {
        return;
    }
    if (lifeExpired()) {
        state_ = State::Killed;
        return;
    }
    // A negative step counts as 0, and so does NaN, because the comparison inside std::max is then
    // false and keeps the 0.0.
    double dt = std::max(0.0, static_cast<double>(dtSeconds));
    if (state_ == State::Waiting) {
        // Only the part of the step that the delay needs is taken; the rest is played in the same
        // call. With a delay of 0.5 s, a first step of 0.75 s waits 0.5 and plays 0.25.
        double waited = std::min(dt, delaySeconds_ - waitedSeconds_);
        waitedSeconds_ += waited;
        dt -= waited;
        if (waitedSeconds_ < delaySeconds_) {
            return;
        }
        begin();
    }
    playedSeconds_ += dt;
    if (reachedEnd()) {
        playedSeconds_ = static_cast<double>(durationSeconds_) * cycles_;
        finish();
        return;
    }
    // Must come before sampling, since an incremental loop moves both ends of the range here.
    enterCycle(cycleAt(playedSeconds_));
    // Only an endless tween of zero duration gets this far, as a finite one has already finished.
    // It writes its end value on each call and avoids the division by zero below.
    if (durationSeconds_ <= 0) {
        write(cycleEndValue());
        return;
    }
    // Kept in double until the final ratio, so long-running loops stay smooth. With a duration of
    // 2 s and 5 s played, the cycle is 2, 1 s is into it, and the progress is 0.5.
    double intoCycle = playedSeconds_ - static_cast<double>(cycle_) * durationSeconds_;
    write(sample(static_cast<float>(intoCycle / durationSeconds_)));
}

void Tween::kill(bool complete) {
    if (state_ == State::Complete || state_ == State::Killed) {
        return;
    }
    // An expired life overrides the request to complete, so neither the setter nor the callback
    // runs for a target that is gone.
    if (!complete || lifeExpired()) {
        state_ = State::Killed;
        return;
    }
    // The start value has not been read yet, and finish() needs the cycle ends that begin() sets.
    if (state_ == State::Waiting) {
        begin();
    }
    finish();
}

bool Tween::isActive() const {
    return (state_ == State::Waiting || state_ == State::Playing) && !lifeExpired();
}

bool Tween::lifeExpired() const {
    return hasLife_ && life_.expired();
}

bool Tween::reachedEnd() const {
    if (cycles_ < 0) {
        return false;
    }
    return playedSeconds_ >= static_cast<double>(durationSeconds_) * cycles_ - kEndToleranceSeconds;
}

// The getter is read once, after the delay, so changes made to the property while waiting are
// taken into account. The difference from start to end is kept for incremental loops, which add it
// once per cycle.
void Tween::begin() {
    state_ = State::Playing;
    TweenValue start = getter_();
    TweenValue end = relative_ ? add_(start, endValue_) : endValue_;
    cycle_ = 0;
    cycleFrom_ = start;
    cycleTo_ = end;
    cycleDelta_ = subtract_(end, start);
}

void Tween::finish() {
    // A finite tween jumps to its last cycle even when completed early; an endless one ends with
    // the cycle it is in. Three incremental cycles from 0 to 10 finish at 30, and two yoyo cycles
    // finish back at the start.
    enterCycle(cycles_ > 0 ? cycles_ - 1 : cycle_);
    // Marked first so a setter or callback that kills this tween cannot complete it twice.
    state_ = State::Complete;
    write(cycleEndValue());
    if (!onComplete_) {
        return;
    }
    auto callback = onComplete_; // the callback may replace itself
    callback();
}

// Steps forward one cycle at a time, since a long frame can cross several and each incremental one
// needs its own add_. It never goes back; the other loop types just advance the counter.
void Tween::enterCycle(long long cycle) {
    while (cycle_ < cycle) {
        ++cycle_;
        if (loopType_ != LoopType::Incremental) {
            continue;
        }
        cycleFrom_ = cycleTo_;
        cycleTo_ = add_(cycleTo_, cycleDelta_);
    }
}

long long Tween::cycleAt(double playedSeconds) const {
    if (durationSeconds_ <= 0) {
        return 0;
    }
    auto cycle = static_cast<long long>(std::floor(playedSeconds / durationSeconds_));
    // Time exactly at the end would round to one cycle too many: 6 s of three 2 s cycles gives 3,
    // capped to index 2.
    return cycles_ > 0 ? std::min<long long>(cycle, cycles_ - 1) : cycle;
}

std::pair<const TweenValue&, const TweenValue&> Tween::cycleEnds() const {
    // Odd yoyo cycles run backwards by swapping the ends rather than the progress, so the ease
    // still starts slow or fast as it did going forward. The references point into this tween and
    // follow later changes to its cycle ends.
    if (loopType_ == LoopType::Yoyo && cycle_ % 2 == 1) {
        return {cycleTo_, cycleFrom_};
    }
    return {cycleFrom_, cycleTo_};
}

TweenValue Tween::sample(float cycleProgress) const {
    auto [from, to] = cycleEnds();
    float eased = evaluateEase(ease_, cycleProgress, easeAmplitude_, easePeriod_);
    return interpolator_ ? interpolator_(from, to, eased) : componentwiseLerp(from, to, eased);
}

TweenValue Tween::cycleEndValue() const {
    auto [from, to] = cycleEnds();
    // Curves that end back at 0 (even flash counts) finish on the cycle's start.
    float eased = evaluateEase(ease_, 1.0f, easeAmplitude_, easePeriod_);
    // Returning the stored end avoids the small error that float sines and blending would leave in
    // the final value.
    if (std::fabs(eased - 1.0f) < kEaseEndpointTolerance) {
        return to;
    }
    if (std::fabs(eased) < kEaseEndpointTolerance) {
        return from;
    }
    return interpolator_ ? interpolator_(from, to, eased) : componentwiseLerp(from, to, eased);
}

TweenValue Tween::componentwiseLerp(const TweenValue& from, const TweenValue& to, float t) const {
    // Starting from to fills the slots past the component count, which the loop leaves alone.
    TweenValue r = to;
    for (int i = 0; i < componentCount_; ++i) {
        r[i] = lerpUnclamped(from[i], to[i], t);
    }
    return r;
}

void Tween::write(TweenValue value) const {
    // Rounds this call's own copy, so the stored cycle ends keep their fractions. Halves go away
    // from zero: 2.5 becomes 3 and -2.5 becomes -3.
    if (snapping_) {
        for (int i = 0; i < componentCount_; ++i) {
            value[i] = std::round(value[i]);
        }
    }
    setter_(value);
}

} // namespace lf
