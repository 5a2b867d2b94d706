#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lf {

// What the game asks of the device it runs on: its language, leaving the game, opening a web page
// and freeing memory. Requests are recorded, which is what tests read back; a web page is also
// handed to the opener the program installs for where it runs (the desktop's browser, a new tab of
// the page's browser, or a log line headless).
class Device {
public:
    explicit Device(std::string uniqueId) : uniqueId_(std::move(uniqueId)) {}

    // English name of the user's language from LC_ALL, LC_MESSAGES, then LANG; "English" when unknown.
    std::string language() const;
    // The user's POSIX locale: a name set with setLocale, else the first non-empty of LC_ALL,
    // LC_MESSAGES and LANG; empty when none is set.
    std::string locale() const;
    void setLocale(std::string locale) { localeOverride_ = std::move(locale); }
    // English name for a POSIX locale such as "fr_FR.UTF-8"; "English" when unknown.
    static std::string languageForLocale(std::string_view locale);

    using UrlOpener = std::function<void(const std::string&)>;
    void setUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }
    // Recorded, then handed to the opener when one is installed.
    void openUrl(std::string url) {
        openedUrls_.push_back(std::move(url));
        if (urlOpener_) {
            urlOpener_(openedUrls_.back());
        }
    }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    // The main loop polls this and leaves at the end of the frame.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    void collectGarbage() { ++gcCount_; }
    void unloadUnusedAssets() { ++unloadCount_; }
    int gcCount() const { return gcCount_; }
    int unloadCount() const { return unloadCount_; }

    // The app's version text, as the store shows it ("0.1.0").
    static std::string appVersion();

    // The screen in pixels: the window's drawing area, or a portrait phone screen when headless.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }

    // Stable per install; chosen by whoever builds the Device.
    const std::string& uniqueId() const { return uniqueId_; }

private:
    std::string uniqueId_;
    std::optional<std::string> localeOverride_;
    std::vector<std::string> openedUrls_;
    UrlOpener urlOpener_;
    bool quitRequested_ = false;
    int gcCount_ = 0;
    int unloadCount_ = 0;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
};

} // namespace lf
