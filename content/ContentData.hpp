#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/scenes/HeroRoster.hpp"
#include "engine/core/Math.hpp"
#include "game/enemy/LevelEnemyData.hpp"

namespace lf {

class Log;

// The look of one stage scene.
struct StageLook {
    std::string name;
    Color sky{0.55f, 0.78f, 0.95f};
    Color ground{0.42f, 0.68f, 0.35f};
    Color lane{0.76f, 0.66f, 0.48f};
    Color accent{0.98f, 0.72f, 0.2f};
};

// One enemy template's values.
struct EnemyKind {
    std::string name;
    int32_t health = 1;
    int32_t value = 1;
    Color color = Color::white();
};

// The economy and waves of one stage scene.
struct StageWaves {
    int32_t target = 5000;
    std::vector<LevelEnemyData> enemyLevels;
    std::vector<int32_t> enemyLevelPrices;
    std::vector<int32_t> attackSpeedPrices;
    std::vector<int32_t> newHeroPrices;
};

struct MenuTuning {
    std::vector<std::string> tabs{"HEROES", "BATTLE", "RANK"};
    Color tabOnColor{1, 0.78f, 0.25f, 1};
    Color tabOffColor{0.25f, 0.3f, 0.42f, 1};
    float fadeDuration = 0.25f;
    float musicLerpDuration = 0.5f;
};

// The designers' values, read from the data folder at start-up. stages.json makes the ring of stage
// scenes, one per entry; waves.json and heroes.json give each stage its waves, prices and heroes.
// A problem is reported as one line naming the file and the entry, and the rest still loads: a stage
// without waves or heroes of its own takes the previous stage's (or the built-in ones). Only a
// ring without any stage cannot be played (see problem).
class ContentData {
public:
    static constexpr size_t kMaxStages = HeroLineup::kMaxStages;

    static ContentData load(const std::filesystem::path& dir, Log& log);
    // The data folder of the source tree this build came from.
    static std::filesystem::path defaultDir();
    // The data folder to use: beside the program (data/ next to it, or ../share/lanternfall/data
    // for an installed one) when it holds stages.json, else the build's own.
    static std::filesystem::path findDir(const std::filesystem::path& executable);

    int stageCount() const { return static_cast<int>(stages.size()); }
    // Empty when the game can play; otherwise why it cannot (the program stops with this line).
    std::string problem;

    std::vector<StageLook> stages;
    std::vector<StageWaves> waves;     // one per stage scene
    std::vector<EnemyKind> enemyKinds; // one per enemy type, Green to Red
    HeroLineup heroes;                 // one line per stage scene
    MenuTuning menu;

private:
    void loadStages(const std::filesystem::path& file, Log& log);
    void loadWaves(const std::filesystem::path& file, Log& log);

    // waves.json could be read: its gaps are worth a word, an unreadable file has said its own.
    bool wavesRead_ = false;
};

} // namespace lf
