#pragma once

#include "engine/core/Component.hpp"

namespace lf {

class BKManager;

// Base of every kit manager: tells a component destroyed while the app quits from one destroyed
// during play, and gives every manager the kit root, which only the root sets.
class BaseManager : public Component {
public:
    bool isQuitting = false;

    // The kit root, or null before it exists and after it is gone.
    static BKManager* bkManager() { return bkManager_; }

protected:
    void onAppQuit() override;
    // Calls OnDestroyNotQuitting unless the app is quitting.
    void onDestroy() override;
    virtual void OnDestroyNotQuitting() {}

    // Points the root's reference at this manager, and clears it again when this one goes
    // (defined with BKManager).
    template <class T> void registerIn(T* BKManager::*slot);
    template <class T> void unregisterFrom(T* BKManager::*slot);

private:
    friend class BKManager;
    static BKManager* bkManager_;
};

} // namespace lf
