/*
 * Reads the opponent's face index and name from the prefs store and shows them on the banner.
 */
#include "game/rank/SetOpponentInfo.hpp"

#include "engine/core/Engine.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/flow/PrefKeys.hpp"

namespace lf {

SetOpponentInfo* SetOpponentInfo::instance = nullptr;

void SetOpponentInfo::onCreate() {
    instance = this;
}

void SetOpponentInfo::onDestroy() {
    // A newer instance may have taken the pointer, so only its current holder clears it.
    if (instance == this) {
        instance = nullptr;
    }
}

void SetOpponentInfo::ActiveOpponentInfo() {
    const PrefsStore& prefs = engine().prefs();
    int32_t face = prefs.getInt(PrefKeys::AiFaceNumber);
    // A stored index outside the list shows no face; the name and panel still follow.
    if (face >= 0 && face < static_cast<int32_t>(AiFacesInGame.size()) && AiFacesInGame[face]) {
        AiFacesInGame[face]->setActive(true);
    }
    if (opponentNameTextInGame) {
        opponentNameTextInGame->text = prefs.getString(PrefKeys::AiName);
    }
    if (OpponentInfoPanelInGame) {
        OpponentInfoPanelInGame->setActive(true);
    }
}

} // namespace lf
