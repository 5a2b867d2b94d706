#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace lf {

// Ordered listeners of an interface event. Listeners added while the event fires wait for the
// next time; every listener present at the start runs, unless it is removed before its turn.
// Firing copies nothing: a removal during a firing only marks the entry, which is dropped once the
// outermost firing is over.
template <class... Args> class UiEvent {
public:
    // Returns an id for removeListener.
    size_t addListener(std::function<void(Args...)> listener) {
        listeners_.push_back(
            {++lastId_, std::make_shared<std::function<void(Args...)>>(std::move(listener))});
        return lastId_;
    }
    void removeListener(size_t id) {
        for (Entry& l : listeners_) {
            if (l.id == id) {
                l.id = 0;
            }
        }
        dropRemoved();
    }
    void removeAllListeners() {
        for (Entry& l : listeners_) {
            l.id = 0;
        }
        dropRemoved();
    }
    size_t listenerCount() const {
        size_t count = 0;
        for (const Entry& l : listeners_) {
            count += l.id != 0 ? 1 : 0;
        }
        return count;
    }
    void invoke(Args... args) {
        ++firing_;
        size_t count = listeners_.size();
        for (size_t i = 0; i < count; ++i) {
            if (listeners_[i].id == 0) {
                continue;
            }
            // A listener may add others, moving the list; its own function stays alive meanwhile.
            std::shared_ptr<std::function<void(Args...)>> call = listeners_[i].call;
            (*call)(args...);
        }
        --firing_;
        dropRemoved();
    }

private:
    struct Entry {
        size_t id = 0; // 0 once removed
        std::shared_ptr<std::function<void(Args...)>> call;
    };

    void dropRemoved() {
        if (firing_ == 0) {
            std::erase_if(listeners_, [](const Entry& l) { return l.id == 0; });
        }
    }

    std::vector<Entry> listeners_;
    size_t lastId_ = 0;
    int firing_ = 0;
};

} // namespace lf
