#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"

namespace lf {

class AudioSource;

// Plays the scene's sound effects on a primary source (a backup one while the primary is busy)
// and its music; applies the sound and music settings; sounds the end of the scene's run.
// Scene singleton.
class SoundManager : public Component {
public:
    static SoundManager* instance;

    AudioSource* sound = nullptr;
    AudioSource* backupSound = nullptr;
    ClipRef levelCompleteSound;
    ClipRef gameoverSound;
    ClipRef buttonClickSound;
    std::vector<AudioSource*> allAudioSource;
    // --- MUSIC ---
    AudioSource* musicAudioSource = nullptr;
    ClipRef mainMenuMusic;
    ClipRef inGameMusic;
    float lerpDuration = 0.5f;

    void PlaySoundEffect(const ClipRef& clip, float volume);
    void PlayButtonClickSound() { PlaySoundEffect(buttonClickSound, 0.8f); }
    void PlayLevelCompleteSound() { PlaySoundEffect(levelCompleteSound, 1); }
    void PlayGameOverSound() { PlaySoundEffect(gameoverSound, 0.5f); }
    void PlayCoinSound() {}
    void PlaySearchingSound() {}
    void PlayWooshSound() {}
    void SetSoundVolume(int32_t var);
    void SetMusicVolume(int32_t var);
    // Cross-fades to music 0 (main menu) or 1 (in game).
    void StartMusicNumber(int32_t num);

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    Sequence LerpBetweenMusic(AudioSource* audioSource, ClipRef newClip);

    // The volume a running cross-fade leaves and returns to: the source's volume when it began,
    // or the music setting's level once it is switched during the fade.
    float fadeLevel_ = 0;
    // The music was switched off during the fade: the new clip waits for it to be switched on.
    bool fadeSilenced_ = false;
};

} // namespace lf
