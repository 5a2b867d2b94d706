#pragma once

#include <cstdint>

#include "kit/core/BaseManager.hpp"

namespace lf {

// The kit's analytics service: game records of the open session. For now only the calls the kit
// root makes, doing nothing; the analytics work fills them in.
class AnalyticsManager : public BaseManager {
public:
    void OnGameStarted(int32_t /*level*/) {}
    void OnGameFinished(bool /*win*/, float /*score*/) {}

protected:
    void onCreate() override;
    void onDestroy() override;
};

} // namespace lf
