#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"

namespace lf {

class GameObject;

// Chooses the music for what is on screen: the in-game music while the stage's play page is up and
// no menu screen covers it, the menu music otherwise. A change waits for the previous cross-fade
// to end, so quick switches between pages never stack two fades.
class MusicDirector : public Component {
public:
    static constexpr int32_t kMenuMusic = 0;
    static constexpr int32_t kInGameMusic = 1;

    GameObject* playPage = nullptr;
    std::vector<GameObject*> menuScreens; // full-screen overlays and the other pages

    int32_t wanted() const;
    int32_t playing() const { return playing_; }

protected:
    void onFrame() override;

private:
    int32_t playing_ = kInGameMusic; // the music source starts with the in-game music
    double fadeEndsAt_ = 0;
};

} // namespace lf
