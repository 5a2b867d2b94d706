#include "game/flow/SaveSystem.hpp"

#include "engine/core/Engine.hpp"
#include "engine/platform/Log.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "game/flow/DataHolderFormat.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/flow/StageEconomy.hpp"
#include "game/ui/InGameUIManager.hpp"

namespace lf {

void SaveSystem::SaveInGameData(InGameUIManager& ui) {
    SaveInGameData(ui.economy(), ui.engine());
}

void SaveSystem::SaveInGameData(const StageEconomy& economy, Engine& engine) {
    auto bytes = DataHolderFormat::encode(economy.data());
    if (!engine.dataFolder().writeAtomic(kFileName, bytes)) {
        engine.log().error("The run file could not be written");
    }
}

std::optional<DataHolder> SaveSystem::readFile(Engine& engine) {
    auto bytes = engine.dataFolder().read(kFileName);
    if (!bytes) {
        return std::nullopt;
    }
    return DataHolderFormat::decode(*bytes);
}

std::optional<DataHolder> SaveSystem::LoadInGameData(Engine& engine, const StageEconomy& current) {
    PrefsStore& prefs = engine.prefs();
    DataFolder& folder = engine.dataFolder();
    if (!prefs.hasKey(PrefKeys::inD)) {
        folder.remove(kFileName);
        prefs.setInt(PrefKeys::inD, 1);
    }
    if (!folder.exists(kFileName)) {
        SaveInGameData(current, engine);
    }
    if (auto record = readFile(engine)) {
        return record;
    }
    // A damaged file, or one another program wrote, is handled like a missing one.
    engine.log().error("The run file could not be read; starting from the current values");
    SaveInGameData(current, engine);
    return readFile(engine);
}

} // namespace lf
