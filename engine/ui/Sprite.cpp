/*
 * Checks a JSON picture description and packs it into the name the renderer draws from. One bad
 * colour rejects the whole description, so no half-built name gets out.
 */
#include "engine/ui/Sprite.hpp"

#include <cctype>

#include <nlohmann/json.hpp>

namespace lf {

namespace {

// "#0055A4" -> "0055A4"; empty when it is not six hex digits after '#'.
std::string hexColor(const nlohmann::json& j) {
    if (!j.is_string()) {
        return {};
    }
    std::string s = j.get<std::string>();
    if (s.size() != 7 || s[0] != '#') {
        return {};
    }
    for (size_t i = 1; i < s.size(); ++i) {
        // The cast matters: isxdigit is undefined for negative char values.
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) {
            return {};
        }
    }
    return s.substr(1);
}

} // namespace

std::optional<Sprite> Sprite::fromJson(std::string_view text) {
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // fails the next check.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("colors") || !j["colors"].is_array() || j["colors"].empty()) {
        return std::nullopt;
    }
    std::string direction = j.value("bands", std::string("horizontal"));
    if (direction != "horizontal" && direction != "vertical") {
        return std::nullopt;
    }
    // Horizontal bands of #0055A4 and #FFFFFF become "flag:h:0055A4-FFFFFF"; a cross adds one more
    // colon and colour.
    std::string name = std::string("flag:") + direction[0] + ":";
    for (size_t i = 0; i < j["colors"].size(); ++i) {
        std::string hex = hexColor(j["colors"][i]);
        if (hex.empty()) {
            return std::nullopt;
        }
        name += (i ? "-" : "") + hex;
    }
    if (j.contains("cross")) {
        std::string cross = hexColor(j["cross"]);
        if (cross.empty()) {
            return std::nullopt;
        }
        name += ":" + cross;
    }
    return Sprite{name};
}

} // namespace lf
