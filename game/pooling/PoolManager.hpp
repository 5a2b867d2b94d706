#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Weak.hpp"

namespace lf {

class GameObject;

// Keeps switched-off copies of one template as children of its own object, made at scene start,
// and hands out idle ones. Grows by one copy when every copy is in use; never shrinks. The copies
// live and die with the pool's object.
class PoolManager : public Component {
public:
    Template objectToPool;
    int32_t poolSize = 10;

    // The first copy that is not active in the hierarchy, still switched off (the caller switches
    // it on); a new copy when all are in use; none when there is nothing to copy.
    GameObject* GetPooledObject();
    // Switches the object off so the pool can hand it out again.
    void ReturnPooledObject(GameObject* object);
    // Copies this pool has made that still exist.
    int pooledCount() const;

protected:
    void onStart() override;

private:
    GameObject& addCopy();

    std::vector<Weak<GameObject>> pooledObjects;
};

} // namespace lf
