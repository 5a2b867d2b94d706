#pragma once

#include <optional>

#include "game/flow/DataHolder.hpp"

namespace lf {

class Engine;
class InGameUIManager;
class StageEconomy;
class StageRun;

// The run file "inD" in the data folder: a stage run's five run values as one DataHolder record.
// Written whole (atomically) at the end of every frame that changed it, read once when the run begins.
class SaveSystem {
public:
    static constexpr const char* kFileName = "inD";

    static void SaveInGameData(StageRun& run);
    // The run the in-run UI shows.
    static void SaveInGameData(InGameUIManager& ui);
    static void SaveInGameData(const StageEconomy& economy, Engine& engine);
    // A cleared store discards the file first; a missing or unreadable file is written from the
    // economy's current values and read back.
    static std::optional<DataHolder> LoadInGameData(Engine& engine, const StageEconomy& current);

private:
    static std::optional<DataHolder> readFile(Engine& engine);
};

} // namespace lf
