#pragma once

#include <string>

#include "app/window/TextCache.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/RectTransform.hpp"

namespace lf {

class GeometryBatch;

struct TextLayout {
    const TextImage* image = nullptr;
    Rect pixels;       // where the text is drawn, min top left
    int pixelSize = 0; // after shrinking to fit
};

// Places strings in pixel boxes: centred vertically, aligned horizontally, the size shrunk until
// the text fits the box. Draws them tinted with a colour.
class TextPainter {
public:
    // Draws through the batch, which keeps the order with the shapes around the text.
    TextPainter(GeometryBatch& batch, TextCache& cache) : batch_(batch), cache_(cache) {}

    // Nothing to draw gives no image. The image stays valid until the cache is used again.
    TextLayout layout(const std::string& text, const Rect& box, float pixelSize, bool bold, TextAlign align);
    void draw(const TextLayout& layout, Color color);

private:
    GeometryBatch& batch_;
    TextCache& cache_;
};

} // namespace lf
