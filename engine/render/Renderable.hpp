#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace lf {

enum class RenderShape {
    Box,       // size = full extents, oriented by the transform
    Sphere,    // size.x = diameter
    Capsule,   // size.x = diameter, size.y = height, standing on y
    Billboard, // a flat rectangle facing the camera, size.x by size.y
    Sprite,    // a flat rectangle lying on the ground plane (x by z), e.g. the lane or a decal
};

// Describes how a scene object looks in the 3-D view; the renderer draws it. Sizes are scaled by
// the object's world scale.
class Renderable : public Component {
public:
    RenderShape shape = RenderShape::Box;
    Color color = Color::white();
    Vec3 size = Vec3::one();
    Vec3 offset;        // local offset of the shape from the object's origin
    std::string sprite; // optional named picture (billboards and sprites)
    std::string label;  // optional text drawn above the shape
    // The label's colour; its height follows the object's scale.
    Color labelColor = Color::white();
    int sortBias = 0; // drawn later (on top) among shapes at the same depth when higher
    // Drawn after the interface instead of under it: rewards that fly over the screens.
    bool overInterface = false;
};

} // namespace lf
