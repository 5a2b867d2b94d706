/*
 * Turns the active scene objects into sorted polygons and labels for one camera. Each Collector
 * tessellates shapes into its own scratch mesh in whatever order they arrive and notes which run
 * of polygons belongs to which shape. Its emit then sorts those runs and copies them into the
 * final mesh, so all adds must come before emit. Ordinary shapes and those over the interface go
 * through separate collectors, which share one view and one label list.
 */
#include "engine/render/SceneDrawList.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/CameraView.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/render/Renderable.hpp"
#include "engine/render/ShapeTessellator.hpp"

namespace lf {

namespace {

// One shape's contiguous run of polygons in the scratch mesh: `polygon` is the index of the first,
// `count` how many follow. Sorting moves whole runs, so the polygons of one shape keep their own
// order.
struct Group {
    int layer;
    float first, second, third; // sort keys within the layer
    size_t polygon, count;
};

bool drawnBefore(const Group& a, const Group& b) {
    return std::tie(a.layer, a.first, a.second, a.third) < std::tie(b.layer, b.first, b.second, b.third);
}

// A mirrored object has a negative scale, and its extents must still be positive for the depth
// test and the half sizes.
Vec3 absolute(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Depths a hair apart count as equal, so that sort bias decides between shapes that touch.
float depthKey(float depth) {
    // Negated because the sort is ascending and far shapes must come first: depth 10 gives -10000,
    // ahead of -5000 for depth 5. Depths 5.0001 and 5.0004 both give -5000 and count as equal.
    return -std::round(depth * 1000.0f);
}

class Collector {
public:
    Collector(const CameraView& view, std::vector<SceneLabel>& labels)
        : view_(view), tessellator_(view, scratch_), labels_(labels) {}

    void add(const Renderable& r) {
        const Transform& t = r.transform();
        Vec3 center = t.transformPoint(r.offset);
        Vec3 extents = scale(r.size, absolute(t.lossyScale()));
        float depth = view_.toView(center).z;
        // The largest full extent serves as a generous radius: a 2 x 2 x 2 box has its corners
        // 1.73 from the centre, within a reach of 2. A shape that straddles the near or far plane
        // is therefore kept.
        float reach = std::max({extents.x, extents.y, extents.z});
        if (depth + reach < view_.nearPlane() || depth - reach > view_.farPlane()) {
            return;
        }
        size_t before = scratch_.polygons().size();
        // Layer 1 sorts by depth, then bias. The count stays 0 until the shape has been
        // tessellated.
        Group group{1, depthKey(depth), static_cast<float>(r.sortBias), 0, before, 0};
        float top = extents.y * 0.5f;
        Quat rotation = t.rotation();
        switch (r.shape) {
        case RenderShape::Box:
            tessellator_.box(center, rotation, extents, r.color);
            break;
        case RenderShape::Sphere:
            top = extents.x * 0.5f;
            tessellator_.sphere(center, top, r.color);
            break;
        case RenderShape::Capsule:
            tessellator_.capsule(center, rotation * Vec3::up(), extents.x * 0.5f, extents.y, r.color);
            break;
        case RenderShape::Billboard:
            tessellator_.billboard(center, {extents.x, extents.y}, r.color, r.sprite);
            break;
        case RenderShape::Sprite:
            top = 0;
            // Layer 0 puts ground sprites below everything else. The area is negated so that
            // larger ones sort first: 10 x 10 gives -100, before -4 for 2 x 2.
            group = {0, static_cast<float>(r.sortBias), center.y, -extents.x * extents.z, before, 0};
            tessellator_.flatRectangle(center, rotation * Vec3::right() * (extents.x * 0.5f),
                                       rotation * Vec3::forward() * (extents.z * 0.5f), r.color, r.sprite);
            break;
        }
        // May be 0 when the tessellator dropped the shape; emit then copies nothing for it.
        group.count = scratch_.polygons().size() - before;
        groups_.push_back(group);
        if (!r.label.empty()) {
            addLabel(center + Vec3::up() * (top + 0.25f), r.label, r.labelColor, std::fabs(t.lossyScale().y));
        }
    }

    void add(const ParticleEffect& effect) {
        for (const Particle& p : effect.particles()) {
            float depth = view_.toView(p.position).z;
            if (depth < view_.nearPlane() || depth > view_.farPlane()) {
                continue;
            }
            size_t before = scratch_.polygons().size();
            float s = effect.sizeOf(p);
            tessellator_.billboard(p.position, {s, s}, effect.colorOf(p));
            // With bias 0, a particle at the same depth key as an unbiased shape lands after it,
            // because build adds the particles last and the sort is stable.
            groups_.push_back({1, depthKey(depth), 0, 0, before, scratch_.polygons().size() - before});
        }
    }

    void emit(SceneMesh& mesh) {
        std::stable_sort(groups_.begin(), groups_.end(), drawnBefore);
        for (const Group& g : groups_) {
            mesh.append(scratch_, g.polygon, g.count);
        }
        // Larger labels go last in the list. Both collectors add to this one list before either
        // emits, so the order covers the labels of both.
        std::stable_sort(labels_.begin(), labels_.end(), [](const SceneLabel& a, const SceneLabel& b) {
            return a.pixelHeight < b.pixelHeight;
        });
    }

private:
    void addLabel(Vec3 anchor, const std::string& text, Color color, float scale) {
        Vec3 v = view_.toView(anchor);
        // Checked before projecting, as an anchor at or behind the near plane has no usable screen
        // position.
        if (v.z <= view_.nearPlane()) {
            return;
        }
        float height = SceneDrawList::labelPixelHeight(view_, v.z);
        if (color.a <= 0 || scale <= 0) {
            return;
        }
        labels_.push_back({view_.toPixels(v), height * scale, text, color});
    }

    const CameraView& view_;
    SceneMesh scratch_;
    // Refers to this object's own scratch_, so a copied Collector would still tessellate into the
    // first one's mesh.
    ShapeTessellator tessellator_;
    std::vector<Group> groups_;
    std::vector<SceneLabel>& labels_;
};

} // namespace

float SceneDrawList::labelPixelHeight(const CameraView& view, float depth) {
    float viewportHeight = view.viewport().y;
    // A label is 0.45 world units tall within limits: in a viewport 1000 pixels high it stays
    // between 12 and 30 pixels. addLabel applies the object's scale afterwards, which can take the
    // result past either limit.
    return std::clamp(0.45f * view.pixelsPerUnit(depth), viewportHeight * 0.012f, viewportHeight * 0.03f);
}

SceneDrawList SceneDrawList::build(Engine& engine, Vec2 viewportPixels) {
    engine.poseForDrawing();
    SceneDrawList list;
    std::vector<Camera*> cameras;
    Camera* camera = Camera::viewing(engine, cameras);
    // An empty viewport is treated like a missing camera: the list keeps its default background
    // and hasCamera() stays false.
    if (!camera || viewportPixels.x <= 0 || viewportPixels.y <= 0) {
        return list;
    }
    list.hasCamera_ = true;
    list.background_ = camera->background;
    // Both collectors hold references to this view and to the list's labels, so these must outlive
    // them.
    CameraView view(*camera, viewportPixels);
    Collector collector(view, list.labels_);
    Collector overInterface(view, list.labels_);
    for (Renderable* r : engine.findComponents<Renderable>()) {
        if (r->isActiveAndEnabled()) {
            (r->overInterface ? overInterface : collector).add(*r);
        }
    }
    for (ParticleEffect* effect : engine.findComponents<ParticleEffect>()) {
        if (effect->isActiveAndEnabled()) {
            collector.add(*effect);
        }
    }
    collector.emit(list.mesh_);
    overInterface.emit(list.overInterfaceMesh_);
    return list;
}

} // namespace lf
