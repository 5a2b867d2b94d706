#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lf {

// A picture the renderer draws from its name (an Image's sprite). Sprite resources describe flat
// pictures as data: {"bands": "horizontal" | "vertical", "colors": ["#RRGGBB", ...], "cross": "#RRGGBB"}
// becomes the name "flag:h:RRGGBB-RRGGBB:RRGGBB" (bands, then the optional centred cross).
struct Sprite {
    std::string name;

    // nullopt when the text is not such a description.
    static std::optional<Sprite> fromJson(std::string_view text);
};

} // namespace lf
