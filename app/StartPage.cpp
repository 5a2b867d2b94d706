#include "app/StartPage.hpp"

#include "engine/core/Engine.hpp"
#include "game/presentation/UIManager.hpp"

namespace lf {

bool StartPage::beforeFrame(Engine& engine) {
    UIManager* menus = UIManager::instance;
    if (done_ || tab_.empty() || !menus || engine.sceneLoadPending()) {
        return true;
    }
    // The menu picks the battle page in its first frame; the tap comes after it.
    if (++startedFrames_ < 2) {
        return true;
    }
    done_ = true;
    const auto& tabs = menus->mainMenuBottomUIs;
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i].name == tab_) {
            menus->EnableBottomPanelNumber(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

} // namespace lf
