#pragma once

#include "kit/core/MmpBaseManager.hpp"

namespace lf {

// Stand-in for the attribution SDK: writes every call it receives to the log.
class LogMmpBackend : public MmpBaseManager {
public:
    void Init() override;
    void SendEvent(const std::string& eventName) override;
    void SetConsent(bool consent) override;
};

} // namespace lf
