#pragma once

#include "engine/tween/Tween.hpp"

#include <cstddef>
#include <memory>
#include <vector>

namespace lf {

// Owns running tweens and advances them per update kind. Finished, killed and expired tweens are
// dropped on the next update. Callbacks may add or kill tweens mid-update: additions start playing
// on the next update and kills take effect at once.
class Tweener {
public:
    std::shared_ptr<Tween> add(std::shared_ptr<Tween> tween);
    // Builds a tween from raw values and adds it.
    std::shared_ptr<Tween> to(TweenGetter getter, TweenSetter setter, const TweenValue& end,
                              int componentCount, float durationSeconds);

    // Advances the active tweens whose update kind is kind; a nested call from a callback does nothing.
    void update(TweenUpdate kind, float dtSeconds);
    // Kills every active tween aimed at key and returns how many; a null key matches nothing.
    int killTarget(const void* key, bool complete = false);
    std::size_t activeCount() const;
    // Kills everything without completing.
    void clear();

private:
    // Drops ended tweens and lets the ones added during update join.
    void prune();

    std::vector<std::shared_ptr<Tween>> tweens_;
    // Tweens added while update runs, joined once it is done.
    std::vector<std::shared_ptr<Tween>> pending_;
    bool updating_ = false;
};

} // namespace lf
