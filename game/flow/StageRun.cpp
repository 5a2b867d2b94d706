#include "game/flow/StageRun.hpp"

#include <cstdint>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/platform/Log.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "engine/storage/StoredCount.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/flow/SaveSystem.hpp"
#include "game/flow/StoredValueRepair.hpp"
#include "game/rank/RankLadder.hpp"

namespace lf {

StageRun* StageRun::instance = nullptr;

void StageRun::onCreate() {
    instance = this;
    economy_.onChange([this](const StageEconomy::Change& change) { heard(change); });
}

void StageRun::onDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void StageRun::onStart() {
    Begin();
}

bool StageRun::startsNewStage() const {
    const PrefsStore& prefs = engine().prefs();
    // A store lost to damage has no "ResetData" either, but the run file beside it is the player's.
    bool lostFlag = !prefs.hasKey(PrefKeys::ResetData) && prefs.damagedAtLoad();
    return (!prefs.hasKey(PrefKeys::ResetData) && !lostFlag) || prefs.getInt(PrefKeys::ResetData) == 1;
}

void StageRun::Begin() {
    if (phase_ != Phase::NotBegun) {
        return;
    }
    PrefsStore& prefs = engine().prefs();
    stage_ = prefs.getInt(PrefKeys::stageNumber);
    bool fresh = startsNewStage();
    if (fresh) {
        economy_.reset();
        prefs.setInt(PrefKeys::ResetData, 0);
    }
    Load();
    phase_ = Phase::Running;
    announce({Event::Kind::Begun, stage_, !fresh});
    // The markers that say the run file belongs to this stage ("ResetData", "inD") and the kit's
    // count of the game just begun are written with it, not seconds later: a kill in between would
    // discard or reset the saved run.
    prefs.flush();
    if (economy_.stageCleared()) {
        phase_ = Phase::Cleared;
        announce({Event::Kind::Cleared, stage_});
    }
}

void StageRun::heard(const StageEconomy::Change& change) {
    // A restored level is what the file already holds; everything else is written at once.
    if (change.kind != StageEconomy::Change::Kind::LevelSet) {
        Save();
    }
    if (change.kind == StageEconomy::Change::Kind::Points && phase_ == Phase::Running &&
        economy_.stageCleared()) {
        phase_ = Phase::Cleared;
        announce({Event::Kind::Cleared, stage_});
    }
}

void StageRun::Save() {
    SaveSystem::SaveInGameData(*this);
}

void StageRun::Load() {
    auto record = SaveSystem::LoadInGameData(engine(), economy_);
    if (!record) {
        return;
    }
    Log& log = engine().log();
    const std::string file = "The run file " + engine().dataFolder().path(SaveSystem::kFileName).string();
    auto track = [&](const char* name, int32_t level, UpgradeTrack t) {
        return StoredValueRepair::clamp(log, file, name, level, 0,
                                        static_cast<int32_t>(economy_.prices(t).size()));
    };
    DataHolder repaired = *record;
    repaired.int_CoinCount =
        StoredValueRepair::clamp(log, file, "coins", record->int_CoinCount, 0, INT32_MAX);
    repaired.int_CurrentAddHeroesLevel =
        track("hero level", record->int_CurrentAddHeroesLevel, UpgradeTrack::NewHero);
    repaired.int_CurrentEnemyLevel =
        track("enemy level", record->int_CurrentEnemyLevel, UpgradeTrack::EnemyLevel);
    repaired.int_CurrentUpgradeAllAttacksLevel =
        track("attack level", record->int_CurrentUpgradeAllAttacksLevel, UpgradeTrack::AttackSpeed);
    repaired.int_currentPoints =
        StoredValueRepair::clamp(log, file, "points", record->int_currentPoints, 0, INT32_MAX);
    economy_.restore(repaired);
}

bool StageRun::Win() {
    if (ended()) {
        return false;
    }
    end(true, RankLadder::drawWinChange(engine().random()));
    return true;
}

bool StageRun::Lose() {
    if (ended()) {
        return false;
    }
    end(false, RankLadder::drawLossChange(engine().random()));
    return true;
}

void StageRun::end(bool won, int32_t rankChange) {
    PrefsStore& prefs = engine().prefs();
    // Loading stores the first visit's rank and last rewarded rank, as the rank screen would.
    RankLadder ladder;
    Outcome o{won, rankChange, ladder.load(prefs, newPlayerRank), 0};
    o.rankAfter = RankLadder::target(o.rankBefore, rankChange);
    RankLadder::storeRank(prefs, o.rankAfter);
    if (won) {
        advanceStage(prefs);
    }
    outcome_ = o;
    phase_ = won ? Phase::Won : Phase::Lost;
    announce({won ? Event::Kind::Won : Event::Kind::Lost, stage_, false, rankChange});
    // One step on the disk: the stage, the rank and the kit's record of the game together.
    engine().saveNow();
}

void StageRun::advanceStage(PrefsStore& prefs) {
    prefs.setInt(PrefKeys::sceneNumber, StoredCount::add(prefs.getInt(PrefKeys::sceneNumber), 1));
    prefs.setInt(PrefKeys::stageNumber, StoredCount::add(prefs.getInt(PrefKeys::stageNumber), 1));
    prefs.setInt(PrefKeys::ResetData, 1);
}

void StageRun::announce(const Event& event) const {
    for (const Listener& listener : listeners_) {
        listener(event);
    }
}

} // namespace lf
