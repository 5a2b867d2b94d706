#pragma once

#include <string>
#include <string_view>

namespace lf {

// The shape of a session report as this kit writes it (the device and game record with its session,
// AnalyticsJson): every member present with its type, 32-bit integers in range, nothing else, and
// the session's key in its GUID form. The outbox sends nothing that fails it, since a file on the
// player's disk could otherwise make the game post any text to the service.
class ReportShape {
public:
    // Empty when body is a session report whose session key is key; otherwise the first fault found.
    static std::string problem(std::string_view body, std::string_view key);
};

} // namespace lf
