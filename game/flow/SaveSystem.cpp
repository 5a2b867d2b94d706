#include "game/flow/SaveSystem.hpp"

#include "engine/core/Engine.hpp"
#include "engine/platform/Log.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "game/flow/DataHolderFormat.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/ui/InGameUIManager.hpp"

namespace lf {

DataHolder SaveSystem::holderOf(const InGameUIManager& ui) {
    return {ui.int_CoinCount, ui.int_CurrentAddHeroesLevel, ui.int_CurrentEnemyLevel,
            ui.int_CurrentUpgradeAllAttacksLevel, ui.int_currentPoints};
}

void SaveSystem::SaveInGameData(InGameUIManager& ui) {
    auto bytes = DataHolderFormat::encode(holderOf(ui));
    if (!ui.engine().dataFolder().writeAtomic(kFileName, bytes)) {
        ui.engine().log().error("The run file could not be written");
    }
}

std::optional<DataHolder> SaveSystem::readFile(Engine& engine) {
    auto bytes = engine.dataFolder().read(kFileName);
    if (!bytes) {
        return std::nullopt;
    }
    return DataHolderFormat::decode(*bytes);
}

std::optional<DataHolder> SaveSystem::LoadInGameData(Engine& engine) {
    PrefsStore& prefs = engine.prefs();
    DataFolder& folder = engine.dataFolder();
    if (!prefs.hasKey(PrefKeys::inD)) {
        folder.remove(kFileName);
        prefs.setInt(PrefKeys::inD, 1);
    }
    InGameUIManager* ui = InGameUIManager::instance;
    if (!folder.exists(kFileName) && ui) {
        SaveInGameData(*ui);
    }
    if (auto record = readFile(engine)) {
        return record;
    }
    // A damaged file, or one another program wrote, is handled like a missing one.
    if (!ui) {
        return std::nullopt;
    }
    engine.log().error("The run file could not be read; starting from the current values");
    SaveInGameData(*ui);
    return readFile(engine);
}

} // namespace lf
