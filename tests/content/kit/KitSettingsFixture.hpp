#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/kit/KitSettingsContent.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Device.hpp"
#include "engine/ui/RectTransform.hpp"
#include "kit/core/BKManager.hpp"
#include "kit/settings/SettingManager.hpp"
#include "kit/settings/SettingsKitServices.hpp"
#include "support/EngineFixture.hpp"

namespace lf::test {

// Stands in for the rest of the kit and records what the panel and the window ask of it.
class RecordingKitServices : public SettingsKitServices {
public:
    std::vector<std::string> languages{"EN", "FR"};
    std::string language = "EN";
    std::string sample;
    std::string password = "tester-pass";
    std::vector<std::string> samples;
    std::vector<std::string> calls;
    std::vector<float> delays;

    std::vector<std::string> languageCodes() override { return languages; }
    std::string currentLanguageSprite() override { return "Sprites/I18n/" + language; }
    std::string languageSprite(const std::string& code) override { return "Sprites/I18n/" + code; }
    void setLanguage(const std::string& code) override {
        language = code;
        calls.push_back("setLanguage " + code);
    }
    std::string playerSample() override { return sample; }
    void displayGDPR() override { calls.push_back("displayGDPR"); }
    const std::string& debugPassword() override { return password; }
    std::vector<std::string> abSamples() override { return samples; }
    std::string convertSample(const std::string& name) override {
        size_t b = name.find_first_not_of(' ');
        size_t e = name.find_last_not_of(' ');
        return "1-" + (b == std::string::npos ? std::string() : name.substr(b, e - b + 1));
    }
    void setPlayerSample(const std::string& s) override { calls.push_back("setPlayerSample " + s); }
    void deleteAllData() override { calls.push_back("deleteAllData"); }
    void setInterstitialDelayOverride(float seconds) override { delays.push_back(seconds); }
    void showMediationDebugger() override { calls.push_back("showMediationDebugger"); }
};

// The kit root with its settings panel and debug window, driven through taps and keys.
class KitSettingsFixture : public EngineFixture {
protected:
    KitSettingsFixture() : services(std::make_shared<RecordingKitServices>()) {}

    // Builds the panel on a new root and runs the frame that gives it its scene start.
    void build(int screenWidth = 1080, int screenHeight = 1920) {
        engine->device().setScreenSize(screenWidth, screenHeight);
        engine->beginBatch();
        GameObject& root = engine->createObject("BKManager");
        root.addComponent<BKManager>();
        engine->endBatch();
        panel = &KitSettingsContent::build(root, services);
        window = panel->debugWindow;
        engine->frameHeadless();
    }

    // A press on the middle of the object, in a frame of the given real length.
    void tap(const GameObject& object, double frameSeconds = 1.0 / 60) {
        ASSERT_TRUE(object.activeInHierarchy()) << object.name() << " is not on screen";
        engine->input().pressPointer(object.getComponent<RectTransform>()->worldRect().center());
        engine->frame(frameSeconds);
        engine->input().releasePointer();
    }
    void tap(const Component& c, double frameSeconds = 1.0 / 60) { tap(c.gameObject(), frameSeconds); }
    void type(std::string_view text) {
        engine->input().typeText(text);
        engine->frameHeadless();
    }
    void key(int k) {
        engine->input().pressKey(k);
        engine->frameHeadless();
    }

    std::shared_ptr<RecordingKitServices> services;
    SettingManager* panel = nullptr;
    SettingsDebugWindow* window = nullptr;
};

} // namespace lf::test
