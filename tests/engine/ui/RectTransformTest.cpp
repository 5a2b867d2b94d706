#include <gtest/gtest.h>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

class ScaledLayout : public test::EngineFixture {
protected:
    ScaledLayout() {
        canvas = &engine->createObject("canvas");
        canvas->addComponent<Canvas>();
        canvas->addComponent<RectTransform>().stretch();
    }

    RectTransform& element(Transform& parent, Vec2 at, Vec2 size) {
        auto& o = engine->createObject("element", &parent);
        auto& rt = o.addComponent<RectTransform>();
        rt.place({0, 0}, at, size);
        return rt;
    }

    GameObject* canvas = nullptr;
};

void expectRect(const Rect& r, Vec2 min, Vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

// A grown row must carry its labels outward with it, or they bunch up over each other.
TEST_F(ScaledLayout, ChildrenMoveWithAScaledAncestorAboutItsPivot) {
    RectTransform& row = element(canvas->transform(), {200, 200}, {100, 40});
    RectTransform& label = element(row.transform(), {0, 0}, {10, 10});
    label.anchorMin = label.anchorMax = {0.5f, 0.5f};
    label.anchoredPosition = {40, 0};
    RectTransform& inner = element(label.transform(), {0, 0}, {4, 4});
    inner.anchorMin = inner.anchorMax = {0.5f, 0.5f};

    row.transform().setLocalScale({2, 2, 1});
    expectRect(row.worldRect(), {100, 160}, {300, 240});
    expectRect(label.worldRect(), {270, 190}, {290, 210});
    expectRect(inner.worldRect(), {276, 196}, {284, 204});

    // Scales compose: the label's own scale applies about its pivot, inside the row's.
    label.transform().setLocalScale({0.5f, 0.5f, 1});
    expectRect(label.worldRect(), {275, 195}, {285, 205});
    expectRect(inner.worldRect(), {278, 198}, {282, 202});

    // A mirrored row still gives an ordered rectangle.
    row.transform().setLocalScale({-1, 1, 1});
    expectRect(label.worldRect(), {157.5f, 197.5f}, {162.5f, 202.5f});
}

} // namespace
} // namespace lf
