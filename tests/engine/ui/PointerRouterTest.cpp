/*
 * Checks which button a pointer press reaches and how anchors, margins and scale produce a UI
 * rectangle. Buttons are children of a stretched canvas, and a press is routed during the headless
 * frame that runs while the pointer is down, so listeners have already run when pressAt returns.
 */
#include <vector>

#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

class PointerRouting : public test::EngineFixture {
protected:
    PointerRouting() {
        canvas = &engine->createObject("canvas");
        canvas->addComponent<Canvas>();
        canvas->addComponent<RectTransform>().stretch();
    }

    Button& makeButton(const char* name, Vec2 at, Vec2 size = {100, 50}) {
        auto& o = engine->createObject(name, &canvas->transform());
        o.addComponent<RectTransform>().place({0, 0}, at, size);
        auto& image = o.addComponent<Image>();
        auto& button = o.addComponent<Button>();
        button.targetGraphic = &image;
        return button;
    }

    void pressAt(Vec2 p) {
        engine->input().pressPointer(p);
        engine->frameHeadless();
        engine->input().releasePointer();
    }

    GameObject* canvas = nullptr;
};

TEST_F(PointerRouting, PressClicksTheTopmostInteractableButtonOnce) {
    std::vector<int> calls;
    // Both buttons cover the same area, and the one created later lies on top.
    auto& below = makeButton("below", {100, 100});
    auto& above = makeButton("above", {100, 100});
    below.onClick.addListener([&] { calls.push_back(0); });
    above.onClick.addListener([&] { calls.push_back(1); });
    above.onClick.addListener([&] { calls.push_back(2); });

    pressAt({100, 100});
    EXPECT_EQ(calls, (std::vector<int>{1, 2})) << "listeners run in the order added, only on the top button";
    engine->frameHeadless();
    EXPECT_EQ(calls.size(), 2u) << "a held pointer does not click again";

    calls.clear();
    pressAt({400, 400});
    EXPECT_TRUE(calls.empty());
}

TEST_F(PointerRouting, DisabledButtonSwallowsThePressAndDoesNothing) {
    int clicks = 0;
    auto& below = makeButton("below", {100, 100});
    auto& above = makeButton("above", {100, 100});
    below.onClick.addListener([&] { ++clicks; });
    above.onClick.addListener([&] { ++clicks; });
    // Both listeners raise the same counter, so zero shows that the top button stays silent and
    // also that the press does not fall through to the one below.
    above.interactable = false;
    pressAt({100, 100});
    EXPECT_EQ(clicks, 0);
    // A click made from code is refused as well, and the return value says so.
    EXPECT_FALSE(above.click());
}

TEST_F(PointerRouting, AnchoredLayoutPlacesChildrenInsideTheirParent) {
    auto& panel = engine->createObject("panel", &canvas->transform());
    auto& rt = panel.addComponent<RectTransform>();
    // Anchored to the far corner of a 540 by 960 canvas, the panel has its centre at {480, 920}
    // and so spans x 420 to 540 and y 880 to 960, flush with that corner.
    rt.place({1, 1}, {-60, -40}, {120, 80});
    auto& child = engine->createObject("child", &panel.transform());
    auto& crt = child.addComponent<RectTransform>();
    // A margin of 10 on each side puts the child's left edge at 430 and its upper y edge at 950.
    crt.stretch(10, 10, 10, 10);
    Rect r = crt.rect();
    EXPECT_FLOAT_EQ(r.min.x, 540 - 120 + 10);
    EXPECT_FLOAT_EQ(r.max.y, 960 - 10);
    panel.transform().setLocalScale({2, 2, 1});
    // Scale counts in the world rectangle: a width of 120 doubled is 240.
    EXPECT_FLOAT_EQ(rt.worldRect().size().x, 240);
}

} // namespace
} // namespace lf
