#pragma once

#include <string>
#include <string_view>

namespace lf {

// Checks and builds web addresses the game may talk to.
class WebAddress {
public:
    // The host part of an absolute address ("[::1]" keeps its brackets), lower-cased; empty when the
    // address has no "scheme://host".
    static std::string host(std::string_view url);
    // True for https:// addresses, and for http:// only when the host is a loopback address
    // (127.0.0.0/8, localhost, [::1]), which tests and local tools use.
    static bool isAllowed(std::string_view url);
    static bool isLoopbackHost(std::string_view host);
    // Every byte outside A-Z a-z 0-9 - _ . ~ as %XX, so a value cannot end or extend a query.
    static std::string percentEncode(std::string_view text);
};

} // namespace lf
