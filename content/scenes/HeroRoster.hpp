#pragma once

#include <filesystem>
#include <vector>

#include "content/templates/HeroTemplates.hpp"

namespace lf {

class Engine;
class Log;
class AllHeroManager;
struct SoundBank;

// The designers' hero lines, one per stage scene, as read from heroes.json.
struct HeroLineup {
    static constexpr size_t kMaxStages = 64;

    std::vector<std::vector<HeroSetup>> stages;

    // A missing or broken file is reported and leaves a single default thrower, so a stage still
    // plays; a stage line without a playable hero takes the previous stage's line.
    static HeroLineup load(const std::filesystem::path& dataDir, Log& log);
    // Gives every one of stageCount stages a line: those past the file's last take its last line,
    // each reported.
    void fitTo(size_t stageCount, Log& log);
    // The line of a stage scene; stages past the last reuse the last line.
    const std::vector<HeroSetup>& stage(int stageIndex) const;

private:
    bool fromFile_ = false;
};

// Puts a stage's heroes on the field: one object per hero in unlock order, standing in a line
// just behind the finish, and fills the roster's list with them. The first hero stands on the
// field; the others stay switched off until the roster unlocks them.
class HeroRoster {
public:
    static constexpr float kLineZ = -1;

    static void build(Engine& engine, AllHeroManager& roster, const SoundBank& sounds,
                      const HeroLineup& lineup, int stageIndex);
    // Reads heroes.json from the data folder first.
    static void build(Engine& engine, AllHeroManager& roster, const SoundBank& sounds,
                      const std::filesystem::path& dataDir, int stageIndex);
};

} // namespace lf
