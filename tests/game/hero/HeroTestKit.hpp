#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/audio/SoundBank.hpp"
#include "content/scenes/HeroRoster.hpp"
#include "content/templates/HeroTemplates.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/audio/AudioBackend.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Weak.hpp"
#include "game/enemy/AllEnemyMovementManager.hpp"
#include "game/enemy/EnemySpawner.hpp"
#include "game/flow/StageRun.hpp"
#include "game/hero/AllHeroManager.hpp"
#include "game/hero/HeroAttackManager.hpp"
#include "game/presentation/SoundManager.hpp"
#include "game/ui/InGameUIManager.hpp"
#include "kit/core/BKManager.hpp"
#include "support/EngineFixture.hpp"

namespace lf::test {

// Keeps every voice started, so a test can tell which clip played at which volume.
class RecordingAudio : public AudioBackend {
public:
    struct Voice {
        ClipRef clip;
        float volume = 0;
    };
    std::vector<Voice> voices;

    int64_t startVoice(const ClipRef& clip, float volume, bool) override {
        voices.push_back({clip, volume});
        return static_cast<int64_t>(voices.size());
    }
    void setVoiceVolume(int64_t, float) override {}
    void stopVoice(int64_t) override {}

    std::vector<float> volumesOf(const ClipRef& clip) const {
        std::vector<float> out;
        for (const Voice& v : voices) {
            if (v.clip == clip) {
                out.push_back(v.volume);
            }
        }
        return out;
    }
};

inline const SoundBank& heroSounds() {
    static const SoundBank sounds = SoundBank::synthesize();
    return sounds;
}

// A small hero scene on a headless engine: a sound manager on a recording backend, the roster and,
// on request, the in-run UI; heroes are added from their real templates.
class HeroScene : public EngineFixture {
protected:
    HeroScene() {
        // Scene singletons left by earlier tests' engines would point into freed scenes.
        InGameUIManager::instance = nullptr;
        EnemySpawner::instance = nullptr;
        AllEnemyMovementManager::instance = nullptr;
        BKManager::instance = nullptr;
        buildManagers();
    }

    void buildManagers() {
        auto backend = std::make_unique<RecordingAudio>();
        audio = backend.get();
        engine->setAudioBackend(std::move(backend));
        GameObject& host = engine->createObject("SoundManager");
        AudioSource& primary = engine->createObject("Sound", &host.transform()).addComponent<AudioSource>();
        AudioSource& backup = engine->createObject("Backup", &host.transform()).addComponent<AudioSource>();
        sound = &host.addComponent<SoundManager>();
        sound->sound = &primary;
        sound->backupSound = &backup;
        roster = &engine->createObject("AllHeroManager").addComponent<AllHeroManager>();
        roster->upgradeAttackSound = heroSounds().upgrade;
    }

    InGameUIManager& addRunUi(std::vector<int32_t> heroPrices, std::vector<int32_t> attackPrices) {
        StageRun& run = engine->createObject("StageRun").addComponent<StageRun>();
        runUi = &engine->createObject("InGameUIManager").addComponent<InGameUIManager>(run);
        runUi->list_AddHeroesLevelCosts = std::move(heroPrices);
        runUi->list_UpgradeAllAttacksLevelCosts = std::move(attackPrices);
        return *runUi;
    }

    // A hero from its template, standing on the line and listed in the roster.
    template <class Handler> Handler& addHero(const HeroSetup& setup, bool switchedOn = true) {
        GameObject& object = engine->instantiate(HeroTemplates::hero(setup, heroSounds()),
                                                 {setup.x, 0, HeroRoster::kLineZ}, Quat::identity());
        object.setActive(switchedOn);
        auto* hero = object.getComponent<Handler>();
        roster->allHeroes.push_back(hero);
        return *hero;
    }

    static HeroSetup setupOf(HeroKind kind) {
        HeroSetup s;
        s.kind = kind;
        s.activated = true;
        s.patternDelay = 0;
        s.timetoAttack = 1;
        s.attackDelayByLevel = {6, 5, 4, 3};
        s.ownLevels = {{"smashSpeedByLevel", {1, 1.25f, 1.5f, 2}},
                       {"animationSpeedByLevel", {1, 1.25f, 1.5f, 2}},
                       {"travelTimeByLevel", {1.4f, 1.12f, 0.93f, 0.7f}}};
        s.sound = kind == HeroKind::Smasher ? "smash" : kind == HeroKind::Laser ? "laser" : "shot";
        return s;
    }

    static int anim(const Animator* animator) { return animator->getInteger("Anim"); }

    // Runs headless frames until the condition holds or the game seconds run out; returns the game
    // time at which it held (or a negative number).
    template <class Condition> double runUntil(Condition done, double maxSeconds = 30) {
        double end = engine->time().time + maxSeconds;
        while (engine->time().time < end) {
            engine->frameHeadless();
            if (done()) {
                return engine->time().time;
            }
        }
        return -1;
    }

    RecordingAudio* audio = nullptr;
    SoundManager* sound = nullptr;
    AllHeroManager* roster = nullptr;
    InGameUIManager* runUi = nullptr;
};

} // namespace lf::test
