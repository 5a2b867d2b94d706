#include "game/flow/LevelLoader.hpp"

#include <cstdint>

#include "engine/core/Engine.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "engine/storage/StoredCount.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/flow/StoredValueRepair.hpp"

namespace lf {

void LevelLoader::onCreate() {
    PrefsStore& prefs = engine().prefs();
    if (!prefs.hasKey(PrefKeys::sceneNumber)) {
        prefs.setInt(PrefKeys::sceneNumber, 1);
        prefs.setInt(PrefKeys::stageNumber, 1);
    }
    // A number below 1 would reload this boot scene for ever, so it is repaired like one past the end.
    int32_t scene = prefs.getInt(PrefKeys::sceneNumber);
    if (scene >= engine().sceneCount() || scene < 1) {
        prefs.setInt(PrefKeys::sceneNumber, 1);
    }
    int32_t stage = prefs.getInt(PrefKeys::stageNumber);
    int32_t repaired = StoredValueRepair::clamp(engine().log(), "The preference store", "stageNumber", stage,
                                                1, StoredCount::kMax);
    if (repaired != stage) {
        prefs.setInt(PrefKeys::stageNumber, repaired);
    }
    engine().loadScene(prefs.getInt(PrefKeys::sceneNumber));
}

} // namespace lf
