/*
 * Decides which addresses may be contacted and escapes text for use in them. isAllowed splits off
 * the scheme and the host, both lower-cased, and accepts https with any well-formed host but http
 * only with a loopback one. An address that cannot be split yields an empty host and is refused.
 */
#include "engine/net/WebAddress.hpp"

#include <algorithm>
#include <cctype>

namespace lf {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view scheme(std::string_view url) {
    size_t end = url.find("://");
    return end == std::string_view::npos ? std::string_view{} : url.substr(0, end);
}

bool isIpv4Loopback(std::string_view host) {
    int octets = 0;
    size_t pos = 0;
    // Using <= lets a trailing dot produce an empty last part, so "127.0.0.1." is rejected.
    while (pos <= host.size()) {
        size_t dot = host.find('.', pos);
        std::string_view part = host.substr(pos, dot == std::string_view::npos ? host.npos : dot - pos);
        // At most three digits also keeps std::stoi within range.
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); })) {
            return false;
        }
        int value = std::stoi(std::string(part));
        if (value > 255 || (octets == 0 && value != 127)) {
            return false;
        }
        ++octets;
        if (dot == std::string_view::npos) {
            break;
        }
        pos = dot + 1;
    }
    return octets == 4;
}

} // namespace

std::string WebAddress::host(std::string_view url) {
    size_t start = url.find("://");
    if (start == std::string_view::npos || start == 0) {
        return {};
    }
    std::string_view rest = url.substr(start + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // User information ("name@") is not part of the host.
    if (size_t at = rest.rfind('@'); at != std::string_view::npos) {
        rest = rest.substr(at + 1);
    }
    // Handled before the port is cut off, because the colons inside an IPv6 address would
    // otherwise end the host early.
    if (!rest.empty() && rest.front() == '[') {
        size_t close = rest.find(']');
        return close == std::string_view::npos ? std::string{} : lower(rest.substr(0, close + 1));
    }
    return lower(rest.substr(0, rest.find(':')));
}

// Compares exactly, so the host must already be lower-cased, as host() returns it.
bool WebAddress::isLoopbackHost(std::string_view host) {
    return host == "localhost" || host == "[::1]" || isIpv4Loopback(host);
}

bool WebAddress::isAllowed(std::string_view url) {
    std::string kind = lower(scheme(url));
    std::string name = host(url);
    if (name.empty() || name.find_first_of("\\ \t\r\n") != std::string::npos) {
        return false;
    }
    if (kind == "https") {
        return true;
    }
    return kind == "http" && isLoopbackHost(name);
}

std::string WebAddress::percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type keeps both table indexes within 0 to 15 for bytes above 127: 0xC3 becomes
    // "%C3".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
            continue;
        }
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    return out;
}

} // namespace lf
