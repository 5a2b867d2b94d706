#pragma once

#include <string>
#include <string_view>

namespace lf {

// The games service's base address as the kit takes it: https:// (http:// only to this machine),
// no user name, password, query or fragment, and a path ending in "/v", since the API version and
// the endpoint are appended to it as they are ("…/v" + "6/analytics/session").
class ServiceAddress {
public:
    // Empty when url can serve as the base address; otherwise what is wrong with it, in a few words.
    static std::string problem(std::string_view url);
    // The line that refuses url as the value of the named setting; the address itself is left out
    // when it carries a user name or password.
    static std::string refusal(std::string_view setting, std::string_view url);
};

} // namespace lf
