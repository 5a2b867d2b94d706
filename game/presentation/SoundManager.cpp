/*
 * Plays one-shot effects and a single music source, and applies the stored settings to both. The
 * effect sources are gathered at creation, so the sound setting applied at start reaches them. A
 * music change runs as a sequence over many frames and shares fadeLevel_ and fadeSilenced_ with
 * SetMusicVolume, so a setting changed during a fade decides how that fade ends.
 */
#include "game/presentation/SoundManager.hpp"

#include <algorithm>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Log.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/flow/StageRun.hpp"

namespace lf {

SoundManager* SoundManager::instance = nullptr;

void SoundManager::onCreate() {
    instance = this;
    allAudioSource = engine().findComponents<AudioSource>();
    // Left in the list, the music would follow the sound setting and play at volume 1 instead of
    // 0.2.
    std::erase(allAudioSource, musicAudioSource);
}

void SoundManager::onDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void SoundManager::onStart() {
    PrefsStore& prefs = engine().prefs();
    // A missing key is stored as 1, so a first launch has sound and the settings panel, which
    // reads the same key, shows it as on.
    if (!prefs.hasKey(PrefKeys::sound)) {
        prefs.setInt(PrefKeys::sound, 1);
    }
    SetSoundVolume(prefs.getInt(PrefKeys::sound));
    if (!prefs.hasKey(PrefKeys::music)) {
        prefs.setInt(PrefKeys::music, 1);
    }
    // A player who switched the music off expects silence at the next launch too.
    if (prefs.getInt(PrefKeys::music) != 1) {
        SetMusicVolume(0);
    }
    if (StageRun::instance) {
        StageRun::instance->listen([this](const StageRun::Event& event) {
            if (event.kind == StageRun::Event::Kind::Won) {
                PlayLevelCompleteSound();
            } else if (event.kind == StageRun::Event::Kind::Lost) {
                PlayGameOverSound();
            }
        });
    }
}

void SoundManager::PlaySoundEffect(const ClipRef& clip, float volume) {
    if (!clip) {
        return;
    }
    AudioSource* source = sound;
    if (sound && sound->isPlaying()) {
        source = backupSound;
    }
    if (source) {
        source->playOneShot(clip, volume);
    }
}

void SoundManager::SetSoundVolume(int32_t var) {
    for (AudioSource* s : allAudioSource) {
        if (s) {
            s->setVolume(static_cast<float>(var));
        }
    }
}

void SoundManager::SetMusicVolume(int32_t var) {
    if (!musicAudioSource) {
        return;
    }
    // A running fade picks up these two values on its next frame. The direct calls below cover the
    // case where no fade is running.
    fadeLevel_ = var == 1 ? 0.2f : 0;
    fadeSilenced_ = var != 1;
    if (var == 1) {
        musicAudioSource->play();
        musicAudioSource->setVolume(0.2f);
    } else {
        musicAudioSource->stop();
        musicAudioSource->setVolume(0);
    }
}

void SoundManager::StartMusicNumber(int32_t num) {
    ClipRef clip;
    if (num == 0) {
        clip = mainMenuMusic;
    } else if (num == 1) {
        clip = inGameMusic;
    } else {
        engine().log().error(
            "Invalid music number! Please choose a valid index (0 for main menu, 1 for in-game).");
        return;
    }
    startSequence(LerpBetweenMusic(musicAudioSource, clip));
}

Sequence SoundManager::LerpBetweenMusic(AudioSource* audioSource, ClipRef newClip) {
    if (!audioSource) {
        co_return;
    }
    // The level is read again every frame: a music switch during the fade is what it ends in.
    fadeLevel_ = audioSource->volume();
    fadeSilenced_ = false;
    float timeElapsed = 0;
    while (timeElapsed < lerpDuration) {
        // With a level of 0.2 and a lerpDuration of 0.5, the volume 0.25 seconds in is 0.2 * (1 -
        // 0.5) = 0.1.
        audioSource->setVolume(fadeLevel_ * (1 - std::clamp(timeElapsed / lerpDuration, 0.0f, 1.0f)));
        timeElapsed += engine().time().deltaTime;
        co_await nextFrame();
    }
    audioSource->clip = newClip;
    // Playing here regardless would restart a source that SetMusicVolume has just stopped.
    if (!fadeSilenced_) {
        audioSource->play();
    }
    timeElapsed = 0;
    while (timeElapsed < lerpDuration) {
        audioSource->setVolume(fadeLevel_ * std::clamp(timeElapsed / lerpDuration, 0.0f, 1.0f));
        timeElapsed += engine().time().deltaTime;
        co_await nextFrame();
    }
    // The last step of the loop ran with a share below 1, so the full level is set here.
    audioSource->setVolume(fadeLevel_);
}

} // namespace lf
