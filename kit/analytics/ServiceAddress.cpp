/*
 * Checks an address by plain text search and names the first rule it breaks. The helpers give back
 * views into the caller's text, which must outlive them. refusal adds problem's answer to its
 * line, so it is meant for an address that problem has faulted.
 */
#include "kit/analytics/ServiceAddress.hpp"

#include <algorithm>

#include "engine/net/WebAddress.hpp"

namespace lf {

namespace {

// Taken as unsigned char, since bytes of 0x80 and above could otherwise be negative and count as
// below a space.
bool hasControlOrSpace(std::string_view url) {
    return std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; });
}

// What follows "scheme://"; empty without one.
std::string_view afterScheme(std::string_view url) {
    size_t start = url.find("://");
    return start == std::string_view::npos ? std::string_view{} : url.substr(start + 3);
}

std::string_view authority(std::string_view url) {
    std::string_view rest = afterScheme(url);
    return rest.substr(0, rest.find_first_of("/?#"));
}

std::string_view path(std::string_view url) {
    std::string_view rest = afterScheme(url);
    size_t slash = rest.find('/');
    return slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

std::string ServiceAddress::problem(std::string_view url) {
    if (url.empty()) {
        return "it is empty";
    }
    if (hasControlOrSpace(url)) {
        return "it holds spaces or control characters";
    }
    if (!WebAddress::isAllowed(url)) {
        return "it must be https:// (http:// only to this machine)";
    }
    if (authority(url).find('@') != std::string_view::npos) {
        return "it must not carry a user name or password";
    }
    if (url.find_first_of("?#") != std::string_view::npos) {
        return "it must not carry a query or fragment";
    }
    std::string_view p = path(url);
    if (!endsWith(p, "/v")) {
        return "its path must end in \"/v\", which the API version follows (not \"" + std::string(p) + "\")";
    }
    return {};
}

std::string ServiceAddress::refusal(std::string_view setting, std::string_view url) {
    std::string shown =
        authority(url).find('@') == std::string_view::npos ? " \"" + std::string(url) + "\"" : "";
    return std::string(setting) + shown + " is refused: " + problem(url);
}

} // namespace lf
