#include "content/scenes/HeroRoster.hpp"

#include "content/DataFile.hpp"

#include <algorithm>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "content/audio/SoundBank.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Log.hpp"
#include "game/hero/AllHeroManager.hpp"
#include "game/hero/HeroAttackManager.hpp"

namespace lf {

namespace {

using nlohmann::json;

// Every per-level list is read at attack levels 0 to 3.
constexpr size_t kLevels = 4;

std::optional<HeroKind> kindNamed(const std::string& name) {
    if (name == "smasher") {
        return HeroKind::Smasher;
    }
    if (name == "thrower") {
        return HeroKind::Thrower;
    }
    if (name == "laser") {
        return HeroKind::Laser;
    }
    return std::nullopt;
}

// A short list is padded with its last entry (or the built-in one) and reported.
std::vector<float> readLevels(const json& hero, const char* key, const std::vector<float>& fallback,
                              const std::string& who, Log& log) {
    std::vector<float> list = hero.value(key, fallback);
    if (list.size() >= kLevels) {
        return list;
    }
    log.error("heroes.json: " + who + " needs " + std::to_string(kLevels) + " entries in " + key);
    float last = list.empty() ? fallback.back() : list.back();
    list.resize(kLevels, last);
    return list;
}

std::optional<HeroSetup> readHero(const json& kinds, const json& entry, size_t index, Log& log) {
    std::string kindName = entry.value("kind", "");
    std::optional<HeroKind> kind = kindNamed(kindName);
    if (!kind) {
        log.error("heroes.json: unknown hero kind \"" + kindName + "\"");
        return std::nullopt;
    }
    // The kind's values, overridden by the hero's own.
    json hero = kinds.value(kindName, json::object());
    hero.merge_patch(entry);

    HeroSetup s;
    s.kind = *kind;
    s.name = hero.value("name", kindName + " " + std::to_string(index + 1));
    s.x = hero.value("x", s.x);
    s.patternDelay = hero.value("patternDelay", s.patternDelay);
    s.activated = hero.value("activated", index == 0);
    s.timetoAttack = hero.value("timetoAttack", s.timetoAttack);
    s.attackDelayByLevel = readLevels(hero, "attackDelayByLevel", s.attackDelayByLevel, s.name, log);
    if (s.kind == HeroKind::Smasher) {
        s.speedByLevel = readLevels(hero, "smashSpeedByLevel", s.speedByLevel, s.name, log);
        s.travelTimeByLevel = readLevels(hero, "travelTimeByLevel", s.travelTimeByLevel, s.name, log);
    } else if (s.kind == HeroKind::Laser) {
        s.speedByLevel = readLevels(hero, "animationSpeedByLevel", s.speedByLevel, s.name, log);
    }
    s.sound = hero.value("sound", s.sound);
    s.body = DataFile::color(hero.value("body", json()), s.body);
    s.head = DataFile::color(hero.value("head", json()), s.head);
    s.attack = DataFile::color(hero.value("attack", json()), s.attack);
    return s;
}

std::vector<HeroSetup> readLine(const json& kinds, const json& stage, Log& log) {
    std::vector<HeroSetup> line;
    for (const json& entry : stage.value("line", json::array())) {
        if (auto hero = readHero(kinds, entry, line.size(), log)) {
            line.push_back(std::move(*hero));
        }
    }
    return line;
}

} // namespace

HeroLineup HeroLineup::load(const std::filesystem::path& dataDir, Log& log) {
    std::filesystem::path file = dataDir / "heroes.json";
    json j = DataFile::read(file, log);
    HeroLineup lineup;
    try {
        json kinds = j.value("kinds", json::object());
        for (const json& stage : j.value("stages", json::array())) {
            std::vector<HeroSetup> line = readLine(kinds, stage, log);
            if (!line.empty()) {
                lineup.stages.push_back(std::move(line));
            }
        }
    } catch (const json::exception& e) {
        log.error(std::string("Content file has a wrong value: ") + file.string() + ": " + e.what());
        lineup.stages.clear();
    }
    if (lineup.stages.empty()) {
        HeroSetup fallback;
        fallback.activated = true;
        fallback.patternDelay = 0;
        fallback.sound = "shot";
        lineup.stages.push_back({fallback});
    }
    return lineup;
}

const std::vector<HeroSetup>& HeroLineup::stage(int stageIndex) const {
    size_t index = static_cast<size_t>(std::clamp(stageIndex, 0, static_cast<int>(stages.size()) - 1));
    return stages[index];
}

void HeroRoster::build(Engine& engine, AllHeroManager& roster, const SoundBank& sounds,
                       const HeroLineup& lineup, int stageIndex) {
    const std::vector<HeroSetup>& line = lineup.stage(stageIndex);
    for (size_t i = 0; i < line.size(); ++i) {
        const HeroSetup& setup = line[i];
        if (!setup.sound.empty() && !HeroTemplates::soundNamed(sounds, setup.sound)) {
            engine.log().error("heroes.json: " + setup.name + " names an unknown sound " + setup.sound);
        }
        GameObject& object =
            engine.instantiate(HeroTemplates::hero(setup, sounds), {setup.x, 0, kLineZ}, Quat::identity());
        roster.allHeroes.push_back(object.getComponent<HeroAttackManager>());
        // Locked heroes wait switched off until the roster unlocks (or restores) them.
        object.setActive(i == 0);
    }
}

void HeroRoster::build(Engine& engine, AllHeroManager& roster, const SoundBank& sounds,
                       const std::filesystem::path& dataDir, int stageIndex) {
    build(engine, roster, sounds, HeroLineup::load(dataDir, engine.log()), stageIndex);
}

} // namespace lf
