#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace lf {

class HouseAdNetwork;
class GameObject;
class Transform;
class Image;
class Text;
class Button;
struct HouseCreative;

// The house network's screen side: a canvas above the game's with the bottom banner, the
// full-screen ad (creative, countdown, close button), the consent dialog and the mediation
// debugger. Its frame tick runs the network, then shows what the network holds; taps on it go
// back to the network. Created by the network when the SDK starts, kept across scene loads.
class HouseAdPresenter : public Component {
public:
    static constexpr int kSortOrder = 3000;

    explicit HouseAdPresenter(HouseAdNetwork& network) : network_(network) {}

protected:
    void onCreate() override;
    void onFrame() override;

private:
    void buildBanner(Transform& canvas);
    void buildFullScreen(Transform& canvas);
    void buildConsent(Transform& canvas);
    void buildDebugger(Transform& canvas);
    void showBanner();
    void showFullScreen();
    void showDebugger();

    HouseAdNetwork& network_;
    GameObject* banner_ = nullptr;
    Image* bannerBack_ = nullptr;
    Image* bannerIcon_ = nullptr;
    Text* bannerLogo_ = nullptr;
    Text* bannerTitle_ = nullptr;
    Text* bannerTagline_ = nullptr;
    const HouseCreative* bannerCreative_ = nullptr; // what the banner shows now
    GameObject* fullScreen_ = nullptr;
    Image* card_ = nullptr;
    Image* art_ = nullptr;
    Text* logo_ = nullptr;
    Text* title_ = nullptr;
    Text* tagline_ = nullptr;
    Text* countdown_ = nullptr;
    GameObject* closeButton_ = nullptr;
    GameObject* rewardEarned_ = nullptr;
    GameObject* consent_ = nullptr;
    GameObject* debugger_ = nullptr;
    Text* debuggerText_ = nullptr;
};

} // namespace lf
