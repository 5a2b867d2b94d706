#include "game/flow/SaveSystem.hpp"

#include <array>
#include <cstddef>
#include <span>

#include "engine/core/Engine.hpp"
#include "engine/platform/Log.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "game/flow/DataHolderFormat.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/flow/StageEconomy.hpp"
#include "game/flow/StageRun.hpp"
#include "game/ui/InGameUIManager.hpp"

namespace lf {

namespace {
constexpr size_t kRecordBytesMax = 512;
} // namespace

void SaveSystem::SaveInGameData(StageRun& run) {
    SaveInGameData(run.economy(), run.engine());
}

void SaveSystem::SaveInGameData(InGameUIManager& ui) {
    SaveInGameData(ui.run());
}

void SaveSystem::SaveInGameData(const StageEconomy& economy, Engine& engine) {
    // The record is a few hundred bytes, built on the stack: saving at every change allocates
    // nothing. It reaches the disk at the frame's end, once however many changes the frame made
    // (a kill loses at most the frame it struck). A failure is said once by the folder and the
    // bytes are tried again at the next save.
    std::array<uint8_t, kRecordBytesMax> bytes;
    size_t size = DataHolderFormat::encode(economy.data(), bytes);
    if (size == 0) {
        engine.dataFolder().writeAtFrameEnd(kFileName, DataHolderFormat::encode(economy.data()));
        return;
    }
    engine.dataFolder().writeAtFrameEnd(kFileName, std::span<const uint8_t>(bytes.data(), size));
}

std::optional<DataHolder> SaveSystem::readFile(Engine& engine) {
    DataFolder& folder = engine.dataFolder();
    std::optional<DataHolder> record;
    const auto recovered = folder.readRecovering(kFileName, [&](std::span<const uint8_t> bytes) {
        record = DataHolderFormat::decode(bytes);
        return record.has_value();
    });
    if (!recovered.damaged) {
        return record;
    }
    const std::string what = "The run file " + folder.path(kFileName).string() + " is damaged (" +
                             recovered.reason + "); kept as " + DataFolder::damagedName(kFileName) + " and ";
    if (recovered.source == Recovered::Source::Backup) {
        engine.log().notice(what + "restored the previous save from " + DataFolder::backupName(kFileName));
        return record;
    }
    engine.log().notice(what + "starting from the current values");
    return std::nullopt;
}

std::optional<DataHolder> SaveSystem::LoadInGameData(Engine& engine, const StageEconomy& current) {
    PrefsStore& prefs = engine.prefs();
    DataFolder& folder = engine.dataFolder();
    if (!prefs.hasKey(PrefKeys::inD)) {
        // A store cleared on purpose discards the run with it; one that was lost to damage does not
        // take a good run file down with it.
        if (!prefs.damagedAtLoad()) {
            folder.remove(kFileName);
            folder.remove(DataFolder::backupName(kFileName));
        }
        prefs.setInt(PrefKeys::inD, 1);
    }
    if (!folder.exists(kFileName)) {
        SaveInGameData(current, engine);
    }
    if (auto record = readFile(engine)) {
        return record;
    }
    // Nothing readable is left: start from the current values, as for a missing file.
    SaveInGameData(current, engine);
    return DataHolderFormat::decode(folder.read(kFileName).value_or(std::vector<uint8_t>{}));
}

} // namespace lf
