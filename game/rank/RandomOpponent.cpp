/*
 * Runs the opponent search as two parallel activities: a repeating shuffle that redraws the face
 * and name, and a timed sequence that stops the shuffle and reveals whatever was drawn last. Both
 * work on the same face number and name, which the reveal copies to the banner and the preference
 * store. EndSearch takes the same reveal path early, and a flag keeps it from revealing again once
 * the search is over. The reveal also sets the game running, unless the run has already ended.
 */
#include "game/rank/RandomOpponent.hpp"

#include <algorithm>
#include <limits>

#include "engine/animation/ClipPlayer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Random.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/presentation/SoundManager.hpp"
#include "game/rank/SetOpponentInfo.hpp"
#include "kit/i18n/I18nManager.hpp"

namespace lf {

namespace {

constexpr int32_t kOpponentRankSpread = 20;

void setShown(GameObject* object, bool shown) {
    if (object) {
        object->setActive(shown);
    }
}

} // namespace

const std::array<const char*, 10> RandomOpponent::boyNames = {
    "Liam", "Noah", "Oliver", "Ethan", "William", "Elijah", "James", "Benjamin", "Lucas", "Mason"};
const std::array<const char*, 10> RandomOpponent::girlNames = {
    "Olivia", "Emma", "Ava", "Sophia", "Isabella", "Charlotte", "Amelia", "Mia", "Harper", "Evelyn"};

void RandomOpponent::onStart() {
    invokeRepeating([this] { GenerateAIRandomFace(); }, 0, kShuffleSeconds);
    searching_ = true;
    startSequence(StartRandomTimer());
}

bool RandomOpponent::EndSearch() {
    if (!searching_) {
        return false;
    }
    // The timer must be stopped before revealing here, or it would wake later and reveal a second
    // time, drawing another opponent rank.
    stopAllSequences();
    cancelInvoke();
    if (searchingText) {
        searchingText->text = I18nManager::Translate(kFoundText);
    }
    reveal();
    return true;
}

void RandomOpponent::GenerateAIRandomFace() {
    if (AIfaces.empty()) {
        return;
    }
    randomFaceNumber = engine().random().range(0, static_cast<int>(AIfaces.size()));
    if (SoundManager::instance) {
        SoundManager::instance->PlaySearchingSound();
    }
    for (int32_t i = 0; i < static_cast<int32_t>(AIfaces.size()); ++i) {
        if (i != randomFaceNumber) {
            setShown(AIfaces[i], false);
            continue;
        }
        setShown(AIfaces[i], true);
        // One index matches the drawn face, so a name is drawn once per shuffle; face 2 takes a
        // boy's name and face 3 a girl's.
        opponentName = randomFaceNumber < kFirstGirlFace ? GenerateRandomBoyName() : GenerateRandomGirlName();
        if (opponentNameText) {
            opponentNameText->text = opponentName;
        }
    }
}

std::string RandomOpponent::GenerateRandomBoyName() {
    return boyNames[engine().random().range(0, static_cast<int>(boyNames.size()))];
}

std::string RandomOpponent::GenerateRandomGirlName() {
    return girlNames[engine().random().range(0, static_cast<int>(girlNames.size()))];
}

void RandomOpponent::GeneratePlayerRandomFace() {
    if (playerFaces.empty()) {
        return;
    }
    randomFaceNumber = engine().random().range(0, static_cast<int>(playerFaces.size()));
    for (int32_t i = 0; i < static_cast<int32_t>(playerFaces.size()); ++i) {
        setShown(playerFaces[i], i == randomFaceNumber);
    }
}

Sequence RandomOpponent::StartRandomTimer() {
    // The upper bound is left out, so the wait is 2 or 3 seconds.
    int searchSeconds = engine().random().range(2, 4);
    co_await waitSeconds(searchSeconds);
    if (searchingText) {
        searchingText->text = I18nManager::Translate(kFoundText);
    }
    // Freezes the face and name before the pause, so the opponent announced is the one revealed.
    // The search still counts as running until the reveal, so EndSearch can cut this pause short.
    cancelInvoke();
    co_await waitSeconds(kFoundSeconds);
    reveal();
}

void RandomOpponent::reveal() {
    searching_ = false;
    SetOpponentInfo* banner = SetOpponentInfo::instance;
    if (banner && banner->opponentNameTextInGame) {
        banner->opponentNameTextInGame->text = opponentName;
    }
    // The banner has its own face list, which may be shorter than the one shuffled here; an index
    // beyond it shows no face.
    if (banner && randomFaceNumber >= 0 &&
        randomFaceNumber < static_cast<int32_t>(banner->AiFacesInGame.size())) {
        setShown(banner->AiFacesInGame[randomFaceNumber], true);
    }
    if (VSPanelAnimation) {
        VSPanelAnimation->play("VSPanelOut");
    }
    if (SoundManager::instance) {
        SoundManager::instance->PlayWooshSound();
    }
    if (banner) {
        setShown(banner->OpponentInfoPanelInGame, true);
    }
    PrefsStore& prefs = engine().prefs();
    // Stored before ActiveOpponentInfo is called, so that the store already holds this opponent by
    // then.
    prefs.setInt(PrefKeys::AiFaceNumber, randomFaceNumber);
    prefs.setString(PrefKeys::AiName, opponentName);
    prefs.setInt(PrefKeys::OpponentRank, drawOpponentRank(prefs.getInt(PrefKeys::PlayerRank)));
    if (banner) {
        banner->ActiveOpponentInfo();
    }
    // A run that has already ended stays ended: reviving it would let it end and rank a second time.
    GameManager* game = GameManager::instance;
    if (game && game->gameState != GameState::LevelComplete && game->gameState != GameState::GameOver) {
        game->gameState = GameState::Running;
    }
}

int32_t RandomOpponent::drawOpponentRank(int32_t playerRank) {
    // Kept inside the int range so that a damaged stored rank cannot overflow the bounds.
    constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
    constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
    // Rank 500 draws from 480 to 519. At 2147483647 the centre becomes 2147483627, so the upper
    // bound is exactly the largest int.
    int64_t centre = std::clamp<int64_t>(playerRank, kLow + kOpponentRankSpread, kHigh - kOpponentRankSpread);
    auto p = static_cast<int32_t>(centre);
    return engine().random().range(p - kOpponentRankSpread, p + kOpponentRankSpread);
}

} // namespace lf
