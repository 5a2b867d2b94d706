/*
 * Creates interface objects in code and returns a reference to the new component, or to the object
 * for a canvas, so that callers can adjust it further. The compound elements grow from the simple
 * ones: a button, input field or drop-down starts as a panel(), its control component joins the
 * panel's own object, and its texts become children of it. Input fields and drop-downs keep
 * pointers to those child texts, so the children have to stay in place while the control is used.
 */
#include "content/ui/UiFactory.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/presentation/ButtonClickSound.hpp"
#include "kit/i18n/I18nElement.hpp"

namespace lf {

GameObject& UiFactory::canvas(const std::string& name, int sortOrder) {
    GameObject& o = engine_.createObject(name);
    // The canvas is created without a parent, so it is the root that the other builders' parent
    // transforms lead up to.
    o.addComponent<Canvas>().sortOrder = sortOrder;
    o.addComponent<RectTransform>().stretch();
    return o;
}

Image& UiFactory::passive(Image& image) {
    image.raycastTarget = false;
    return image;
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

Image& UiFactory::icon(Transform& parent, const std::string& name, const std::string& sprite, Vec2 anchor,
                       Vec2 position, float size) {
    // The explicit radius of 0 replaces panel()'s default of 12, leaving the sprite's square
    // without rounded corners.
    Image& image = panel(parent, name, anchor, position, {size, size}, Color::white(), 0);
    image.sprite = sprite;
    image.raycastTarget = false;
    return image;
}

// Unlike icon(), this leaves raycastTarget as Image sets it; a purely decorative backdrop has to
// go through passive() as well.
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

Text& UiFactory::label(Transform& parent, const std::string& name, const std::string& key, Vec2 anchor,
                       Vec2 position, Vec2 size, float fontSize, Color color) {
    // The key is stored as the text's content before the I18nElement is attached, so the component
    // finds it already there.
    Text& t = text(parent, name, key, anchor, position, size, fontSize, color);
    t.gameObject().addComponent<I18nElement>();
    return t;
}

Button& UiFactory::button(Transform& parent, const std::string& name, const std::string& caption, Vec2 anchor,
                          Vec2 position, Vec2 size, Color color, std::function<void()> onClick,
                          bool clickSound) {
    Image& image = panel(parent, name, anchor, position, size, color, 18);
    GameObject& o = image.gameObject();
    auto& b = o.addComponent<Button>();
    b.targetGraphic = &image;
    // Calling an empty std::function throws, so a button without an action gets no listener at
    // all.
    if (onClick) {
        b.onClick.addListener(std::move(onClick));
    }
    if (clickSound) {
        o.addComponent<ButtonClickSound>();
    }
    // One letter is enough to count as a word: with Translated captions "x2" becomes a label whose
    // key is "x2", while "+" or "100" stays plain text. The test takes unsigned char because
    // std::isalpha is undefined for negative values, which the bytes of a UTF-8 symbol can be
    // where char is signed.
    if (!caption.empty()) {
        // Symbols such as the gear are not words of any language.
        bool words =
            captions_ == Captions::Translated &&
            std::any_of(caption.begin(), caption.end(), [](unsigned char c) { return std::isalpha(c); });
        Text& captionText =
            words ? label(o.transform(), name + " Label", caption, {0.5f, 0.5f}, {0, 0}, size, size.y * 0.42f)
                  : text(o.transform(), name + " Label", caption, {0.5f, 0.5f}, {0, 0}, size, size.y * 0.42f);
        captionText.bold = true;
    }
    return b;
}

InputField& UiFactory::inputField(Transform& parent, const std::string& name, const std::string& hint,
                                  Vec2 anchor, Vec2 position, Vec2 size) {
    Image& box = panel(parent, name, anchor, position, size, Color::white(), 10);
    constexpr Color kInk{0.08f, 0.08f, 0.12f, 1};
    // The text is centred and 24 narrower than the box, which leaves a margin of 12 on both sides:
    // 276 in a box 300 wide.
    Text& shown =
        text(box.transform(), "Text", "", {0.5f, 0.5f}, {0, 0}, {size.x - 24, size.y}, size.y * 0.5f, kInk);
    shown.align = TextAlign::Left;
    Text& placeholder = text(box.transform(), "Placeholder", hint, {0.5f, 0.5f}, {0, 0},
                             {size.x - 24, size.y}, size.y * 0.45f, kInk);
    placeholder.align = TextAlign::Left;
    auto& field = box.gameObject().addComponent<InputField>();
    field.textComponent = &shown;
    field.placeholder = &placeholder;
    // Both texts are assigned before this call, so the field has them when its content is first
    // set to empty.
    field.setText("");
    // The same dark ink at half opacity over the white box is what makes the hint look grey.
    placeholder.color.a = 0.5f;
    return field;
}

Dropdown& UiFactory::dropdown(Transform& parent, const std::string& name, Vec2 anchor, Vec2 position,
                              Vec2 size) {
    Image& box = panel(parent, name, anchor, position, size, Color::white(), 10);
    // The narrower width and the shift to the left give uneven margins: in a box 300 wide the
    // caption is 236 wide and runs from -138 to 98 around the centre, leaving 12 on the left and
    // 52 on the right.
    Text& caption = text(box.transform(), "Label", "", {0.5f, 0.5f}, {-20, 0}, {size.x - 64, size.y},
                         size.y * 0.5f, Color{0.08f, 0.08f, 0.12f, 1});
    caption.align = TextAlign::Left;
    auto& list = box.gameObject().addComponent<Dropdown>();
    list.captionText = &caption;
    return list;
}

} // namespace lf
