#include <gtest/gtest.h>

#include "engine/platform/AdMediation.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "support/GameFixture.hpp"

namespace lf {
namespace {

class BannerStrip : public test::GameFixture {};

Transform& rootOf(Transform& t) {
    Transform* r = &t;
    while (r->parent()) {
        r = r->parent();
    }
    return *r;
}

// The banner covers the bottom strip of the screen, so the stage's layout keeps every control of
// every page and panel (shown or not) above it.
TEST_F(BannerStrip, NoControlOfTheStageLiesUnderTheBanner) {
    boot();
    int checked = 0;
    for (Button* b : engine->findComponents<Button>(true)) {
        if (rootOf(b->transform()).gameObject().name() != "Canvas") {
            continue;
        }
        auto* rect = b->gameObject().getComponent<RectTransform>();
        ASSERT_TRUE(rect);
        EXPECT_GE(rect->worldRect().min.y, AdMediation::kBannerHeightUnits - 0.01f) << b->gameObject().name();
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

} // namespace
} // namespace lf
