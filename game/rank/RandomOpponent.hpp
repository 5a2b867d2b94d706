#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace lf {

class Text;
class ClipPlayer;

// The versus screen at the start of a stage: flips opponent faces and names ten times a second,
// announces after two or three seconds that an opponent was found, and half a second later plays
// the panel's exit clip and hands the chosen face and name to the opponent banner (through the
// store). Runs once per scene start; the opponent exists only on this device.
class RandomOpponent : public Component {
public:
    static constexpr float kShuffleSeconds = 0.1f;
    static constexpr double kFoundSeconds = 0.5;
    // Faces below this index are boys' faces and take a boy's name.
    static constexpr int32_t kFirstGirlFace = 3;
    static constexpr const char* kFoundText = "OPPONENT FOUND !";
    static const std::array<const char*, 10> boyNames;
    static const std::array<const char*, 10> girlNames;

    std::vector<GameObject*> AIfaces; // exactly one shown at a time
    std::vector<GameObject*> playerFaces;
    Text* opponentNameText = nullptr;
    Text* searchingText = nullptr; // its searching wording is the scene's; only the found line is ours
    ClipPlayer* VSPanelAnimation = nullptr; // holds "VSPanelOut"

    // Shows one random player face. No code calls it; a scene event may.
    void GeneratePlayerRandomFace();
    // Does nothing; an entry point a scene binding may name.
    static void SetActiveopponetUI() {}

    // Ends a search still running at once, with the opponent shown now (a designer's restart of
    // the stage after a data change has no opponent to wait for). Returns whether one was running.
    bool EndSearch();

    const std::string& shownName() const { return opponentName; }
    int32_t shownFace() const { return randomFaceNumber; }

protected:
    void onStart() override;

private:
    void GenerateAIRandomFace();
    std::string GenerateRandomBoyName();
    std::string GenerateRandomGirlName();
    Sequence StartRandomTimer();
    void reveal();
    int32_t drawOpponentRank(int32_t playerRank);

    std::string opponentName;
    int32_t randomFaceNumber = 0;
    bool searching_ = false;
};

} // namespace lf
