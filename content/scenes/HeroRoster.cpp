/*
 * Turns heroes.json into one list of hero setups per stage and puts a chosen list on the field.
 * Values are layered: the built-in setup, then the kind's entry, then the hero's own entry, each
 * layer falling back to the one before. load() returns at least one stage line whatever the file
 * holds, and stage() and fitTo() depend on that. build() then creates the heroes and fills the
 * roster in line order.
 */
#include "content/scenes/HeroRoster.hpp"

#include "engine/storage/DataEntry.hpp"
#include "engine/storage/DataFile.hpp"

#include <algorithm>
#include <functional>
#include <map>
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

// Reads the values a hero kind shares with its heroes over those `s` holds already: the built-in
// ones for a kind's defaults, the kind's defaults for a hero of the line.
void readShared(const DataEntry& e, const HeroKindEntry& kind, HeroSetup& s, Log& log) {
    // The current value is passed as the fallback, so a key that is absent keeps what the earlier
    // layer set. The limit of 2.2 equals half the width of the battlefield's lane.
    s.x = e.number("x", s.x, -2.2f, 2.2f);
    s.patternDelay = e.number("patternDelay", s.patternDelay, 0, 10);
    s.activated = e.flag("activated", s.activated);
    s.timetoAttack = e.number("timetoAttack", s.timetoAttack, 0.1f, 60);
    // s.name is handed over along with the log, so callers must set it before they call
    // readShared().
    s.attackDelayByLevel =
        HeroKinds::readLevels(e, "attackDelayByLevel", s.attackDelayByLevel, 0.1f, 60, s.name, log);
    kind.readValues(e, s, log);
    s.sound = e.text("sound", s.sound, kNameLength);
    s.body = e.color("body", s.body);
    s.head = e.color("head", s.head);
    s.attack = e.color("attack", s.attack);
}

// Each kind's shared values, checked once where they stand ("kinds.smasher"), before any hero
// takes them; a kind the game does not know is named there.
std::map<std::string, HeroSetup, std::less<>> readKinds(const std::optional<DataEntry>& kinds, Log& log) {
    std::map<std::string, HeroSetup, std::less<>> defaults;
    // The loop follows the known kinds, not the file, so each kind gets an entry even when the
    // file has no "kinds" object. readHero() relies on this when it looks a kind up.
    for (const HeroKindEntry& kind : HeroKinds::all()) {
        HeroSetup s;
        s.kind = kind.kind;
        s.name = "kinds." + std::string(kind.kind.name());
        if (kinds) {
            if (auto entry = kinds->object(std::string(kind.kind.name()).c_str())) {
                readShared(*entry, kind, s, log);
            }
        }
        defaults.emplace(std::string(kind.kind.name()), std::move(s));
    }
    if (kinds) {
        // The loop above asks only for known names and would pass over a misspelt key in silence,
        // so the file's own keys are walked here.
        for (const auto& [name, value] : kinds->value().items()) {
            if (!HeroKinds::named(name)) {
                kinds->report("unknown hero kind " + DataEntry::excerpt(name) + "; its values are not read");
            }
        }
    }
    return defaults;
}

std::optional<HeroSetup> readHero(const std::map<std::string, HeroSetup, std::less<>>& defaults,
                                  const DataEntry& hero, size_t index, Log& log) {
    std::string kindName = hero.text("kind", "", kNameLength);
    const HeroKindEntry* kind = HeroKinds::named(kindName);
    if (!kind) {
        hero.report("unknown hero kind \"" + kindName + "\"; the hero is left out");
        return std::nullopt;
    }
    // The lookup result is used without an end check. That holds as long as HeroKinds::named()
    // accepts only kinds that HeroKinds::all() lists.
    HeroSetup s = defaults.find(kindName)->second;
    // The default name counts accepted heroes: if the second entry is rejected, a nameless smasher
    // in third place becomes "smasher 2".
    s.name = hero.text("name", kindName + " " + std::to_string(index + 1), kNameLength);
    // Only the first hero attacks from the start, unless the kind says otherwise.
    bool kindSaysActivated = s.activated;
    // This must come before readShared(), which uses it as the fallback for the hero's own
    // "activated" value; that value, when given, wins over both the kind and the position.
    s.activated = kindSaysActivated || index == 0;
    readShared(hero, *kind, s, log);
    return s;
}

std::vector<HeroSetup> readLine(const std::map<std::string, HeroSetup, std::less<>>& defaults,
                                const DataEntry& stage, Log& log) {
    std::vector<HeroSetup> line;
    for (const DataEntry& entry : stage.objects("line", kMaxLine)) {
        // The index is the number of heroes accepted so far, so when the first entry is rejected
        // the next valid one counts as the first hero.
        if (auto hero = readHero(defaults, entry, line.size(), log)) {
            line.push_back(std::move(*hero));
        }
    }
    return line;
}

// Fields not set here keep the defaults of HeroSetup; neither the file nor the kind defaults take
// part.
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
    const auto defaults = readKinds(root.object("kinds"), log);
    HeroLineup lineup;
    for (const DataEntry& stage : root.objects("stages", kMaxStages)) {
        std::vector<HeroSetup> line = readLine(defaults, stage, log);
        if (line.empty()) {
            stage.report(std::string("no hero to play; using ") +
                         (lineup.stages.empty() ? "the built-in thrower" : "the previous stage's line"));
            // The new line is not yet in the list, so back() is the stage before. It is copied,
            // and several empty stages in a row all repeat the last usable line.
            line = lineup.stages.empty() ? builtInLine() : lineup.stages.back();
        }
        lineup.stages.push_back(std::move(line));
    }
    // Must be read before the built-in line is added below, otherwise fitTo() would report missing
    // stages for a file that had none.
    lineup.fromFile_ = !lineup.stages.empty();
    if (lineup.stages.empty()) {
        // A null document skips this message, which is meant for a file that has content but no
        // stage lines.
        if (!j.is_null()) {
            log.error("heroes.json: no stage lines; every stage plays the built-in thrower");
        }
        lineup.stages.push_back(builtInLine());
    }
    return lineup;
}

// Needs at least one line and never shortens the list. With two lines and a count of four,
// stages[2] copies stages[1] and stages[3] then copies stages[2], so both hold the file's last
// line.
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
        // An unknown sound is only logged and the hero is still placed; an empty name means no
        // sound was asked for and is not reported.
        if (!setup.sound.empty() && !HeroTemplates::soundNamed(sounds, setup.sound)) {
            engine.log().error("heroes.json: " + setup.name + " names an unknown sound " + setup.sound);
        }
        GameObject& object =
            engine.instantiate(HeroTemplates::hero(setup, sounds), {setup.x, 0, kLineZ}, Quat::identity());
        // Added in line order whether active or not, so position i in the roster is hero i of the
        // line.
        roster.allHeroes.push_back(object.getComponent<HeroAttackManager>());
        // Locked heroes wait switched off until the roster unlocks (or restores) them.
        object.setActive(i == 0);
    }
}

void HeroRoster::build(Engine& engine, AllHeroManager& roster, const SoundBank& sounds,
                       const std::filesystem::path& dataDir, int stageIndex) {
    // The loaded lineup is a temporary that lives until the inner build() returns, so its
    // references stay valid throughout. No fitTo() is needed, as stage() clamps the index.
    build(engine, roster, sounds, HeroLineup::load(dataDir, engine.log()), stageIndex);
}

} // namespace lf
