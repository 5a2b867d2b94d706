#include "content/scenes/HeroRoster.hpp"

#include "engine/storage/DataEntry.hpp"
#include "engine/storage/DataFile.hpp"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "content/audio/SoundBank.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Log.hpp"
#include "game/hero/AllHeroManager.hpp"
#include "game/hero/HeroAttackManager.hpp"
#include "game/hero/HeroKinds.hpp"

namespace lf {

namespace {

using nlohmann::json;

constexpr size_t kMaxLine = 12;
constexpr size_t kNameLength = 40;

std::optional<HeroSetup> readHero(const json& kinds, const DataEntry& entry, size_t index, Log& log) {
    std::string kindName = entry.text("kind", "", kNameLength);
    const HeroKindEntry* kind = HeroKinds::named(kindName);
    if (!kind) {
        log.error("heroes.json: unknown hero kind \"" + kindName + "\"");
        return std::nullopt;
    }
    // The kind's values, overridden by the hero's own.
    json merged = kinds.value(kindName, json::object());
    if (!merged.is_object()) {
        merged = json::object();
    }
    merged.merge_patch(entry.value());
    DataEntry hero = entry.withValues(merged);

    HeroSetup s;
    s.kind = kind->kind;
    s.name = hero.text("name", kindName + " " + std::to_string(index + 1), kNameLength);
    s.x = hero.number("x", s.x, -2.2f, 2.2f);
    s.patternDelay = hero.number("patternDelay", s.patternDelay, 0, 10);
    s.activated = hero.flag("activated", index == 0);
    s.timetoAttack = hero.number("timetoAttack", s.timetoAttack, 0.1f, 60);
    s.attackDelayByLevel =
        HeroKinds::readLevels(hero, "attackDelayByLevel", s.attackDelayByLevel, 0.1f, 60, s.name, log);
    kind->readValues(hero, s, log);
    s.sound = hero.text("sound", s.sound, kNameLength);
    s.body = hero.color("body", s.body);
    s.head = hero.color("head", s.head);
    s.attack = hero.color("attack", s.attack);
    return s;
}

std::vector<HeroSetup> readLine(const json& kinds, const DataEntry& stage, Log& log) {
    std::vector<HeroSetup> line;
    for (const DataEntry& entry : stage.objects("line", kMaxLine)) {
        if (auto hero = readHero(kinds, entry, line.size(), log)) {
            line.push_back(std::move(*hero));
        }
    }
    return line;
}

std::vector<HeroSetup> builtInLine() {
    HeroSetup fallback;
    fallback.activated = true;
    fallback.patternDelay = 0;
    fallback.sound = "shot";
    return {fallback};
}

} // namespace

HeroLineup HeroLineup::load(const std::filesystem::path& dataDir, Log& log) {
    std::filesystem::path file = dataDir / "heroes.json";
    json j = DataFile::read(file, log);
    DataEntry root(j, file.filename().string(), log);
    std::optional<DataEntry> kinds = root.object("kinds");
    const json noKinds = json::object();
    HeroLineup lineup;
    for (const DataEntry& stage : root.objects("stages", kMaxStages)) {
        std::vector<HeroSetup> line = readLine(kinds ? kinds->value() : noKinds, stage, log);
        if (line.empty()) {
            stage.report(std::string("no hero to play; using ") +
                         (lineup.stages.empty() ? "the built-in thrower" : "the previous stage's line"));
            line = lineup.stages.empty() ? builtInLine() : lineup.stages.back();
        }
        lineup.stages.push_back(std::move(line));
    }
    lineup.fromFile_ = !lineup.stages.empty();
    if (lineup.stages.empty()) {
        log.error("heroes.json: no stage lines; every stage plays the built-in thrower");
        lineup.stages.push_back(builtInLine());
    }
    return lineup;
}

void HeroLineup::fitTo(size_t stageCount, Log& log) {
    while (stages.size() < stageCount) {
        if (fromFile_) {
            log.error("heroes.json: no stages[" + std::to_string(stages.size()) + "]; using stages[" +
                      std::to_string(stages.size() - 1) + "]");
        }
        stages.push_back(stages.back());
    }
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
