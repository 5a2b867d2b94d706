/*
 * Forwards run events to the kit through a listener that captures nothing, mapping Begun to a game
 * start and either ending to a game finish.
 */
#include "game/flow/KitRunHooks.hpp"

#include "game/flow/StageRun.hpp"
#include "kit/core/BKManager.hpp"

namespace lf {

void KitRunHooks::attach(StageRun& run) {
    run.listen([](const StageRun::Event& event) {
        // Looked up at each event, so attach may run before the kit exists.
        BKManager* kit = BKManager::instance;
        if (!kit) {
            return;
        }
        switch (event.kind) {
        case StageRun::Event::Kind::Begun:
            kit->OnGameStarted(event.stage);
            break;
        case StageRun::Event::Kind::Won:
        case StageRun::Event::Kind::Lost:
            kit->OnGameFinished(event.kind == StageRun::Event::Kind::Won, 0);
            break;
        case StageRun::Event::Kind::Cleared:
            break;
        }
    });
}

} // namespace lf
