/*
 * Registers with the root, then passes calls on to the backends it accepted at creation; with none
 * accepted, the loops do nothing but OnMmpsInit still fires.
 */
#include "kit/core/MmpManager.hpp"

#include "engine/core/GameObject.hpp"
#include "kit/core/BKManager.hpp"

namespace lf {

void MmpManager::onCreate() {
    registerIn(&BKManager::mmpManager);
    BKManager* root = bkManager();
    if (attributionBackend && root && root->config().MmpAttribution) {
        _mmps.push_back(attributionBackend);
    }
}

void MmpManager::onDestroy() {
    BaseManager::onDestroy();
    unregisterFrom(&BKManager::mmpManager);
}

void MmpManager::Init() {
    for (MmpBaseManager* mmp : _mmps) {
        mmp->gameObject().setActive(true);
        mmp->Init();
    }
    // Fired after the whole loop, so a listener's event reaches initialised backends; IsInit()
    // still reads false inside listeners.
    OnMmpsInit.invoke();
    _isInit = true;
}

void MmpManager::SendEvent(const std::string& eventName) {
    for (MmpBaseManager* mmp : _mmps) {
        mmp->SendEvent(eventName);
    }
}

void MmpManager::SetConsent(bool consent) {
    for (MmpBaseManager* mmp : _mmps) {
        mmp->SetConsent(consent);
    }
}

} // namespace lf
