/*
 * Handles the two purchase buttons and keeps the roster's unlock position and the shared attack
 * level. A purchase updates the manager's own counter first, then hands the new value to the
 * economy, which charges for it and announces it. A saved run enters through
 * SetHeroCountAndAttackLevel, which charges nothing.
 */
#include "game/hero/AllHeroManager.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/ui/Button.hpp"
#include "game/hero/HeroAttackManager.hpp"
#include "game/presentation/SoundManager.hpp"
#include "game/ui/InGameUIManager.hpp"

namespace lf {

AllHeroManager* AllHeroManager::instance = nullptr;

void AllHeroManager::onCreate() {
    instance = this;
}

void AllHeroManager::onDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void AllHeroManager::onStart() {
    if (upgradeAllAttacksButton) {
        upgradeAllAttacksButton->onClick.addListener([this] { IncreaseAllHeroesAttackSpeed(); });
    }
    if (newHeroesButton) {
        newHeroesButton->onClick.addListener([this] { EnableNextHero(); });
    }
    stageEconomy = InGameUIManager::sceneEconomy();
    soundManager = SoundManager::instance;
}

void AllHeroManager::IncreaseAllHeroesAttackSpeed() {
    for (HeroAttackManager* hero : allHeroes) {
        if (hero && hero->isActiveAndEnabled()) {
            hero->PlayHeroAttackUpgradeParticle();
        }
    }
    // Raised before buy, which expects the level being moved to; the economy still holds the old
    // one and prices the purchase from that.
    ++currentAttackLevel;
    if (stageEconomy) {
        stageEconomy->buy(UpgradeTrack::AttackSpeed, currentAttackLevel);
    }
    if (soundManager) {
        soundManager->PlaySoundEffect(upgradeAttackSound, 0.5f);
    }
}

void AllHeroManager::EnableNextHero() {
    // Leaves before any charge once the last hero is out; an empty roster gives 0 >= -1 and also
    // stops here.
    if (currentHeroIndex >= static_cast<int32_t>(allHeroes.size()) - 1) {
        return;
    }
    HeroAttackManager* hero = allHeroes[currentHeroIndex + 1];
    GameObject& object = hero->gameObject();
    object.setActive(true);
    // Starts from nothing so that the tween can grow the hero to full size in half a second, with
    // OutBack overshooting slightly before it settles.
    object.transform().setLocalScale(Vec3::zero());
    TweenShortcuts::scaleLocal(object.transform(), Vec3::one(), 0.5f)->setEase(Ease::OutBack);
    ++currentHeroIndex;
    if (stageEconomy) {
        stageEconomy->buy(UpgradeTrack::NewHero, currentHeroIndex);
    }
}

HeroAttackManager* AllHeroManager::GetNextHeroToActive(const HeroAttackManager* hero) const {
    auto it = std::find(allHeroes.begin(), allHeroes.end(), hero);
    long position = it == allHeroes.end() ? 100 : it - allHeroes.begin();
    if (position < static_cast<long>(allHeroes.size()) - 1) {
        return allHeroes[position + 1];
    }
    return nullptr;
}

void AllHeroManager::SetHeroCountAndAttackLevel(int32_t heroCount, int32_t attackLevel) {
    // A save from a scene with more heroes than this one must not reach past the roster.
    int32_t last = static_cast<int32_t>(allHeroes.size()) - 1;
    // heroCount is used as the index of the last unlocked hero. With four heroes, a saved 6
    // becomes 3. The inner max keeps the clamp's bounds in order when the roster is empty and last
    // is -1.
    currentHeroIndex = std::clamp(heroCount, 0, std::max(last, 0));
    currentAttackLevel = attackLevel;
    // Inclusive, so a count of 0 still shows the first hero and 2 shows three.
    for (int32_t i = 0; i <= heroCount && i <= last; ++i) {
        allHeroes[i]->gameObject().setActive(true);
    }
}

} // namespace lf
