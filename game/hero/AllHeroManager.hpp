#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"

namespace lf {

class Button;
class HeroAttackManager;
class StageEconomy;
class SoundManager;

// The stage's hero roster in unlock order: unlocks the next hero, raises the attack level all
// heroes read, and tells the in-run UI after each purchase. Scene singleton.
class AllHeroManager : public Component {
public:
    static AllHeroManager* instance;

    std::vector<HeroAttackManager*> allHeroes;
    Button* upgradeAllAttacksButton = nullptr;
    Button* newHeroesButton = nullptr;
    int32_t currentAttackLevel = 0;
    ClipRef upgradeAttackSound;

    void IncreaseAllHeroesAttackSpeed();
    void EnableNextHero();
    // The hero after the asking one in unlock order, or none for the last (and for strangers).
    HeroAttackManager* GetNextHeroToActive(const HeroAttackManager* hero) const;
    void SetHeroCountAndAttackLevel(int32_t heroCount, int32_t attackLevel);
    int32_t heroIndex() const { return currentHeroIndex; }

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    StageEconomy* stageEconomy = nullptr; // the run economy hits and purchases go to
    SoundManager* soundManager = nullptr;
    int32_t currentHeroIndex = 0;
};

} // namespace lf
