#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"

namespace lf {

class PoolManager;

// The scene's pools by number: a pool's index in poolManagers is its pool number. Scene singleton,
// set at creation and cleared when it goes.
class AllPoolManagers : public Component {
public:
    static AllPoolManagers* instance;

    std::vector<PoolManager*> poolManagers;

    // The pool with that number, or none for a number outside the list.
    PoolManager* GetPoolManager(int32_t poolNum) const;

protected:
    void onCreate() override;
    void onDestroy() override;
};

} // namespace lf
