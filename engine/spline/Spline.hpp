#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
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
    // The path at a percent (clamped to 0..1). An empty path gives a sample at the origin. A walker
    // that never looks at the up vector can spare its working out (it stays the default then).
    SplineSample evaluate(double percent, bool withUp = true) const;
    // World length of the stretch between two percents.
    float length(double from = 0.0, double to = 1.0) const;

private:
    struct TablePoint {
        Vec3 position;
        double distance = 0; // along the path from its start
    };
    // The four control points and knots of one segment, and the spans of the knot pyramid's
    // blends, kept so sampling does not redo them.
    struct Segment {
        Vec3 p0, p1, p2, p3;
        float t1 = 0, t2 = 0, t3 = 0;
        float a1 = 0, a2 = 0, a3 = 0, b1 = 0, b2 = 0, c = 0;
    };
    // One step of the table (points i and i+1) with what a projection on it needs, worked out once.
    struct Step {
        Vec3 from;
        Vec3 chord; // to the next point
        float chordSq = 0;
        Vec3 lo, hi;         // bounds, widened like a chunk's
        double distance = 0; // of its first point
        double end = 0;      // of its last point
        double span = 0;
    };
    // Bounds of a run of consecutive table steps, so a projection can skip runs that cannot hold
    // the closest point.
    struct Chunk {
        Vec3 lo, hi;
        size_t first = 0; // table steps first..last-1
        size_t last = 0;
    };

    // Which steps' bounds reach into each cell of a grid over the ground plane (x/z), so that a
    // projection close to the path looks only at the steps around it.
    struct StepGrid {
        float x0 = 0, z0 = 0, inverse = 1;
        int columns = 0, rows = 0;
        std::vector<uint32_t> start; // the steps of cell c are steps[start[c]..start[c + 1])
        std::vector<uint32_t> steps;
        int column(float x) const;
        int row(float z) const;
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
    void buildGrid();
    void buildBuckets();
    // The first table point lying past `along` (table_.size() if none): what a binary search of
    // the table finds, from a guess kept per stretch of the path.
    size_t firstAfter(double along) const;
    // What the chunk scan of projectNear finds, from the grid; false where the neighbourhood of
    // the position is too wide for the grid to help.
    // The steps around a projection's hint, measured once for the seed and again wanted when the
    // grid's candidates are scanned.
    struct Seeds {
        static constexpr size_t kMax = 3;
        size_t first = 0;
        size_t count = 0;
        std::array<bool, kMax> measured{};
        std::array<float, kMax> sq{};
        std::array<double, kMax> along{};
    };
    bool projectOnGrid(Vec3 position, float seedSq, const Seeds& seeds, double& best) const;
    // Closest point of table steps first..last-1 within lo..hi; keeps the earliest of equals.
    // Steps whose bounds lie farther than a distance squared of `within` hold no point as close
    // and are passed over.
    void scanSteps(size_t first, size_t last, Vec3 position, double lo, double hi, double& best,
                   float& bestSq, float within) const;
    // Inlined where it is called (Spline.cpp alone), like lowerBoundSq: a call would pass the
    // vectors through memory, which stalls the hot loops.
    [[gnu::always_inline]] inline void scanStep(size_t i, Vec3 position, double lo, double hi, double& best,
                                                float& bestSq, float within) const;
    // The closest point of step i (its distance squared and where it lies), for a step that holds
    // some of lo..hi and has a length; false for any other.
    [[gnu::always_inline]] inline bool measureStep(size_t i, Vec3 position, double lo, double hi, float& sq,
                                                   double& along) const;
    static void keepCloser(float sq, double along, double& best, float& bestSq) {
        if (bestSq < 0 || sq < bestSq) {
            bestSq = sq;
            best = along;
        }
    }
    static float lowerBoundSq(Vec3 lo, Vec3 hi, Vec3 position) {
        Vec3 below = lo - position;
        Vec3 above = position - hi;
        Vec3 outside{std::max(below.x, 0.0f) + std::max(above.x, 0.0f),
                     std::max(below.y, 0.0f) + std::max(above.y, 0.0f),
                     std::max(below.z, 0.0f) + std::max(above.z, 0.0f)};
        return outside.lengthSquared();
    }
    static float lowerBoundSq(const Chunk& chunk, Vec3 position) {
        return lowerBoundSq(chunk.lo, chunk.hi, position);
    }

    std::vector<Vec3> points_;
    bool closed_ = false;
    std::vector<Segment> segments_;
    std::vector<TablePoint> table_;
    std::vector<Step> steps_;
    std::vector<Chunk> chunks_;
    StepGrid grid_;
    std::vector<uint32_t> buckets_; // a guess at firstAfter for each equal stretch of the path
    double bucketScale_ = 0;        // buckets per unit of distance
};

} // namespace lf
