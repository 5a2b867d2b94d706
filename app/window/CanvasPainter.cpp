/*
 * Turns the interface into shapes and text in one batch, once per paint() call. A pass gathers the
 * button tints, walks the draw order painting each object's graphic and stock parts, sets aside
 * open dropdowns and focused fields, and paints those two groups last before it flushes the batch.
 * Canvas units become pixels through the Letterbox; canvas y runs up and pixel y runs down. The
 * clip, the tints and both lists are members refilled by each pass, and a helper that changes the
 * batch's clip puts it back before returning.
 */
#include "app/window/CanvasPainter.hpp"

#include <algorithm>
#include <cmath>

#include "app/window/GeometryBatch.hpp"
#include "app/window/Letterbox.hpp"
#include "app/window/PatternTextures.hpp"
#include "app/window/TextPainter.hpp"
#include "engine/core/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiDrawOrder.hpp"

namespace lf {

namespace {

constexpr Color kTrackColor{0.1f, 0.12f, 0.18f, 0.55f};
constexpr Color kFillColor{0.35f, 0.75f, 1.0f, 1};
constexpr Color kHandleColor{0.97f, 0.97f, 1.0f, 1};
constexpr Color kListColor{0.97f, 0.97f, 0.98f, 1};
constexpr Color kListBorder{0.25f, 0.27f, 0.33f, 1};
constexpr Color kListSelected{0.78f, 0.88f, 1.0f, 1};
constexpr Color kListText{0.12f, 0.13f, 0.17f, 1};
constexpr Color kArrowColor{0.2f, 0.22f, 0.28f, 1};
// Past this many repeats on an axis a single repeat is stretched over it, which limits one raw
// image to 32 * 32 = 1024 rectangles.
constexpr int kMaxTilesPerAxis = 32;

Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Rect intersect(const Rect& a, const Rect& b) {
    Rect r{{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
           {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
    // Rectangles that do not overlap give an empty one instead of a negative size: x ranges 0..10
    // and 20..30 give min 20 and max 10, and max is raised to 20.
    r.max = {std::max(r.min.x, r.max.x), std::max(r.min.y, r.max.y)};
    return r;
}

bool hasGraphic(const RectTransform* rt) {
    return rt && rt->gameObject().getComponent<Graphic>();
}

// Maps a range of texture space (which may run past 0..1, as scrolling does) onto whole repeats of
// the texture, since triangles cannot wrap their texture coordinates.
struct Span {
    float from, to; // in texture repeats
    float pixelFrom, pixelTo;
};

std::vector<Span> repeatSpans(float from, float to, float pixelFrom, float pixelTo) {
    std::vector<Span> spans;
    if (to <= from) {
        return spans;
    }
    float first = std::floor(from);
    if (std::ceil(to) - first > kMaxTilesPerAxis) {
        spans.push_back({from - first, from - first + 1, pixelFrom, pixelTo});
        return spans;
    }
    for (float cell = first; cell < to; cell += 1) {
        float a = std::max(from, cell), b = std::min(to, cell + 1);
        if (b <= a) {
            continue;
        }
        float pa = pixelFrom + (a - from) / (to - from) * (pixelTo - pixelFrom);
        float pb = pixelFrom + (b - from) / (to - from) * (pixelTo - pixelFrom);
        spans.push_back({a - cell, b - cell, pa, pb});
    }
    return spans;
}

} // namespace

bool CanvasPainter::caretVisible(double unscaledSeconds) {
    // fmod keeps the sign of its argument, so times below zero are raised to zero first. 3.2 s
    // leaves 0.2 and shows the caret; 3.7 s leaves 0.7 and hides it.
    return std::fmod(std::max(0.0, unscaledSeconds), 1.0) < 0.5;
}

void CanvasPainter::paint(Engine& engine, const Letterbox& letterbox) {
    // Kept beside the batch's own clip, so that a narrowed or widened clip can be undone.
    clip_ = letterbox.contentPixels();
    unscaledSeconds_ = engine.time().unscaledTime;
    // Tints are collected before anything is drawn because a button may colour a graphic on
    // another object, which can come earlier in the draw order. If two buttons share a target, the
    // one found later wins.
    tints_.clear();
    for (Button* b : engine.findComponents<Button>()) {
        if (b->targetGraphic && b->isActiveAndEnabled()) {
            tints_[b->targetGraphic] = b->currentTint();
        }
    }
    openLists_.clear();
    carets_.clear();
    for (GameObject* object : uiDrawOrder(engine)) {
        paintObject(*object, letterbox);
    }
    for (const Dropdown* d : openLists_) {
        paintOptionList(*d, letterbox);
    }
    for (const InputField* f : carets_) {
        paintCaret(*f, letterbox);
    }
    batch_.flush();
}

Color CanvasPainter::tinted(const Graphic& graphic) const {
    auto it = tints_.find(&graphic);
    return it == tints_.end() ? graphic.color : multiply(graphic.color, it->second);
}

void CanvasPainter::paintObject(GameObject& object, const Letterbox& letterbox) {
    auto* rt = object.getComponent<RectTransform>();
    if (!rt) {
        return;
    }
    Rect pixels = letterbox.toPixels(rt->worldRect());
    auto* graphic = object.getComponent<Graphic>();
    // A disabled graphic hides only itself: the slider, dropdown and input field below are judged
    // by their own components.
    if (graphic && graphic->isActiveAndEnabled()) {
        paintGraphic(*graphic, pixels, *rt, letterbox);
    }
    if (auto* slider = object.getComponent<Slider>(); slider && slider->isActiveAndEnabled()) {
        paintSliderDefaults(*slider, pixels, letterbox);
    }
    if (auto* dropdown = object.getComponent<Dropdown>(); dropdown && dropdown->isActiveAndEnabled()) {
        paintDropdownArrow(*dropdown, pixels);
        if (dropdown->expanded) {
            openLists_.push_back(dropdown);
        }
    }
    if (auto* field = object.getComponent<InputField>();
        field && field->isActiveAndEnabled() && field->focused()) {
        carets_.push_back(field);
    }
}

void CanvasPainter::paintGraphic(Graphic& graphic, Rect pixels, const RectTransform& rt,
                                 const Letterbox& letterbox) {
    Color color = tinted(graphic);
    if (color.a <= 0) {
        return;
    }
    // Text size follows the vertical scale and corner radii the smaller of the two. The absolute
    // value keeps sizes positive on a mirrored object.
    Vec2 scale = rt.worldScale();
    if (auto* text = dynamic_cast<Text*>(&graphic)) {
        paintText(*text, pixels, letterbox.scale() * std::fabs(scale.y), color);
        return;
    }
    // A background laid edge to edge (a page, a dimmed overlay, the top bar, the banner) fills the
    // bands beyond the frame on the sides it touches; everything else stays inside.
    Letterbox::Sides sides = letterbox.edgesOf(rt.worldRect());
    Rect frame = clip_;
    if (sides.any()) {
        pixels = letterbox.extend(pixels, sides);
        // The clip has to grow with the rectangle, or the bands would be cut off again. It is
        // stored in clip_ as well as in the batch because paintImage() intersects with clip_ and
        // returns to it after a partial fill.
        clip_ = letterbox.extend(clip_, sides);
        batch_.setClip(clip_);
    }
    if (auto* raw = dynamic_cast<RawImage*>(&graphic)) {
        paintRawImage(*raw, pixels, color);
    } else if (auto* image = dynamic_cast<Image*>(&graphic)) {
        paintImage(*image, pixels, letterbox.scale() * std::min(std::fabs(scale.x), std::fabs(scale.y)),
                   color);
    } else {
        batch_.rect(pixels, color);
    }
    if (sides.any()) {
        clip_ = frame;
        batch_.setClip(clip_);
    }
}

void CanvasPainter::paintImage(const Image& image, const Rect& pixels, float unitScale, Color color) {
    if (image.fillAmount <= 0) {
        return;
    }
    AtlasRegion picture = image.sprite.empty() ? AtlasRegion{} : patterns_.get(image.sprite);
    // Without a picture the pointer stays null and the shape is drawn in its colour alone.
    const AtlasRegion* texture = picture.empty() ? nullptr : &picture;
    float radius = image.cornerRadius * unitScale;
    if (image.fillAmount >= 1) {
        batch_.roundedRect(pixels, radius, color, texture);
        return;
    }
    // A partial fill keeps the full shape's rounded ends and cuts it off on the right.
    Rect shown = pixels;
    // With pixels from x 100 to 300 and a fill of 0.25 the clip ends at 150, while the rounded
    // shape drawn below still spans 100 to 300.
    shown.max.x = pixels.min.x + pixels.size().x * clamp01(image.fillAmount);
    batch_.setClip(intersect(shown, clip_));
    batch_.roundedRect(pixels, radius, color, texture);
    batch_.setClip(clip_);
}

void CanvasPainter::paintRawImage(const RawImage& image, const Rect& pixels, Color color) {
    AtlasRegion texture = image.texture.empty() ? AtlasRegion{} : patterns_.get(image.texture);
    if (texture.empty()) {
        batch_.rect(pixels, color);
        return;
    }
    // uvRect runs with v up like the canvas; texture rows run down.
    const Rect& uv = image.uvRect;
    auto columns = repeatSpans(uv.min.x, uv.max.x, pixels.min.x, pixels.max.x);
    // The lower pixel edge is passed first so that v grows upwards; each row's pixelFrom is
    // therefore its lower edge.
    auto rows = repeatSpans(uv.min.y, uv.max.y, pixels.max.y, pixels.min.y);
    for (const Span& row : rows) {
        for (const Span& column : columns) {
            // pixelTo is the row's upper edge, so it serves as min y. The texture rows are
            // mirrored to match: v 0..0.25 reads rows 0.75..1.
            Rect part{{column.pixelFrom, row.pixelTo}, {column.pixelTo, row.pixelFrom}};
            Rect texturePart{{column.from, 1 - row.to}, {column.to, 1 - row.from}};
            batch_.rect(part, color, &texture, texturePart);
        }
    }
}

void CanvasPainter::paintText(const Text& text, const Rect& pixels, float pixelScale, Color color) {
    text_.draw(text_.layout(text.text, pixels, text.fontSize * pixelScale, text.bold, text.align), color);
}

void CanvasPainter::paintSliderDefaults(const Slider& slider, const Rect& pixels,
                                        const Letterbox& letterbox) {
    // Only the parts the scene left without a graphic get the stock look.
    float t = slider.normalizedValue();
    if (!slider.gameObject().getComponent<Graphic>()) {
        float h = pixels.size().y;
        // The bar takes the middle 40% of the height: a slider 50 pixels high gets one from 15 to
        // 35, with end radius 10.
        Rect track{{pixels.min.x, pixels.min.y + h * 0.3f}, {pixels.max.x, pixels.max.y - h * 0.3f}};
        batch_.roundedRect(track, track.size().y * 0.5f, kTrackColor);
        // A slider that has its own graphic but no fillRect gets no stock fill at all, as this
        // branch is skipped.
        if (!slider.fillRect) {
            Rect fill = track;
            fill.max.x = track.min.x + track.size().x * t;
            batch_.roundedRect(fill, fill.size().y * 0.5f, kFillColor);
        }
    }
    // A part with its own graphic is left to paintObject(), so only bare, active ones are drawn
    // here, at the rectangles the slider's parts have in the scene.
    if (slider.fillRect && !hasGraphic(slider.fillRect) && slider.fillRect->isActiveAndEnabled()) {
        Rect fill = letterbox.toPixels(slider.fillRect->worldRect());
        batch_.roundedRect(fill, fill.size().y * 0.5f, kFillColor);
    }
    if (slider.handleRect && !hasGraphic(slider.handleRect) && slider.handleRect->isActiveAndEnabled()) {
        Rect handle = letterbox.toPixels(slider.handleRect->worldRect());
        batch_.disc(handle.center(), handle.size().y * 0.5f, kHandleColor);
    }
}

void CanvasPainter::paintDropdownArrow(const Dropdown& dropdown, const Rect& pixels) {
    float h = pixels.size().y;
    float size = h * 0.16f;
    Vec2 c{pixels.max.x - h * 0.4f, pixels.center().y};
    // Pixel y runs down, so the tip lies below the base when closed and above it when expanded. A
    // dropdown 50 pixels high puts the arrow's centre 20 pixels in from the right edge, with a
    // half-width of 8.
    float flip = dropdown.expanded ? -1.0f : 1.0f;
    Vec2 points[3] = {{c.x - size, c.y - size * 0.5f * flip},
                      {c.x + size, c.y - size * 0.5f * flip},
                      {c.x, c.y + size * 0.6f * flip}};
    Color color = dropdown.captionText ? dropdown.captionText->color : kArrowColor;
    batch_.convex(points, nullptr, 3, color);
}

void CanvasPainter::paintOptionList(const Dropdown& dropdown, const Letterbox& letterbox) {
    auto* rt = dropdown.gameObject().getComponent<RectTransform>();
    // With no options not even the border is drawn.
    if (!rt || dropdown.options.empty()) {
        return;
    }
    // The same rows the pointer router hit-tests: one dropdown height each, straight below it.
    Rect r = rt->worldRect();
    float h = r.size().y;
    auto n = static_cast<float>(dropdown.options.size());
    // The list hangs below the canvas rectangle's min y: a dropdown from y 100 to 140 with three
    // options covers -20 to 100, and option 0 takes 60 to 100.
    Rect list = letterbox.toPixels(Rect{{r.min.x, r.min.y - h * n}, {r.max.x, r.min.y}});
    // At least one pixel, so the outline survives in a small window. It is a larger rectangle
    // under the rows, which leave only its rim showing.
    float border = std::max(1.0f, letterbox.scale() * 1.5f);
    batch_.rect({list.min - Vec2{border, border}, list.max + Vec2{border, border}}, kListBorder);
    float fontUnits = dropdown.captionText ? dropdown.captionText->fontSize : h * 0.45f;
    float padding = 12 * letterbox.scale();
    for (size_t i = 0; i < dropdown.options.size(); ++i) {
        float fi = static_cast<float>(i);
        Rect row = letterbox.toPixels(Rect{{r.min.x, r.min.y - h * (fi + 1)}, {r.max.x, r.min.y - h * fi}});
        // A value that matches no index leaves every row in the plain colour.
        batch_.rect(row, static_cast<int>(i) == dropdown.value() ? kListSelected : kListColor);
        Rect textBox{{row.min.x + padding, row.min.y}, {row.max.x - padding, row.max.y}};
        text_.draw(
            text_.layout(dropdown.options[i], textBox, fontUnits * letterbox.scale(), false, TextAlign::Left),
            kListText);
    }
}

void CanvasPainter::paintCaret(const InputField& field, const Letterbox& letterbox) {
    if (!caretVisible(unscaledSeconds_)) {
        return;
    }
    const Text* text = field.textComponent;
    auto* rt = (text ? text->gameObject() : field.gameObject()).getComponent<RectTransform>();
    if (!rt) {
        return;
    }
    Rect box = letterbox.toPixels(rt->worldRect());
    float pixelSize = (text ? text->fontSize : box.size().y * 0.5f) * letterbox.scale();
    TextAlign align = text ? text->align : TextAlign::Left;
    // Where the caret stands while there is no text: just inside the aligned edge, or in the
    // middle for other alignments.
    float x = align == TextAlign::Left    ? box.min.x + 2
              : align == TextAlign::Right ? box.max.x - 2
                                          : box.center().x;
    if (text && !text->text.empty()) {
        // Uses the same layout call as paintText() to find where the shown string ends. The caret
        // also takes the size the layout settled on; if the layout has no image, the position and
        // size set above stay.
        TextLayout shown = text_.layout(text->text, box, pixelSize, text->bold, align);
        if (shown.image) {
            x = shown.pixels.max.x + 1;
            pixelSize = static_cast<float>(shown.pixelSize);
        }
    }
    float width = std::max(1.5f, 2 * letterbox.scale());
    float height = std::min(pixelSize * 1.1f, box.size().y);
    Vec2 c{x, box.center().y};
    Color color = text ? text->color : kListText;
    // The caret stays opaque even when the text's colour is see-through.
    color.a = 1;
    batch_.rect({{c.x, c.y - height * 0.5f}, {c.x + width, c.y + height * 0.5f}}, color);
}

} // namespace lf
