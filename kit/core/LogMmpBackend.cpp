/*
 * Writes each attribution call as one info line under a shared "[Toolbelt][MMP]" prefix, so the
 * calls and their order can be followed in the log.
 */
#include "kit/core/LogMmpBackend.hpp"

#include "engine/core/Engine.hpp"
#include "engine/platform/Log.hpp"

namespace lf {

void LogMmpBackend::Init() {
    engine().log().info("[Toolbelt][MMP] Init");
}

void LogMmpBackend::SendEvent(const std::string& eventName) {
    engine().log().info("[Toolbelt][MMP] SendEvent " + eventName);
}

void LogMmpBackend::SetConsent(bool consent) {
    engine().log().info(std::string("[Toolbelt][MMP] SetConsent ") + (consent ? "true" : "false"));
}

} // namespace lf
