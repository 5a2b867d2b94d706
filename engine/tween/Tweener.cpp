#include "engine/tween/Tweener.hpp"

#include <algorithm>
#include <utility>

namespace lf {
namespace {

// Resets the flag even when a callback throws, so the tweener stays usable.
class UpdatingScope {
public:
    explicit UpdatingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~UpdatingScope() { flag_ = false; }
    UpdatingScope(const UpdatingScope&) = delete;
    UpdatingScope& operator=(const UpdatingScope&) = delete;

private:
    bool& flag_;
};

} // namespace

std::shared_ptr<Tween> Tweener::add(std::shared_ptr<Tween> tween) {
    if (!tween) {
        return tween;
    }
    (updating_ ? pending_ : tweens_).push_back(tween);
    return tween;
}

std::shared_ptr<Tween> Tweener::to(TweenGetter getter, TweenSetter setter, const TweenValue& end,
                                   int componentCount, float durationSeconds) {
    return add(Tween::make(std::move(getter), std::move(setter), end, componentCount, durationSeconds));
}

void Tweener::update(TweenUpdate kind, float dtSeconds) {
    if (updating_) {
        return;
    }
    {
        UpdatingScope scope(updating_);
        // Indexing, not iterators: nothing is added to tweens_ while updating, and the copy keeps a
        // tween alive even if a callback clears the tweener.
        for (std::size_t i = 0; i < tweens_.size(); ++i) {
            std::shared_ptr<Tween> tween = tweens_[i];
            if (tween->updateKind() == kind && tween->isActive()) {
                tween->advance(dtSeconds);
            }
        }
    }
    prune();
}

int Tweener::killTarget(const void* key, bool complete) {
    if (!key) {
        return 0;
    }
    // Collected first: completion callbacks may add tweens to the lists being searched.
    std::vector<std::shared_ptr<Tween>> matches;
    for (const auto* list : {&tweens_, &pending_}) {
        for (const auto& tween : *list) {
            if (tween->target() == key && tween->isActive()) {
                matches.push_back(tween);
            }
        }
    }
    int killed = 0;
    for (const auto& tween : matches) {
        if (!tween->isActive()) {
            continue; // an earlier completion callback already ended it
        }
        tween->kill(complete);
        ++killed;
    }
    return killed;
}

std::size_t Tweener::activeCount() const {
    auto active = [](const std::shared_ptr<Tween>& tween) { return tween->isActive(); };
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), active) +
                                    std::count_if(pending_.begin(), pending_.end(), active));
}

void Tweener::clear() {
    for (const auto& tween : tweens_) {
        tween->kill();
    }
    for (const auto& tween : pending_) {
        tween->kill();
    }
    if (updating_) {
        return; // update prunes them once its loop is done
    }
    tweens_.clear();
    pending_.clear();
}

void Tweener::prune() {
    auto finished = [](const std::shared_ptr<Tween>& tween) { return !tween->isActive(); };
    std::erase_if(tweens_, finished);
    std::erase_if(pending_, finished);
    tweens_.insert(tweens_.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

} // namespace lf
