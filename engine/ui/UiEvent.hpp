#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace lf {

// Ordered listeners of an interface event. Listeners added while the event fires wait for the
// next time; every listener present at the start runs, unless it is removed before its turn.
template <class... Args> class UiEvent {
public:
    // Returns an id for removeListener.
    size_t addListener(std::function<void(Args...)> listener) {
        listeners_.emplace_back(++lastId_, std::move(listener));
        return lastId_;
    }
    void removeListener(size_t id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void invoke(Args... args) {
        auto snapshot = listeners_;
        for (auto& [id, listener] : snapshot) {
            if (contains(id)) {
                listener(args...);
            }
        }
    }

private:
    bool contains(size_t id) const {
        for (const auto& l : listeners_) {
            if (l.first == id) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::pair<size_t, std::function<void(Args...)>>> listeners_;
    size_t lastId_ = 0;
};

} // namespace lf
