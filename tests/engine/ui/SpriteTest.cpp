/*
 * Checks that Sprite::fromJson turns a JSON description of coloured bands into a drawable name,
 * and gives no sprite when the description is unusable.
 */
#include "engine/ui/Sprite.hpp"

#include <gtest/gtest.h>

namespace lf {
namespace {

TEST(SpriteTest, ABandDescriptionBecomesTheNameTheRendererDraws) {
    struct Case {
        const char* json;
        const char* name; // nullptr: not a picture
    };
    // Without "bands" the direction is h, a cross adds a last part after a colon, and colours lose
    // their # but keep their letter case, as in ef4135.
    for (const Case& c : {
             Case{R"({"bands": "vertical", "colors": ["#0055A4", "#FFFFFF", "#ef4135"]})",
                  "flag:v:0055A4-FFFFFF-ef4135"},
             Case{R"({"colors": ["#FFFFFF"], "cross": "#CE1124"})", "flag:h:FFFFFF:CE1124"},
             Case{R"({"bands": "diagonal", "colors": ["#FFFFFF"]})", nullptr},
             Case{R"({"colors": []})", nullptr},
             Case{R"({"colors": ["white"]})", nullptr},
             Case{R"({"colors": ["#FFFFFF"], "cross": "#12345"})", nullptr},
             Case{"not json", nullptr},
         }) {
        SCOPED_TRACE(c.json);
        auto sprite = Sprite::fromJson(c.json);
        if (!c.name) {
            EXPECT_FALSE(sprite);
            continue;
        }
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->name, c.name);
    }
}

} // namespace
} // namespace lf
