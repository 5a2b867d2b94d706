#pragma once

#include "kit/settings/SettingsKitServices.hpp"

namespace lf {

class Engine;

// The settings panel's and debug window's way into the kit, through the root's managers and
// configuration; managers the kit lacks answer as absent.
class BKSettingsServices : public SettingsKitServices {
public:
    explicit BKSettingsServices(Engine& engine) : engine_(engine) {}

    std::vector<std::string> languageCodes() override;
    std::string currentLanguageSprite() override;
    std::string languageSprite(const std::string& code) override;
    void setLanguage(const std::string& code) override;
    std::string playerSample() override;
    void displayGDPR() override;
    const std::string& debugPassword() override;
    std::vector<std::string> abSamples() override;
    std::string convertSample(const std::string& name) override;
    void setPlayerSample(const std::string& sample) override;
    void deleteAllData() override;
    void setInterstitialDelayOverride(float seconds) override;
    void showMediationDebugger() override;

private:
    Engine& engine_;
};

} // namespace lf
