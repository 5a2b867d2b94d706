#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lf {

// What the desktop tells about the machine the game runs on, read once at start-up. The device key
// identifies the machine to the publisher without giving away its machine identifier: it is a
// one-way hash of that identifier with an app-specific salt.
struct DeviceFacts {
    std::string deviceKey;
    std::string model;
    std::string osVersion;
    int32_t memoryMegabytes = 0;
    int32_t processorCount = 0;
    int32_t processorMegahertz = 0;
    std::string processorType;

    // Reads the machine (files under /etc, /proc and /sys); anything unreadable is left empty or 0.
    static DeviceFacts collect(std::string_view salt);

    // Lower-case hex SHA-256 of salt + ":" + machineId; empty when the id is empty.
    static std::string hashedKey(std::string_view salt, std::string_view machineId);
    // "model name" (or "Hardware", "Processor") and the first "cpu MHz" of a /proc/cpuinfo text.
    static std::string processorTypeFrom(std::string_view cpuinfo);
    static int32_t processorMegahertzFrom(std::string_view cpuinfo);
    // PRETTY_NAME of an os-release text, without its quotes.
    static std::string osNameFrom(std::string_view osRelease);
};

} // namespace lf
