#pragma once

#include <string>
#include <vector>

#include "kit/core/MmpBaseManager.hpp"

namespace lf {

// An attribution backend for tests: remembers every call in order.
class RecordingMmpBackend : public MmpBaseManager {
public:
    int initCount = 0;
    std::vector<std::string> events;
    std::vector<bool> consents;

    void Init() override { ++initCount; }
    void SendEvent(const std::string& eventName) override { events.push_back(eventName); }
    void SetConsent(bool consent) override { consents.push_back(consent); }
};

} // namespace lf
