/*
 * Forwards each request of the settings panel and debug window to a kit manager, the root's
 * configuration or an engine service. Managers are looked up through BKManager::instance on every
 * call and not stored, so one that registers later is found by the next call. Without the manager
 * or configuration it needs, a query returns an empty value, except convertSample, which builds
 * its own, and a command does nothing. Wiping data and opening the mediation debugger use the
 * engine directly and need no root.
 */
#include "kit/settings/BKSettingsServices.hpp"

#include "engine/core/Engine.hpp"
#include "engine/platform/AdMediation.hpp"
#include "kit/ab/ABTestingManager.hpp"
#include "kit/ads/AdsManager.hpp"
#include "kit/core/ADataManager.hpp"
#include "kit/core/BKDataManager.hpp"
#include "kit/core/BKManager.hpp"
#include "kit/i18n/I18nManager.hpp"
#include "kit/i18n/I18nResourcesManager.hpp"

namespace lf {

namespace {

BKManager* root() {
    return BKManager::instance;
}

BKDataManager* dataStore() {
    return root() ? root()->dataManager : nullptr;
}

I18nManager* localisation() {
    return root() ? root()->i18nManager : nullptr;
}

ABTestingManager* sampleManager() {
    return root() ? root()->abTestingManager : nullptr;
}

std::string spriteName(const std::optional<Sprite>& sprite) {
    return sprite ? sprite->name : std::string();
}

std::string trimmed(const std::string& s) {
    size_t begin = s.find_first_not_of(" \t\r\n");
    // For a blank string find_first_not_of returns npos, and substr would throw on that start
    // position.
    if (begin == std::string::npos) {
        return {};
    }
    size_t end = s.find_last_not_of(" \t\r\n");
    return s.substr(begin, end - begin + 1);
}

} // namespace

std::vector<std::string> BKSettingsServices::languageCodes() {
    I18nManager* i18n = localisation();
    return i18n ? i18n->Languages() : std::vector<std::string>{};
}

// GetCurrentSprite falls back to the "EN" icon when the stored language has no table;
// languageSprite has no such fallback.
std::string BKSettingsServices::currentLanguageSprite() {
    I18nManager* i18n = localisation();
    return i18n ? spriteName(i18n->GetCurrentSprite()) : std::string();
}

std::string BKSettingsServices::languageSprite(const std::string& code) {
    I18nManager* i18n = localisation();
    if (!i18n || !i18n->i18NResourcesManager) {
        return {};
    }
    return spriteName(i18n->i18NResourcesManager->GetSprite(code));
}

void BKSettingsServices::setLanguage(const std::string& code) {
    if (I18nManager* i18n = localisation()) {
        i18n->SetLanguage(code);
    }
}

std::string BKSettingsServices::playerSample() {
    ABTestingManager* ab = sampleManager();
    return ab ? ab->GetPlayerSample() : std::string();
}

void BKSettingsServices::displayGDPR() {
    if (AdsManager* ads = root() ? root()->adsManager : nullptr) {
        ads->DisplayGDPR();
    }
}

// The result is a reference and callers may keep its address for a while, so the absent case needs
// a static string that outlives the call. The debug window refuses an empty password, so it stays
// locked without a configuration.
const std::string& BKSettingsServices::debugPassword() {
    static const std::string none;
    return root() && root()->bkConfig ? root()->config().debugPassword : none;
}

std::vector<std::string> BKSettingsServices::abSamples() {
    return root() && root()->bkConfig ? root()->config().ABSamples : std::vector<std::string>{};
}

std::string BKSettingsServices::convertSample(const std::string& name) {
    if (ABTestingManager* ab = sampleManager()) {
        return ab->ConvertSample(name);
    }
    // Without a test manager the name is built here: version 3 and " blue " give "3-blue". The
    // version is 1 when there is no configuration.
    uint32_t version = root() && root()->bkConfig ? root()->config().ABVersion : 1;
    return std::to_string(version) + "-" + trimmed(name);
}

void BKSettingsServices::setPlayerSample(const std::string& sample) {
    if (BKDataManager* data = dataStore()) {
        data->SetPlayerSample(sample);
    }
}

void BKSettingsServices::deleteAllData() {
    // A temporary manager over the engine's preferences is enough, so the wipe works even when the
    // kit has no data manager.
    ADataManager(engine_.prefs()).DeleteAll(true);
}

void BKSettingsServices::setInterstitialDelayOverride(float seconds) {
    if (AdsManager* ads = root() ? root()->adsManager : nullptr) {
        ads->delayInterstitialOverride = seconds;
    }
}

void BKSettingsServices::showMediationDebugger() {
    engine_.adMediation().showMediationDebugger();
}

} // namespace lf
