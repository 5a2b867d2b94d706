#include "content/ui/UiFactory.hpp"

#include "engine/core/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/presentation/ButtonClickSound.hpp"

namespace lf {

GameObject& UiFactory::canvas(const std::string& name, int sortOrder) {
    GameObject& o = engine_.createObject(name);
    o.addComponent<Canvas>().sortOrder = sortOrder;
    o.addComponent<RectTransform>().stretch();
    return o;
}

Image& UiFactory::panel(Transform& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                        Color color, float cornerRadius) {
    GameObject& o = engine_.createObject(name, &parent);
    o.addComponent<RectTransform>().place(anchor, position, size);
    auto& image = o.addComponent<Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    return image;
}

Image& UiFactory::fullPanel(Transform& parent, const std::string& name, Color color) {
    GameObject& o = engine_.createObject(name, &parent);
    o.addComponent<RectTransform>().stretch();
    auto& image = o.addComponent<Image>();
    image.color = color;
    return image;
}

Text& UiFactory::text(Transform& parent, const std::string& name, const std::string& content, Vec2 anchor,
                      Vec2 position, Vec2 size, float fontSize, Color color) {
    GameObject& o = engine_.createObject(name, &parent);
    o.addComponent<RectTransform>().place(anchor, position, size);
    auto& t = o.addComponent<Text>();
    t.text = content;
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

Button& UiFactory::button(Transform& parent, const std::string& name, const std::string& caption, Vec2 anchor,
                          Vec2 position, Vec2 size, Color color, std::function<void()> onClick,
                          bool clickSound) {
    Image& image = panel(parent, name, anchor, position, size, color, 18);
    GameObject& o = image.gameObject();
    auto& b = o.addComponent<Button>();
    b.targetGraphic = &image;
    if (onClick) {
        b.onClick.addListener(std::move(onClick));
    }
    if (clickSound) {
        o.addComponent<ButtonClickSound>();
    }
    if (!caption.empty()) {
        Text& label =
            text(o.transform(), name + " Label", caption, {0.5f, 0.5f}, {0, 0}, size, size.y * 0.42f);
        label.bold = true;
    }
    return b;
}

} // namespace lf
