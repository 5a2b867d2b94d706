#pragma once

#include <vector>

#include "engine/core/Component.hpp"

namespace lf {

class Text;

// The in-run opponent banner: the face and name the versus screen settled on, read back from the
// store. Scene singleton; the banner stays hidden until the versus screen reveals the opponent.
class SetOpponentInfo : public Component {
public:
    static SetOpponentInfo* instance;

    Text* opponentNameTextInGame = nullptr;
    GameObject* OpponentInfoPanelInGame = nullptr;
    // Indexed like the versus screen's faces, with at least as many entries.
    std::vector<GameObject*> AiFacesInGame;

    // Shows the stored face and name on the banner, and the banner itself.
    void ActiveOpponentInfo();

protected:
    void onCreate() override;
    void onDestroy() override;
};

} // namespace lf
