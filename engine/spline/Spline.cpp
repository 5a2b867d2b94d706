#include "engine/spline/Spline.hpp"

#include <algorithm>
#include <cmath>

namespace lf {

namespace {

// Keeps the knot spacing of touching points from dividing by zero.
constexpr float kMinKnotStep = 1e-4f;
constexpr size_t kStepsPerChunk = 16;
// Chunk bounds are widened by this much (and their distances shrunk a little) so that rounding
// can never make a projection skip the chunk holding its closest point.
constexpr float kChunkPad = 1e-3f;
constexpr float kChunkShrink = 1 - 1e-5f;

float knotStep(Vec3 a, Vec3 b) {
    return std::max(std::sqrt(distance(a, b)), kMinKnotStep);
}

// One blend of the Barry-Goldman pyramid, carrying its derivative along.
struct Blend {
    Vec3 value;
    Vec3 slope;
};

Blend blend(const Blend& a, const Blend& b, float ta, float tb, float t) {
    float span = tb - ta;
    float wa = (tb - t) / span;
    float wb = (t - ta) / span;
    return {a.value * wa + b.value * wb, (b.value - a.value) / span + a.slope * wa + b.slope * wb};
}

Vec3 lowest(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vec3 highest(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Vec3 orthonormalUp(Vec3 forward) {
    Vec3 right = cross(Vec3::up(), forward);
    if (right.lengthSquared() < 1e-10f) {
        // Straight up or down: any square direction will do.
        return cross(forward, Vec3::right()).normalized();
    }
    return cross(forward, right.normalized()).normalized();
}

} // namespace

Spline::Spline(std::vector<Vec3> points, bool closed) {
    setPoints(std::move(points), closed);
}

void Spline::setPoints(std::vector<Vec3> points, bool closed) {
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (closed && points.size() > 1 && points.front() == points.back()) {
        points.pop_back();
    }
    points_ = std::move(points);
    closed_ = closed;
    buildSegments();
    buildTable();
    buildChunks();
}

int Spline::segmentCount() const {
    int n = static_cast<int>(points_.size());
    if (n < 2) {
        return 0;
    }
    return closed_ && n > 2 ? n : n - 1;
}

Vec3 Spline::controlPoint(int index) const {
    int n = static_cast<int>(points_.size());
    if (closed_ && n > 2) {
        return points_[static_cast<size_t>(((index % n) + n) % n)];
    }
    // Open ends mirror their neighbour, so the path leaves the end point heading straight on.
    if (index < 0) {
        return points_[0] * 2.0f - points_[1];
    }
    if (index >= n) {
        return points_[n - 1] * 2.0f - points_[n - 2];
    }
    return points_[static_cast<size_t>(index)];
}

void Spline::buildSegments() {
    segments_.clear();
    int segments = segmentCount();
    segments_.reserve(static_cast<size_t>(segments));
    for (int s = 0; s < segments; ++s) {
        Segment g{controlPoint(s - 1), controlPoint(s), controlPoint(s + 1), controlPoint(s + 2)};
        g.t1 = knotStep(g.p0, g.p1);
        g.t2 = g.t1 + knotStep(g.p1, g.p2);
        g.t3 = g.t2 + knotStep(g.p2, g.p3);
        segments_.push_back(g);
    }
}

void Spline::segmentAt(int segment, float u, Vec3& position, Vec3& derivative) const {
    const Segment& g = segments_[static_cast<size_t>(segment)];
    float t = g.t1 + (g.t2 - g.t1) * u;

    Blend a1 = blend({g.p0, {}}, {g.p1, {}}, 0, g.t1, t);
    Blend a2 = blend({g.p1, {}}, {g.p2, {}}, g.t1, g.t2, t);
    Blend a3 = blend({g.p2, {}}, {g.p3, {}}, g.t2, g.t3, t);
    Blend b1 = blend(a1, a2, 0, g.t2, t);
    Blend b2 = blend(a2, a3, g.t1, g.t3, t);
    Blend c = blend(b1, b2, g.t1, g.t2, t);
    position = c.value;
    derivative = c.slope;
}

void Spline::buildTable() {
    table_.clear();
    int segments = segmentCount();
    if (segments == 0) {
        return;
    }
    table_.reserve(static_cast<size_t>(segments) * kSamplesPerSegment + 1);
    Vec3 position, derivative;
    for (int s = 0; s < segments; ++s) {
        for (int j = 0; j < kSamplesPerSegment; ++j) {
            segmentAt(s, static_cast<float>(j) / kSamplesPerSegment, position, derivative);
            double along =
                table_.empty() ? 0.0 : table_.back().distance + distance(table_.back().position, position);
            table_.push_back({position, along});
        }
    }
    segmentAt(segments - 1, 1.0f, position, derivative);
    table_.push_back({position, table_.back().distance + distance(table_.back().position, position)});
}

void Spline::buildChunks() {
    chunks_.clear();
    size_t steps = table_.empty() ? 0 : table_.size() - 1;
    for (size_t first = 0; first < steps; first += kStepsPerChunk) {
        Chunk chunk{table_[first].position, table_[first].position, first,
                    std::min(first + kStepsPerChunk, steps)};
        for (size_t i = first + 1; i <= chunk.last; ++i) {
            chunk.lo = lowest(chunk.lo, table_[i].position);
            chunk.hi = highest(chunk.hi, table_[i].position);
        }
        Vec3 pad = Vec3::one() * kChunkPad;
        chunk.lo -= pad;
        chunk.hi += pad;
        chunks_.push_back(chunk);
    }
}

float Spline::length(double from, double to) const {
    if (table_.empty()) {
        return 0;
    }
    double span = std::fabs(std::clamp(to, 0.0, 1.0) - std::clamp(from, 0.0, 1.0));
    return static_cast<float>(span * table_.back().distance);
}

void Spline::sampleBetween(size_t i, double along, Vec3& position, Vec3& derivative) const {
    int segments = segmentCount();
    float knotSpan = 0; // knot units per unit of the segment parameter
    auto at = [&](double f) {
        double global = (static_cast<double>(i) + f) / kSamplesPerSegment;
        int segment = std::min(static_cast<int>(global), segments - 1);
        segmentAt(segment, static_cast<float>(global - segment), position, derivative);
        const Segment& g = segments_[static_cast<size_t>(segment)];
        knotSpan = g.t2 - g.t1;
    };
    // The distance into the step maps almost evenly to the curve parameter; one Newton step on
    // the distance from the step's start (how projections measure it too) mends the unevenness.
    double span = table_[i + 1].distance - table_[i].distance;
    if (span <= 0) {
        at(0);
        return;
    }
    double f = std::clamp(along / span, 0.0, 1.0);
    at(f);
    double pace = derivative.length() * knotSpan / kSamplesPerSegment;
    if (pace > 0) {
        f = std::clamp(f + (along - distance(position, table_[i].position)) / pace, 0.0, 1.0);
        at(f);
    }
}

SplineSample Spline::evaluate(double percent) const {
    SplineSample sample;
    sample.percent = std::isnan(percent) ? 0.0 : std::clamp(percent, 0.0, 1.0);
    if (table_.size() < 2) {
        sample.position = points_.empty() ? Vec3{} : points_.front();
        return sample;
    }
    double total = table_.back().distance;
    double along = sample.percent * total;
    auto after = std::upper_bound(table_.begin(), table_.end(), along,
                                  [](double d, const TablePoint& p) { return d < p.distance; });
    size_t i = static_cast<size_t>(std::clamp<std::ptrdiff_t>(
        after - table_.begin() - 1, 0, static_cast<std::ptrdiff_t>(table_.size()) - 2));
    Vec3 derivative;
    sampleBetween(i, along - table_[i].distance, sample.position, derivative);
    Vec3 forward = derivative.normalized();
    if (forward == Vec3{}) {
        forward = (table_[i + 1].position - table_[i].position).normalized();
    }
    sample.forward = forward == Vec3{} ? Vec3::forward() : forward;
    sample.up = orthonormalUp(sample.forward);
    return sample;
}

double Spline::project(Vec3 position, double from, double to) const {
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    if (from > to) {
        std::swap(from, to);
    }
    if (table_.size() < 2 || table_.back().distance <= 0) {
        return from;
    }
    double total = table_.back().distance;
    double lo = from * total;
    double hi = to * total;
    // The most promising chunk gives a first bound; then every chunk that could beat it is scanned
    // in path order, so the answer (earliest of equally close points) is a full scan's.
    const Chunk* seed = &chunks_.front();
    float seedBound = lowerBoundSq(*seed, position);
    for (const Chunk& chunk : chunks_) {
        if (float bound = lowerBoundSq(chunk, position); bound < seedBound) {
            seed = &chunk;
            seedBound = bound;
        }
    }
    double seedBest = lo;
    float seedSq = -1;
    scanSteps(seed->first, seed->last, position, lo, hi, seedBest, seedSq);
    bool seeded = !(seedSq < 0); // NaN counts: a full scan would have kept it too
    double best = lo;
    float bestSq = -1;
    for (const Chunk& chunk : chunks_) {
        if (&chunk == seed) {
            // Its scan, taken in its turn, exactly as scanning it again would.
            if (seeded && (bestSq < 0 || seedSq < bestSq)) {
                best = seedBest;
                bestSq = seedSq;
            }
            continue;
        }
        if (seeded && lowerBoundSq(chunk, position) * kChunkShrink > seedSq) {
            continue;
        }
        scanSteps(chunk.first, chunk.last, position, lo, hi, best, bestSq);
    }
    return best / total;
}

double Spline::projectNear(Vec3 position, double hint) const {
    if (table_.size() < 2 || table_.back().distance <= 0 || !std::isfinite(hint)) {
        return project(position, 0.0, 1.0);
    }
    double total = table_.back().distance;
    // The steps around the hint give a bound close to the answer; then every chunk that could hold
    // a point as close is scanned in path order, which keeps the earliest of equally close points,
    // as a scan of the whole path does.
    double along = std::clamp(hint, 0.0, 1.0) * total;
    auto after = std::upper_bound(table_.begin(), table_.end(), along,
                                  [](double d, const TablePoint& p) { return d < p.distance; });
    size_t steps = table_.size() - 1;
    size_t at =
        std::min(static_cast<size_t>(std::max<std::ptrdiff_t>(after - table_.begin() - 1, 0)), steps - 1);
    double seedBest = 0;
    float seedSq = -1;
    scanSteps(at > 0 ? at - 1 : 0, std::min(at + 2, steps), position, 0, total, seedBest, seedSq);
    double best = 0;
    float bestSq = -1;
    for (const Chunk& chunk : chunks_) {
        if (lowerBoundSq(chunk, position) * kChunkShrink > seedSq) {
            continue;
        }
        scanSteps(chunk.first, chunk.last, position, 0, total, best, bestSq);
    }
    return best / total;
}

float Spline::lowerBoundSq(const Chunk& chunk, Vec3 position) {
    Vec3 outside = highest(chunk.lo - position, Vec3{}) + highest(position - chunk.hi, Vec3{});
    return outside.lengthSquared();
}

void Spline::scanSteps(size_t first, size_t last, Vec3 position, double lo, double hi, double& best,
                       float& bestSq) const {
    for (size_t i = first; i < last; ++i) {
        const TablePoint& a = table_[i];
        const TablePoint& b = table_[i + 1];
        double span = b.distance - a.distance;
        if (b.distance < lo || a.distance > hi || span <= 0) {
            continue;
        }
        Vec3 chord = b.position - a.position;
        float t = clamp01(dot(position - a.position, chord) / chord.lengthSquared());
        double along = std::clamp(a.distance + t * span, lo, hi);
        Vec3 onPath = lerpUnclamped(a.position, b.position, static_cast<float>((along - a.distance) / span));
        float sq = (position - onPath).lengthSquared();
        if (bestSq < 0 || sq < bestSq) {
            bestSq = sq;
            best = along;
        }
    }
}

} // namespace lf
