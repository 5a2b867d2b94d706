#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/flow/StageEconomy.hpp"
#include "game/rank/RankLadder.hpp"

namespace lf {

class PrefsStore;

// One stage run from its start to its end: the stage economy, the run file that keeps it, and the
// run's lifecycle. It begins at its scene start, new (fresh values) or resumed (the saved run), is
// cleared when the points reach the target, and ends once, won or lost. Each end is one durable
// step: the rank change (and for a win the next stage's numbers) is stored and synced together with
// the kit's record before any screen shows it, so a quit at any later moment neither pays it again
// nor loses it. The in-run UI, the game manager, the rank screen, sound and the kit hooks listen to
// its events. Scene singleton, built by the stage scene before its in-run UI.
class StageRun : public Component {
public:
    enum class Phase { NotBegun, Running, Cleared, Won, Lost };

    struct Event {
        enum class Kind { Begun, Cleared, Won, Lost };
        Kind kind;
        int32_t stage = 0;      // the stored stage number of the run
        bool resumed = false;   // Begun: the saved run goes on (after a relaunch or a retry)
        int32_t rankChange = 0; // Won and Lost: positive after a win
    };
    using Listener = std::function<void(const Event&)>;

    // How the run ended, as the rank screen shows it.
    struct Outcome {
        bool won = false;
        int32_t rankChange = 0;
        int32_t rankBefore = 0;
        int32_t rankAfter = 0; // already stored
    };

    static StageRun* instance;

    // The rank of a player who has never finished a run, for the first end.
    int32_t newPlayerRank = RankLadder::kNewPlayerRank;

    StageEconomy& economy() { return economy_; }
    const StageEconomy& economy() const { return economy_; }
    Phase phase() const { return phase_; }
    bool ended() const { return phase_ == Phase::Won || phase_ == Phase::Lost; }
    const std::optional<Outcome>& outcome() const { return outcome_; }
    int32_t stage() const { return stage_; }

    // Starts a new stage or resumes the saved run; later calls do nothing.
    void Begin();
    // Ends the run as won: draws the rank change, stores the new rank, advances the stored scene and
    // stage numbers with fresh run data for the next, reports the win and syncs it all. Refused
    // (false) once the run has ended.
    bool Win();
    // Ends the run as lost: draws the rank change, stores the new rank, reports it and syncs it.
    bool Lose();

    // Writes the run file from the current values.
    void Save();
    // Reads the run file into the economy, repairing values it could never hold.
    void Load();

    // Listeners are called in the order added.
    void listen(Listener listener) { listeners_.push_back(std::move(listener)); }

    // "sceneNumber" + 1, "stageNumber" + 1 and "ResetData" = 1: the next boot starts the next stage.
    static void advanceStage(PrefsStore& prefs);

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    bool startsNewStage() const;
    void end(bool won, int32_t rankChange);
    void heard(const StageEconomy::Change& change);
    void announce(const Event& event) const;

    StageEconomy economy_;
    Phase phase_ = Phase::NotBegun;
    int32_t stage_ = 0;
    std::optional<Outcome> outcome_;
    std::vector<Listener> listeners_;
};

} // namespace lf
