#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Weak.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/Tween.hpp"

namespace lf {

class Transform;

// A configured motion for any object or interface element, started afresh every time the object
// is switched on and killed (left where it is) when it is switched off: scale, rotation and
// position tweens, or children that appear or disappear one after another. Set the fields before
// the object is switched on.
class TweenAnimations : public Component {
public:
    enum class AnimationType {
        None = 0,
        ToggleMultipleChildAfterFewSecs = 1,
        ScaleRotationPosition = 2,
    };

    AnimationType animationType = AnimationType::None;

    bool enableScale = false;
    bool loopScale = true;
    Vec3 startScale{0, 0, 0};
    Vec3 targetScale{1, 1, 1};
    float scaleDuration = 1;
    Ease scaleEaseType = Ease::OutBack;
    LoopType scaleLoopType = LoopType::Yoyo;

    bool enableRotation = false;
    bool loopRotation = true;
    Vec3 targetRotation{0, 0, 0}; // Euler degrees, taken literally: 720 turns twice
    float rotationDuration = 1;
    Ease rotationEaseType = Ease::Linear;
    LoopType rotationLoopType = LoopType::Incremental;
    bool localRotation = true;

    bool enablePosition = false;
    bool loopPosition = true;
    Vec3 startPosition{0, 0, 0};
    Vec3 targetPosition{0, 0, 0};
    float positionDuration = 1;
    Ease positionEaseType = Ease::InOutSine;
    LoopType positionLoopType = LoopType::Yoyo;
    bool localPosition = true; // interface elements always move their anchored position

    bool toggle = true; // the visibility the children end with
    std::vector<Weak<Transform>> childTransforms;
    float toggleInterval = 0.5f;

    // Kills the tweens on this object, leaving every value where it is.
    void DoKill();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void PlayAnimation(AnimationType type);
    Sequence ToggleChildrenOneByOne();
    void playScale();
    void playRotation();
    void playPosition();

    SequenceHandle toggling_;
};

} // namespace lf
