/*
 * Adds the game's buttons and its coin input to the debug window when the component starts. The
 * handlers outlive the scene that was loaded at that time, so they look up the UI and ads managers
 * at each press and do nothing when these are absent. Stage and coin tools go through the same UI
 * methods as normal play, so labels, buttons and the next-stage panel follow as usual.
 */
#include "game/ui/TesterTools.hpp"

#include <charconv>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/platform/Log.hpp"
#include "game/ui/InGameUIManager.hpp"
#include "kit/ads/AdsManager.hpp"
#include "kit/core/BKManager.hpp"
#include "kit/settings/SettingsDebugWindow.hpp"

namespace lf {

namespace {

void finishStage() {
    InGameUIManager* run = InGameUIManager::instance;
    if (!run || run->nextStagePanelActivated()) {
        return;
    }
    // Adds just the shortfall: 70 points of 100 add 30. Progress already at or past the target
    // adds 0 rather than a negative amount.
    int32_t missing = run->int_pointsToClearTheStage - run->int_currentPoints;
    run->SetStageSliderCurrentProgressUI(missing > 0 ? missing : 0);
}

AdsManager* ads() {
    return BKManager::instance ? BKManager::instance->adsManager : nullptr;
}

} // namespace

std::optional<int32_t> TesterTools::parseCoins(std::string_view text) {
    size_t begin = text.find_first_not_of(' ');
    size_t end = text.find_last_not_of(' ');
    // Text that is empty or all spaces fails both searches, so checking one result is enough.
    if (begin == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view s = text.substr(begin, end - begin + 1);
    int32_t value = 0;
    auto [last, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The number must fill the whole trimmed text: " 250 " gives 250, while "12a" stops early,
    // "+5" does not parse and 99999999999 is out of range for int32.
    if (error != std::errc() || last != s.data() + s.size() || value <= 0) {
        return std::nullopt;
    }
    return value;
}

void TesterTools::onStart() {
    SettingsDebugWindow::AddInputCustomDebug(std::string(kAddCoins), [](const std::string& text) {
        if (auto coins = parseCoins(text); coins && InGameUIManager::instance) {
            InGameUIManager::instance->AddCoin(*coins);
        }
    });
    SettingsDebugWindow::AddDirectCustomDebug(std::string(kFinishStage), finishStage);
    // Past the countdown; the first request of a run still only allows the next one.
    SettingsDebugWindow::AddDirectCustomDebug(std::string(kShowInterstitial), [] {
        if (AdsManager* a = ads()) {
            a->ShowInterstitial({}, -1, true);
        }
    });
    // The log is captured by pointer because the ad's callback runs long after this method has
    // returned.
    Log* log = &engine().log();
    SettingsDebugWindow::AddDirectCustomDebug(std::string(kShowRewarded), [log] {
        if (AdsManager* a = ads()) {
            a->ShowRewarded([log](bool finished) {
                log->info(finished ? "[Testers] rewarded ad watched to the end"
                                   : "[Testers] rewarded ad not finished");
            });
        }
    });
}

} // namespace lf
