#pragma once

#include <functional>
#include <vector>

namespace lf {

// Ordered listeners of an interface event. Listeners added while the event fires wait for the
// next time; every listener present at the start runs.
template <class... Args> class UiEvent {
public:
    void addListener(std::function<void(Args...)> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void invoke(Args... args) {
        auto snapshot = listeners_;
        for (auto& l : snapshot) {
            l(args...);
        }
    }

private:
    std::vector<std::function<void(Args...)>> listeners_;
};

} // namespace lf
