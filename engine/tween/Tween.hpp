#pragma once

#include "engine/tween/Ease.hpp"

#include <array>
#include <functional>
#include <memory>
#include <utility>

namespace lf {

struct Vec2;
struct Vec3;
struct Color;
struct Quat;

// Up to four animated components; a tween only reads and writes the first componentCount of them.
using TweenValue = std::array<float, 4>;
using TweenGetter = std::function<TweenValue()>;
using TweenSetter = std::function<void(const TweenValue&)>;
using TweenInterpolator =
    std::function<TweenValue(const TweenValue& from, const TweenValue& to, float easedT)>;
// add(base, delta) and subtract(to, from) define how relative ends and incremental loops offset values.
using TweenCombine = std::function<TweenValue(const TweenValue& a, const TweenValue& b)>;

enum class LoopType {
    Restart,     // every cycle jumps back to the start value
    Yoyo,        // odd cycles run from end back to start, with the ease applied in that direction
    Incremental, // each cycle moves start and end on by (end - start)
};

enum class TweenUpdate { Frame, Physics };

// Animates one property through a getter/setter pair. The tween waits out its delay, then captures
// the start value from the getter and plays its cycles; it ends complete (final value set exactly,
// callback run once) or killed. Usually owned by a Tweener and held by callers as a shared/weak_ptr.
class Tween {
public:
    Tween(TweenGetter getter, TweenSetter setter, const TweenValue& end, int componentCount,
          float durationSeconds, TweenInterpolator interpolator = {});

    // A tween in storage kept for reuse (see BlockRecycler); every factory below makes one so.
    static std::shared_ptr<Tween> make(TweenGetter getter, TweenSetter setter, const TweenValue& end,
                                       int componentCount, float durationSeconds);
    static TweenValue packVec3(Vec3 v);
    static Vec3 unpackVec3(const TweenValue& v);

    static std::shared_ptr<Tween> floatTo(std::function<float()> getter, std::function<void(float)> setter,
                                          float end, float durationSeconds);
    static std::shared_ptr<Tween> vec2To(std::function<Vec2()> getter, std::function<void(Vec2)> setter,
                                         Vec2 end, float durationSeconds);
    static std::shared_ptr<Tween> vec3To(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                                         Vec3 end, float durationSeconds);
    static std::shared_ptr<Tween> colorTo(std::function<Color()> getter, std::function<void(Color)> setter,
                                          Color end, float durationSeconds);
    // Slerps the shortest way; relative ends and incremental loops compose rotations (start * end).
    static std::shared_ptr<Tween> quatTo(std::function<Quat()> getter, std::function<void(Quat)> setter,
                                         Quat end, float durationSeconds);
    // With literalAngles the Euler angles themselves are interpolated from the start's toEuler(), so
    // 0 -> 720 spins twice; without it this is the slerping overload aimed at fromEuler(endDegrees).
    static std::shared_ptr<Tween> quatTo(std::function<Quat()> getter, std::function<void(Quat)> setter,
                                         Vec3 endDegrees, float durationSeconds, bool literalAngles = false);

    Tween& setEase(Ease ease);
    Tween& setEaseParams(float overshootOrAmplitude, float period);
    // cycles is the total number of plays (1 = once, -1 = without end; 0 counts as 1).
    Tween& setLoops(int cycles, LoopType type = LoopType::Restart);
    Tween& setDelay(float delaySeconds);
    Tween& setUpdate(TweenUpdate kind);
    // Relative: the end value is an offset added to the start value captured at start.
    Tween& setRelative(bool relative);
    // Rounds every written component to whole units.
    Tween& setSnapping(bool snapping);
    Tween& onComplete(std::function<void()> callback);
    // When life is given, the tween dies silently once life has expired.
    Tween& setTarget(const void* key, std::weak_ptr<const void> life = {});
    // Replaces the component-wise add/subtract, e.g. so rotations compose instead of adding.
    Tween& setCombine(TweenCombine add, TweenCombine subtract);

    // Moves the tween on by dtSeconds; a Tweener calls this for the tweens it owns.
    void advance(float dtSeconds);
    // complete = true writes the value the last cycle ends on (the current cycle's end for endless
    // loops) and runs the completion callback; otherwise the property stays where it is.
    void kill(bool complete = false);

    bool isActive() const;
    bool isComplete() const { return state_ == State::Complete; }
    // Seconds played since the delay ended, over all cycles.
    float elapsedSeconds() const { return static_cast<float>(playedSeconds_); }
    const void* target() const { return targetKey_; }
    TweenUpdate updateKind() const { return updateKind_; }

private:
    enum class State { Waiting, Playing, Complete, Killed };

    bool lifeExpired() const;
    bool reachedEnd() const;
    void begin();
    void finish();
    void enterCycle(long long cycle);
    long long cycleAt(double playedSeconds) const;
    // This cycle's (from, to), swapped on the way back of a yoyo.
    std::pair<const TweenValue&, const TweenValue&> cycleEnds() const;
    TweenValue sample(float cycleProgress) const;
    TweenValue cycleEndValue() const;
    TweenValue componentwiseLerp(const TweenValue& from, const TweenValue& to, float t) const;
    void write(TweenValue value) const;

    TweenGetter getter_;
    TweenSetter setter_;
    TweenInterpolator interpolator_;
    TweenCombine add_;
    TweenCombine subtract_;
    std::function<void()> onComplete_;
    TweenValue endValue_;
    int componentCount_;
    float durationSeconds_;
    float delaySeconds_ = 0;
    Ease ease_ = Ease::OutQuad;
    float easeAmplitude_ = kDefaultEaseOvershoot;
    float easePeriod_ = 0;
    int cycles_ = 1;
    LoopType loopType_ = LoopType::Restart;
    TweenUpdate updateKind_ = TweenUpdate::Frame;
    bool relative_ = false;
    bool snapping_ = false;
    const void* targetKey_ = nullptr;
    std::weak_ptr<const void> life_;
    bool hasLife_ = false;

    State state_ = State::Waiting;
    double waitedSeconds_ = 0;
    double playedSeconds_ = 0;
    long long cycle_ = 0;
    TweenValue cycleFrom_{};
    TweenValue cycleTo_{};
    TweenValue cycleDelta_{};
};

} // namespace lf
