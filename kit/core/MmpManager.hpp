#pragma once

#include <string>
#include <vector>

#include "engine/ui/UiEvent.hpp"
#include "kit/core/MmpBaseManager.hpp"

namespace lf {

// The attribution dispatcher: forwards events and consent to its backends in order. Init (called
// once the ad mediation is ready) initialises every backend, then fires OnMmpsInit.
class MmpManager : public BaseManager {
public:
    UiEvent<> OnMmpsInit;
    // The attribution backend, set on the template; added when the configuration allows it.
    MmpBaseManager* attributionBackend = nullptr;

    void Init();
    void SendEvent(const std::string& eventName);
    void SetConsent(bool consent);
    bool IsInit() const { return _isInit; }
    const std::vector<MmpBaseManager*>& backends() const { return _mmps; }

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    std::vector<MmpBaseManager*> _mmps;
    bool _isInit = false;
};

} // namespace lf
