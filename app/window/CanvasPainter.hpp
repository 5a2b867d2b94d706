#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/ui/RectTransform.hpp"

namespace lf {

class Engine;
class GameObject;
class Graphic;
class Image;
class RawImage;
class Text;
class Slider;
class Dropdown;
class InputField;
class Letterbox;
class GeometryBatch;
class TextPainter;
class PatternTextures;

// Draws the interface canvases back to front as uiDrawOrder lists them: images (rounded, filled
// from the left, tinted by their button), raw images through their uvRect, text fitted to its
// rectangle, default looks for sliders without graphics, dropdown arrows. Open dropdown lists and
// the blinking caret of a focused input go over everything, as they take the pointer first.
class CanvasPainter {
public:
    CanvasPainter(GeometryBatch& batch, TextPainter& text, PatternTextures& patterns)
        : batch_(batch), text_(text), patterns_(patterns) {}

    // The renderer's clip must hold the content area; it is restored after partial fills.
    void paint(Engine& engine, const Letterbox& letterbox);

    // Caret shown during the first half of every second of unscaled time.
    static bool caretVisible(double unscaledSeconds);

private:
    void paintObject(GameObject& object, const Letterbox& letterbox);
    void paintGraphic(Graphic& graphic, Rect pixels, const RectTransform& rt, const Letterbox& letterbox);
    void paintImage(const Image& image, const Rect& pixels, float unitScale, Color color);
    void paintRawImage(const RawImage& image, const Rect& pixels, Color color);
    void paintText(const Text& text, const Rect& pixels, float pixelScale, Color color);
    void paintSliderDefaults(const Slider& slider, const Rect& pixels, const Letterbox& letterbox);
    void paintDropdownArrow(const Dropdown& dropdown, const Rect& pixels);
    void paintOptionList(const Dropdown& dropdown, const Letterbox& letterbox);
    void paintCaret(const InputField& field, const Letterbox& letterbox);
    Color tinted(const Graphic& graphic) const;

    GeometryBatch& batch_;
    TextPainter& text_;
    PatternTextures& patterns_;
    Rect clip_;
    std::unordered_map<const Graphic*, Color> tints_;
    std::vector<const Dropdown*> openLists_;
    std::vector<const InputField*> carets_;
    double unscaledSeconds_ = 0;
};

} // namespace lf
