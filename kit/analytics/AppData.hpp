#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/analytics/SessionData.hpp"

namespace lf {

// The device and the game, built once per app run, with the open session (none between sessions).
// The members are written to JSON in this order.
struct AppData {
    std::string device_key;
    int32_t device_platform = 2; // the receiving service's code for the phone platform this game targets
    std::string device_advertising_id;
    std::string device_model;
    std::string device_os_version;
    int32_t device_memory_size = 0;
    int32_t device_processor_count = 0;
    int32_t device_processor_frequency = 0;
    std::string device_processor_type;
    std::string game_key;
    std::string game_version;
    std::optional<std::string> game_ab_testing;
    std::string sdk_version;
    std::optional<SessionData> session;
};

} // namespace lf
