#pragma once

#include <memory>

namespace lf {

class GameObject;
class SettingManager;
class SettingsKitServices;

// The kit's settings panel and testers' window as laid out for this game: one canvas above the
// game's interface, built under the kit root so it lives as long as the kit.
class KitSettingsContent {
public:
    static constexpr int kCanvasSortOrder = 50;

    // Builds the panel (closed) and the debug window (hidden) under the root and wires them.
    static SettingManager& build(GameObject& root, std::shared_ptr<SettingsKitServices> services);
};

} // namespace lf
