#pragma once

#include <vector>

#include "engine/core/Math.hpp"

namespace lf {

// One point of a path: where it is, which way the path runs there (unit tangent), an up vector
// square to it, and how far along the whole path it lies (0 at the start, 1 at the end).
struct SplineSample {
    Vec3 position;
    Vec3 forward = Vec3::forward();
    Vec3 up = Vec3::up();
    double percent = 0;
};

// A smooth path through its control points (centripetal Catmull-Rom, so it never loops or
// overshoots between uneven points), open or closed. Percents measure arc length, so walking a
// fixed number of percents per second is walking at a fixed speed. A plain value: rebuilt whole
// whenever the points change.
class Spline {
public:
    static constexpr int kSamplesPerSegment = 32;

    Spline() = default;
    explicit Spline(std::vector<Vec3> points, bool closed = false);

    // Consecutive duplicates are dropped; a closed path also joins its last point to its first.
    void setPoints(std::vector<Vec3> points, bool closed = false);
    const std::vector<Vec3>& points() const { return points_; }
    bool closed() const { return closed_; }

    // Percent of the path point closest to the position, searched within from..to (0..1).
    double project(Vec3 position, double from = 0.0, double to = 1.0) const;
    // The same over the whole path, searched first near the hint (a percent, such as the last
    // answer for a walker): the answer is the whole search's, only sooner found.
    double projectNear(Vec3 position, double hint) const;
    // The path at a percent (clamped to 0..1). An empty path gives a sample at the origin.
    SplineSample evaluate(double percent) const;
    // World length of the stretch between two percents.
    float length(double from = 0.0, double to = 1.0) const;

private:
    struct TablePoint {
        Vec3 position;
        double distance = 0; // along the path from its start
    };
    // The four control points and knots of one segment, kept so sampling does not redo them.
    struct Segment {
        Vec3 p0, p1, p2, p3;
        float t1 = 0, t2 = 0, t3 = 0;
    };
    // Bounds of a run of consecutive table steps, so a projection can skip runs that cannot hold
    // the closest point.
    struct Chunk {
        Vec3 lo, hi;
        size_t first = 0; // table steps first..last-1
        size_t last = 0;
    };

    int segmentCount() const;
    Vec3 controlPoint(int index) const;
    // Position and derivative inside one segment, u from 0 to 1.
    void segmentAt(int segment, float u, Vec3& position, Vec3& derivative) const;
    // The curve point `along` units past table point i (at most one table step).
    void sampleBetween(size_t i, double along, Vec3& position, Vec3& derivative) const;
    void buildSegments();
    void buildTable();
    void buildChunks();
    // Closest point of table steps first..last-1 within lo..hi; keeps the earliest of equals.
    void scanSteps(size_t first, size_t last, Vec3 position, double lo, double hi, double& best,
                   float& bestSq) const;
    static float lowerBoundSq(const Chunk& chunk, Vec3 position);

    std::vector<Vec3> points_;
    bool closed_ = false;
    std::vector<Segment> segments_;
    std::vector<TablePoint> table_;
    std::vector<Chunk> chunks_;
};

} // namespace lf
