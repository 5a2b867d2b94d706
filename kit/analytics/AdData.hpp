#pragma once

#include <optional>
#include <string>

namespace lf {

// One paid ad impression, as the ad side reports it into the open analytics session. An absent
// text (a member the network did not give, the currency) is written as null.
struct AdData {
    float revenue = 0;
    std::optional<std::string> country_code;
    std::optional<std::string> currency;
    std::optional<std::string> network_name;
    std::optional<std::string> ad_unit_id;
    std::optional<std::string> network_placement;
    std::optional<std::string> placement;
    std::optional<std::string> creative_id;
};

} // namespace lf
