/*
 * Turns the JSON data files into the stage looks, menu settings, enemy kinds, waves and heroes the
 * game plays. load() drives it: it reads the files, then pads or trims the waves to the number of
 * stages, so that a stage's index finds its waves. Gaps are filled with built-in values or the
 * previous stage's, mostly with a line in the log. The exception is a readable stages file without
 * a stage, which sets problem and returns before that fitting, so callers must check problem
 * first.
 */
#include "content/ContentData.hpp"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.hpp"
#include "engine/storage/DataEntry.hpp"
#include "engine/storage/DataFile.hpp"
#include "game/hero/HeroAttackManager.hpp"

namespace lf {

namespace {

using nlohmann::json;

// The order must match LevelEnemyData::EnemyType, because enemyTypeNamed() casts an index here to
// that enum. It is also the order of enemyKinds.
constexpr const char* kEnemyTypeNames[] = {"Green", "Orange", "Blue", "Purple", "Red"};
constexpr size_t kEnemyTypes = std::size(kEnemyTypeNames);
constexpr size_t kMaxLevels = 100;
constexpr size_t kMaxPrices = 100;
// Fits int32_t, whose largest value is 2,147,483,647.
constexpr int32_t kMaxPrice = 1'000'000'000;
// The first shipped stage's ENEMIES prices.
const std::vector<int32_t> kBuiltInEnemyLevelPrices{3, 10, 15, 20, 30, 45, 65, 95, 135, 195, 285, 410};
constexpr size_t kNameLength = 40;

// The match is exact, including case: "Blue" gives index 2, "blue" gives nothing.
std::optional<LevelEnemyData::EnemyType> enemyTypeNamed(const std::string& name) {
    for (size_t i = 0; i < kEnemyTypes; ++i) {
        if (name == kEnemyTypeNames[i]) {
            return static_cast<LevelEnemyData::EnemyType>(i);
        }
    }
    return std::nullopt;
}

// The defaults of LevelEnemyData are passed as the fallbacks, so they are the one place to change
// them. The index counts from 0 and serves the fallback name: the first level becomes "Level 1".
LevelEnemyData readLevel(const DataEntry& e, size_t index) {
    LevelEnemyData d;
    d.name = e.text("name", "Level " + std::to_string(index + 1), kNameLength);
    d.spawnRate = e.number("spawnRate", d.spawnRate, 0.1f, 60);
    d.enemiesPerRow = e.integer("enemiesPerRow", d.enemiesPerRow, 1, 12);
    d.enemySpacing = e.number("enemySpacing", d.enemySpacing, 0.1f, 2);
    d.offsetEveryNthRow = e.integer("offsetEveryNthRow", d.offsetEveryNthRow, 0, 1000);
    d.rowOffsetAmount = e.number("rowOffsetAmount", d.rowOffsetAmount, -2, 2);
    d.extraEnemyEveryNthRow = e.integer("extraEnemyEveryNthRow", d.extraEnemyEveryNthRow, 0, 1000);
    d.enemyPositionNoise = e.number("enemyPositionNoise", d.enemyPositionNoise, 0, 2);
    // Rows take the first condition that holds, Green when none does.
    for (const DataEntry& c : e.objects("spawnConditions", kEnemyTypes * 4)) {
        std::string type = c.text("enemyType", "", kNameLength);
        auto known = enemyTypeNamed(type);
        // Skipping leaves the other conditions in file order, which decides the winner: Red,
        // "Pink", Blue becomes Red, Blue.
        if (!known) {
            c.report("unknown enemyType \"" + type + "\"; condition skipped");
            continue;
        }
        d.spawnConditions.push_back({*known, c.integer("spawnFrequency", 1, 1, 1000)});
    }
    return d;
}

StageWaves readWaves(const DataEntry& s) {
    StageWaves w;
    w.target = s.integer("target", w.target, 1, kMaxPrice);
    std::vector<DataEntry> levels = s.objects("enemyLevels", kMaxLevels);
    for (size_t i = 0; i < levels.size(); ++i) {
        w.enemyLevels.push_back(readLevel(levels[i], i));
    }
    if (w.enemyLevels.empty()) {
        s.report("no enemyLevels; rows use the built-in level");
    }
    // The first purchase of the ENEMIES track starts the waves, so a stage without its prices could
    // never be played: it takes the built-in ones.
    w.enemyLevelPrices = s.integers("enemyLevelPrices", kBuiltInEnemyLevelPrices, 0, kMaxPrice, kMaxPrices);
    if (w.enemyLevelPrices.empty()) {
        w.enemyLevelPrices = kBuiltInEnemyLevelPrices;
        s.report("enemyLevelPrices is empty, so the waves could never start; using the built-in " +
                 std::to_string(w.enemyLevelPrices.size()) + " prices");
    }
    w.attackSpeedPrices = s.integers("attackSpeedPrices", {}, 0, kMaxPrice, kMaxPrices);
    // has() tells a list that is given but empty from one left out; the latter is not reported
    // here.
    if (s.has("attackSpeedPrices") && w.attackSpeedPrices.empty()) {
        s.report("attackSpeedPrices is empty; the SPEED track shows MAX from the start");
    }
    // The track still sells what its list holds, but a level past the heroes' top plays as the top.
    if (w.attackSpeedPrices.size() > static_cast<size_t>(HeroAttackManager::kTopAttackLevel)) {
        const std::string top = std::to_string(HeroAttackManager::kTopAttackLevel);
        s.report("attackSpeedPrices has " + std::to_string(w.attackSpeedPrices.size()) +
                 " prices, but the heroes read attack levels 0 to " + top +
                 ", so SPEED purchases past level " + top + " change nothing");
    }
    w.newHeroPrices = s.integers("newHeroPrices", {}, 0, kMaxPrice, kMaxPrices);
    if (s.has("newHeroPrices") && w.newHeroPrices.empty()) {
        s.report("newHeroPrices is empty; the HEROES track shows MAX from the start");
    }
    return w;
}

} // namespace

void ContentData::loadWaves(const std::filesystem::path& file, Log& log) {
    json j = DataFile::read(file, log);
    // Remembered so that load() does not log every missing stage when the file as a whole could
    // not be read.
    wavesRead_ = !j.is_null();
    DataEntry root(j, file.filename().string(), log);
    std::vector<DataEntry> kinds = root.objects("enemyKinds", kEnemyTypes);
    // Runs over the known types and not the file's entries, so enemyKinds always gains all five.
    // Entries match by position: a file with two kinds sets indexes 0 and 1, and Blue, Purple and
    // Red keep their built-in values.
    for (size_t i = 0; i < kEnemyTypes; ++i) {
        EnemyKind kind{kEnemyTypeNames[i]};
        if (i < kinds.size()) {
            const DataEntry& k = kinds[i];
            kind.name = k.text("name", kind.name, kNameLength);
            kind.health = k.integer("health", kind.health, 1, 1000);
            kind.value = k.integer("value", kind.value, 1, 1'000'000);
            kind.color = k.color("color", kind.color);
        }
        enemyKinds.push_back(kind);
    }
    for (const DataEntry& s : root.objects("stages", kMaxStages)) {
        waves.push_back(readWaves(s));
    }
}

std::filesystem::path ContentData::defaultDir() {
    return LF_CONTENT_DIR;
}

// Looks for stages.json beside the executable, then in the shared folder of an installed tree, and
// falls back to the default folder. For /usr/bin/lanternfall it tries /usr/bin/data, then
// /usr/share/lanternfall/data.
std::filesystem::path ContentData::findDir(const std::filesystem::path& executable) {
    std::filesystem::path folder = executable.parent_path();
    for (const auto& candidate : {folder / "data", folder / ".." / "share" / "lanternfall" / "data"}) {
        std::error_code ec;
        // The error_code overload does not throw on a file system error, so a folder that cannot
        // be examined counts as no match.
        if (std::filesystem::is_regular_file(candidate / "stages.json", ec)) {
            return candidate.lexically_normal();
        }
    }
    return defaultDir();
}

ContentData ContentData::load(const std::filesystem::path& dir, Log& log) {
    ContentData data;
    data.loadStages(dir / "stages.json", log);
    data.loadWaves(dir / "waves.json", log);
    data.heroes = HeroLineup::load(dir, log);
    if (data.stages.empty()) {
        data.problem = (dir / "stages.json").string() + " lists no stage to play";
        return data;
    }
    // A stage past the end of waves.json or heroes.json plays the previous stage's.
    if (data.waves.empty()) {
        if (data.wavesRead_) {
            log.error("waves.json: no stage waves; every stage uses the built-in waves");
        }
        // The built-in waves sell the ENEMIES track too: its first purchase starts the waves.
        StageWaves builtIn;
        builtIn.enemyLevelPrices = kBuiltInEnemyLevelPrices;
        data.waves.push_back(builtIn);
    }
    // With five stages and three waves, index 3 copies waves[2] and index 4 copies that copy, so
    // both play waves[2]. back() needs the list to be non-empty, which the block above ensures.
    for (size_t i = data.waves.size(); i < data.stages.size(); ++i) {
        if (data.wavesRead_) {
            log.error("waves.json: no stages[" + std::to_string(i) + "] for \"" + data.stages[i].name +
                      "\"; using stages[" + std::to_string(i - 1) + "]");
        }
        data.waves.push_back(data.waves.back());
    }
    // Drops waves past the last stage; after the padding above, this can only shrink the list.
    data.waves.resize(data.stages.size());
    data.heroes.fitTo(data.stages.size(), log);
    return data;
}

void ContentData::loadStages(const std::filesystem::path& file, Log& log) {
    json j = DataFile::read(file, log);
    if (j.is_null()) {
        // An unreadable file plays its built-in values like every data file: one stage.
        stages.push_back(StageLook{"Stage 1"});
        // Returning here also leaves the menu at its built-in values.
        return;
    }
    DataEntry root(j, file.filename().string(), log);
    std::vector<DataEntry> entries = root.objects("stages", kMaxStages);
    for (size_t i = 0; i < entries.size(); ++i) {
        const DataEntry& s = entries[i];
        StageLook look;
        look.name = s.text("name", "Stage " + std::to_string(i + 1), kNameLength);
        look.sky = s.color("sky", look.sky);
        look.ground = s.color("ground", look.ground);
        look.lane = s.color("lane", look.lane);
        look.accent = s.color("accent", look.accent);
        stages.push_back(look);
    }
    if (auto m = root.object("menu")) {
        // The second tab is the battle page, so a menu has two tabs at least.
        std::vector<std::string> tabs = m->texts("tabs", menu.tabs, 12, 5);
        // The tabs are replaced as a whole or not at all. A refused list does not stop the menu's
        // colours and durations below from being read.
        if (tabs.size() < 2) {
            m->report("tabs needs 2 to 5 entries; using the built-in " + std::to_string(menu.tabs.size()));
        } else {
            menu.tabs = tabs;
        }
        menu.tabOnColor = m->color("tabOnColor", menu.tabOnColor);
        menu.tabOffColor = m->color("tabOffColor", menu.tabOffColor);
        menu.fadeDuration = m->number("fadeDuration", menu.fadeDuration, 0, 5);
        menu.musicLerpDuration = m->number("musicLerpDuration", menu.musicLerpDuration, 0, 10);
    }
}

} // namespace lf
