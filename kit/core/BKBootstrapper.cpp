#include "kit/core/BKBootstrapper.hpp"

#include "engine/core/Engine.hpp"
#include "engine/platform/Log.hpp"
#include "kit/core/BKManager.hpp"

namespace lf {

BKManager* BKBootstrapper::ExecuteBKManager(Engine& engine) {
    const Template* tmpl = engine.resources().findTemplate("BKManager");
    if (!tmpl) {
        engine.log().error("[Toolbelt] BKManager template not found in the resources");
        return nullptr;
    }
    // The copy is held here while it is made: a copy that meets an older root destroys itself
    // at once, inside its creation.
    engine.beginBatch();
    std::shared_ptr<GameObject> object = engine.createObject(tmpl->name).shared_from_this();
    if (tmpl->build) {
        tmpl->build(*object);
    }
    engine.endBatch();
    if (object->isDestroyed()) {
        return nullptr;
    }
    engine.dontDestroyOnLoad(*object);
    BKManager* root = object->getComponent<BKManager>();
    return root == BKManager::instance ? root : nullptr;
}

} // namespace lf
