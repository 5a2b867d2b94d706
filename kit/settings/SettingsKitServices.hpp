#pragma once

#include <string>
#include <vector>

namespace lf {

// What the kit's settings panel and debug window ask of the rest of the kit: the localisation
// tables and language, the A/B sample, the advertising controller and the data store. The kit root
// provides the real one; tests provide a recording one.
class SettingsKitServices {
public:
    virtual ~SettingsKitServices() = default;

    // Language codes of the localisation tables, in table order.
    virtual std::vector<std::string> languageCodes() = 0;
    // Icon of the language the interface shows now, and of a given language.
    virtual std::string currentLanguageSprite() = 0;
    virtual std::string languageSprite(const std::string& code) = 0;
    // Stores the language and relabels every translated text.
    virtual void setLanguage(const std::string& code) = 0;
    // The player's full sample name, or "" without one.
    virtual std::string playerSample() = 0;
    virtual void displayGDPR() = 0;

    // The testers' password; empty means the debug window never unlocks.
    virtual const std::string& debugPassword() = 0;
    virtual std::vector<std::string> abSamples() = 0;
    // The configured version, "-", and the trimmed name ("1-blue").
    virtual std::string convertSample(const std::string& name) = 0;
    virtual void setPlayerSample(const std::string& sample) = 0;
    // Erases the whole preference store, the game's keys and the kit's.
    virtual void deleteAllData() = 0;
    // -1 returns to the configured interval.
    virtual void setInterstitialDelayOverride(float seconds) = 0;
    virtual void showMediationDebugger() = 0;
};

} // namespace lf
