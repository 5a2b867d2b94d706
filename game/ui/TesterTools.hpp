#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Component.hpp"

namespace lf {

// The game's own tools in the kit's debug window: add coins, finish the stage, show the
// full-screen ads (the window has the mediation debugger already). Lives on the kit root, so they are added
// once per app run, after the kit's own tools; each finds the current scene's objects when pressed.
class TesterTools : public Component {
public:
    static constexpr std::string_view kAddCoins = "Add Coins";
    static constexpr std::string_view kFinishStage = "Finish Stage";
    static constexpr std::string_view kShowInterstitial = "Show Interstitial";
    static constexpr std::string_view kShowRewarded = "Show Rewarded";

    // A whole number of coins above zero, surrounding spaces allowed.
    static std::optional<int32_t> parseCoins(std::string_view text);

protected:
    void onStart() override;
};

} // namespace lf
