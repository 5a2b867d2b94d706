/*
 * Each frame compares the music the screen calls for with the music last requested, and asks the
 * SoundManager for a cross-fade when they differ. While a fade is timed to run nothing is
 * compared, so a page that opens and closes within it causes no switch.
 */
#include "game/presentation/MusicDirector.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/Log.hpp"
#include "game/presentation/SoundManager.hpp"

namespace lf {

int32_t MusicDirector::wanted() const {
    bool covered = std::any_of(menuScreens.begin(), menuScreens.end(),
                               [](const GameObject* o) { return o && o->activeInHierarchy(); });
    bool playing = playPage && playPage->activeInHierarchy() && !covered;
    return playing ? kInGameMusic : kMenuMusic;
}

void MusicDirector::onFrame() {
    SoundManager* sound = SoundManager::instance;
    // Game time, as the fade itself runs on it.
    double now = engine().time().time;
    // With a lerpDuration of 0.5, a switch at time 10 holds back the next one until 11.05.
    if (!sound || now < fadeEndsAt_) {
        return;
    }
    int32_t next = wanted();
    if (next == playing_) {
        return;
    }
    playing_ = next;
    // Out and in again, with a frame's margin.
    fadeEndsAt_ = now + 2 * sound->lerpDuration + 0.05;
    sound->StartMusicNumber(next);
    engine().log().info(next == kMenuMusic ? "Music: menu" : "Music: in-game");
}

} // namespace lf
