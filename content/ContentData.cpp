#include "content/ContentData.hpp"

#include "content/DataFile.hpp"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.hpp"

namespace lf {

namespace {

using nlohmann::json;

LevelEnemyData::EnemyType enemyTypeNamed(const std::string& name) {
    static const char* kNames[] = {"Green", "Orange", "Blue", "Purple", "Red"};
    for (int i = 0; i < 5; ++i) {
        if (name == kNames[i]) {
            return static_cast<LevelEnemyData::EnemyType>(i);
        }
    }
    throw std::invalid_argument("unknown enemy type " + name);
}

LevelEnemyData readLevel(const json& j) {
    LevelEnemyData d;
    d.name = j.value("name", "");
    d.spawnRate = j.value("spawnRate", d.spawnRate);
    d.enemiesPerRow = j.value("enemiesPerRow", d.enemiesPerRow);
    d.enemySpacing = j.value("enemySpacing", d.enemySpacing);
    d.offsetEveryNthRow = j.value("offsetEveryNthRow", d.offsetEveryNthRow);
    d.rowOffsetAmount = j.value("rowOffsetAmount", d.rowOffsetAmount);
    d.extraEnemyEveryNthRow = j.value("extraEnemyEveryNthRow", d.extraEnemyEveryNthRow);
    d.enemyPositionNoise = j.value("enemyPositionNoise", d.enemyPositionNoise);
    for (const json& c : j.value("spawnConditions", json::array())) {
        d.spawnConditions.push_back({enemyTypeNamed(c.at("enemyType").get<std::string>()),
                                     std::max(1, c.value("spawnFrequency", 1))});
    }
    return d;
}

} // namespace

void ContentData::loadWaves(const std::filesystem::path& file, Log& log) {
    json j = DataFile::read(file, log);
    try {
        for (const json& k : j.value("enemyKinds", json::array())) {
            enemyKinds.push_back({k.value("name", ""), k.value("health", 1), k.value("value", 1),
                                  DataFile::color(k.value("color", json()), Color::white())});
        }
        for (const json& s : j.value("stages", json::array())) {
            StageWaves w;
            w.target = s.value("target", w.target);
            for (const json& level : s.value("enemyLevels", json::array())) {
                w.enemyLevels.push_back(readLevel(level));
            }
            w.enemyLevelPrices = s.value("enemyLevelPrices", std::vector<int32_t>{});
            w.attackSpeedPrices = s.value("attackSpeedPrices", std::vector<int32_t>{});
            w.newHeroPrices = s.value("newHeroPrices", std::vector<int32_t>{});
            waves.push_back(std::move(w));
        }
    } catch (const std::exception& e) {
        log.error(std::string("Content file has a wrong value: ") + file.string() + ": " + e.what());
        waves.clear();
        enemyKinds.clear();
    }
}

std::filesystem::path ContentData::defaultDir() {
    return LF_CONTENT_DIR;
}

ContentData ContentData::load(const std::filesystem::path& dir, Log& log) {
    ContentData data;
    data.loadStages(dir / "stages.json", log);
    data.loadWaves(dir / "waves.json", log);
    data.heroes = HeroLineup::load(dir, log);
    while (static_cast<int>(data.stages.size()) < kStageScenes) {
        data.stages.push_back({"Stage " + std::to_string(data.stages.size() + 1)});
    }
    while (static_cast<int>(data.waves.size()) < kStageScenes) {
        data.waves.push_back(data.waves.empty() ? StageWaves{} : data.waves.back());
    }
    static const char* kNames[] = {"Green", "Orange", "Blue", "Purple", "Red"};
    while (data.enemyKinds.size() < 5) {
        data.enemyKinds.push_back({kNames[data.enemyKinds.size()]});
    }
    return data;
}

void ContentData::loadStages(const std::filesystem::path& file, Log& log) {
    json j = DataFile::read(file, log);
    try {
        for (const json& s : j.value("stages", json::array())) {
            StageLook look;
            look.name = s.value("name", "Stage");
            look.sky = DataFile::color(s.value("sky", json()), look.sky);
            look.ground = DataFile::color(s.value("ground", json()), look.ground);
            look.lane = DataFile::color(s.value("lane", json()), look.lane);
            look.accent = DataFile::color(s.value("accent", json()), look.accent);
            stages.push_back(look);
        }
        if (j.contains("menu")) {
            const json& m = j["menu"];
            if (m.contains("tabs")) {
                menu.tabs = m["tabs"].get<std::vector<std::string>>();
            }
            menu.tabOnColor = DataFile::color(m.value("tabOnColor", json()), menu.tabOnColor);
            menu.tabOffColor = DataFile::color(m.value("tabOffColor", json()), menu.tabOffColor);
            menu.fadeDuration = m.value("fadeDuration", menu.fadeDuration);
            menu.musicLerpDuration = m.value("musicLerpDuration", menu.musicLerpDuration);
        }
    } catch (const json::exception& e) {
        log.error(std::string("Content file has a wrong value: ") + file.string() + ": " + e.what());
    }
}

} // namespace lf
