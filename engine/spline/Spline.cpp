#include "engine/spline/Spline.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace lf {

namespace {

// Keeps the knot spacing of touching points from dividing by zero.
constexpr float kMinKnotStep = 1e-4f;
constexpr size_t kStepsPerChunk = 16;
// Chunk bounds are widened by this much (and their distances shrunk a little) so that rounding
// can never make a projection skip the chunk holding its closest point.
constexpr float kChunkPad = 1e-3f;
constexpr float kChunkShrink = 1 - 1e-5f;
// A bound no step lies beyond.
constexpr float kAnywhere = std::numeric_limits<float>::infinity();
// The projection grid's cells hold a few steps each; a path spread far and wide gets coarser
// cells rather than more of them.
constexpr float kGridStepsPerCell = 3;
constexpr float kMaxGridSide = 256;
constexpr float kMinGridCell = 1e-3f;
constexpr int kMaxGridCellsPerProjection = 16;
constexpr size_t kMaxGridCandidates = 96;
constexpr float kReachGrowth = 1 + 1e-3f;
constexpr float kReachPad = 1e-4f;

float knotStep(Vec3 a, Vec3 b) {
    return std::max(std::sqrt(distance(a, b)), kMinKnotStep);
}

// x, y, z and an unused zero, worked on side by side: each lane is the same single-precision
// arithmetic as a Vec3's, so the numbers do not change.
using Lanes = float __attribute__((vector_size(16)));

Lanes lanes(Vec3 v) {
    return Lanes{v.x, v.y, v.z, 0};
}

Vec3 vec3(Lanes l) {
    return {l[0], l[1], l[2]};
}

// One blend of the Barry-Goldman pyramid, carrying its derivative along.
struct Blend {
    Lanes value;
    Lanes slope;
};

// span is tb - ta, worked out once per segment. Inlined: six of these make a sample.
[[gnu::always_inline]] inline Blend blend(const Blend& a, const Blend& b, float ta, float tb, float span,
                                          float t) {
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
    buildGrid();
    buildBuckets();
}

void Spline::buildBuckets() {
    buckets_.clear();
    bucketScale_ = 0;
    double total = table_.empty() ? 0 : table_.back().distance;
    if (!(total > 0) || !std::isfinite(total)) {
        return;
    }
    size_t count = table_.size();
    bucketScale_ = static_cast<double>(count) / total;
    for (size_t b = 0; b < count; ++b) {
        double start = static_cast<double>(b) / bucketScale_;
        auto after = std::upper_bound(table_.begin(), table_.end(), start,
                                      [](double d, const TablePoint& p) { return d < p.distance; });
        buckets_.push_back(static_cast<uint32_t>(after - table_.begin()));
    }
}

size_t Spline::firstAfter(double along) const {
    size_t g = 0;
    if (double b = along * bucketScale_; !buckets_.empty() && b >= 0) {
        g = b < static_cast<double>(buckets_.size()) ? buckets_[static_cast<size_t>(b)] : table_.size();
    }
    // Whatever the guess, these walks end where the binary search would.
    while (g > 0 && along < table_[g - 1].distance) {
        --g;
    }
    while (g < table_.size() && !(along < table_[g].distance)) {
        ++g;
    }
    return g;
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
        g.a1 = g.t1 - 0;
        g.a2 = g.t2 - g.t1;
        g.a3 = g.t3 - g.t2;
        g.b1 = g.t2 - 0;
        g.b2 = g.t3 - g.t1;
        g.c = g.t2 - g.t1;
        segments_.push_back(g);
    }
}

void Spline::segmentAt(int segment, float u, Vec3& position, Vec3& derivative) const {
    const Segment& g = segments_[static_cast<size_t>(segment)];
    float t = g.t1 + (g.t2 - g.t1) * u;

    Lanes none{};
    Lanes p0 = lanes(g.p0), p1 = lanes(g.p1), p2 = lanes(g.p2), p3 = lanes(g.p3);
    Blend a1 = blend({p0, none}, {p1, none}, 0, g.t1, g.a1, t);
    Blend a2 = blend({p1, none}, {p2, none}, g.t1, g.t2, g.a2, t);
    Blend a3 = blend({p2, none}, {p3, none}, g.t2, g.t3, g.a3, t);
    Blend b1 = blend(a1, a2, 0, g.t2, g.b1, t);
    Blend b2 = blend(a2, a3, g.t1, g.t3, g.b2, t);
    Blend c = blend(b1, b2, g.t1, g.t2, g.c, t);
    position = vec3(c.value);
    derivative = vec3(c.slope);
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
    steps_.clear();
    size_t steps = table_.empty() ? 0 : table_.size() - 1;
    Vec3 pad = Vec3::one() * kChunkPad;
    for (size_t i = 0; i < steps; ++i) {
        const TablePoint& a = table_[i];
        const TablePoint& b = table_[i + 1];
        Step step{a.position,
                  b.position - a.position,
                  0,
                  lowest(a.position, b.position) - pad,
                  highest(a.position, b.position) + pad,
                  a.distance,
                  b.distance,
                  b.distance - a.distance};
        step.chordSq = step.chord.lengthSquared();
        steps_.push_back(step);
    }
    for (size_t first = 0; first < steps; first += kStepsPerChunk) {
        Chunk chunk{table_[first].position, table_[first].position, first,
                    std::min(first + kStepsPerChunk, steps)};
        for (size_t i = first + 1; i <= chunk.last; ++i) {
            chunk.lo = lowest(chunk.lo, table_[i].position);
            chunk.hi = highest(chunk.hi, table_[i].position);
        }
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

SplineSample Spline::evaluate(double percent, bool withUp) const {
    SplineSample sample;
    sample.percent = std::isnan(percent) ? 0.0 : std::clamp(percent, 0.0, 1.0);
    if (table_.size() < 2) {
        sample.position = points_.empty() ? Vec3{} : points_.front();
        return sample;
    }
    double total = table_.back().distance;
    double along = sample.percent * total;
    auto after = static_cast<std::ptrdiff_t>(firstAfter(along));
    size_t i = static_cast<size_t>(
        std::clamp<std::ptrdiff_t>(after - 1, 0, static_cast<std::ptrdiff_t>(table_.size()) - 2));
    Vec3 derivative;
    sampleBetween(i, along - table_[i].distance, sample.position, derivative);
    Vec3 forward = derivative.normalized();
    if (forward == Vec3{}) {
        forward = (table_[i + 1].position - table_[i].position).normalized();
    }
    sample.forward = forward == Vec3{} ? Vec3::forward() : forward;
    if (withUp) {
        sample.up = orthonormalUp(sample.forward);
    }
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
    scanSteps(seed->first, seed->last, position, lo, hi, seedBest, seedSq, kAnywhere);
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
        scanSteps(chunk.first, chunk.last, position, lo, hi, best, bestSq, seeded ? seedSq : kAnywhere);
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
    auto after = static_cast<std::ptrdiff_t>(firstAfter(along));
    size_t steps = table_.size() - 1;
    size_t at = std::min(static_cast<size_t>(std::max<std::ptrdiff_t>(after - 1, 0)), steps - 1);
    double seedBest = 0;
    float seedSq = -1;
    Seeds seeds;
    seeds.first = at > 0 ? at - 1 : 0;
    seeds.count = std::min(at + 2, steps) - seeds.first;
    for (size_t k = 0; k < seeds.count; ++k) {
        seeds.measured[k] = measureStep(seeds.first + k, position, 0, total, seeds.sq[k], seeds.along[k]);
        if (seeds.measured[k]) {
            keepCloser(seeds.sq[k], seeds.along[k], seedBest, seedSq);
        }
    }
    if (double best = 0; projectOnGrid(position, seedSq, seeds, best)) {
        return best / total;
    }
    double best = 0;
    float bestSq = -1;
    for (const Chunk& chunk : chunks_) {
        if (lowerBoundSq(chunk, position) * kChunkShrink > seedSq) {
            continue;
        }
        scanSteps(chunk.first, chunk.last, position, 0, total, best, bestSq, seedSq);
    }
    return best / total;
}

void Spline::buildGrid() {
    grid_ = {};
    if (steps_.empty() || table_.back().distance <= 0) {
        return;
    }
    Vec3 lo = steps_.front().lo, hi = steps_.front().hi;
    for (const Step& step : steps_) {
        lo = lowest(lo, step.lo);
        hi = highest(hi, step.hi);
    }
    float meanStep = static_cast<float>(table_.back().distance / static_cast<double>(steps_.size()));
    float cell = std::max({kGridStepsPerCell * meanStep, (hi.x - lo.x) / kMaxGridSide,
                           (hi.z - lo.z) / kMaxGridSide, kMinGridCell});
    if (!std::isfinite(cell) || !std::isfinite(lo.x) || !std::isfinite(lo.z) || !std::isfinite(hi.x) ||
        !std::isfinite(hi.z)) {
        return;
    }
    grid_.x0 = lo.x;
    grid_.z0 = lo.z;
    grid_.inverse = 1 / cell;
    grid_.columns = static_cast<int>(kMaxGridSide) + 1;
    grid_.rows = grid_.columns;
    grid_.columns = grid_.column(hi.x) + 1;
    grid_.rows = grid_.row(hi.z) + 1;
    size_t cells = static_cast<size_t>(grid_.columns) * static_cast<size_t>(grid_.rows);
    std::vector<std::vector<uint32_t>> lists(cells);
    for (uint32_t i = 0; i < steps_.size(); ++i) {
        const Step& step = steps_[i];
        for (int x = grid_.column(step.lo.x); x <= grid_.column(step.hi.x); ++x) {
            for (int z = grid_.row(step.lo.z); z <= grid_.row(step.hi.z); ++z) {
                lists[static_cast<size_t>(z) * static_cast<size_t>(grid_.columns) + static_cast<size_t>(x)]
                    .push_back(i);
            }
        }
    }
    grid_.start.reserve(cells + 1);
    for (const std::vector<uint32_t>& list : lists) {
        grid_.start.push_back(static_cast<uint32_t>(grid_.steps.size()));
        grid_.steps.insert(grid_.steps.end(), list.begin(), list.end());
    }
    grid_.start.push_back(static_cast<uint32_t>(grid_.steps.size()));
}

// A mapping that never decreases: a step whose bounds reach a stretch of x shares a column with it.
int Spline::StepGrid::column(float x) const {
    float t = std::floor((x - x0) * inverse);
    return t < 0 ? 0 : t >= static_cast<float>(columns) ? columns - 1 : static_cast<int>(t);
}

int Spline::StepGrid::row(float z) const {
    float t = std::floor((z - z0) * inverse);
    return t < 0 ? 0 : t >= static_cast<float>(rows) ? rows - 1 : static_cast<int>(t);
}

bool Spline::projectOnGrid(Vec3 position, float seedSq, const Seeds& seeds, double& best) const {
    if (grid_.start.empty() || !(seedSq >= 0) || !std::isfinite(position.x) || !std::isfinite(position.y) ||
        !std::isfinite(position.z)) {
        return false;
    }
    // A step outside the square around the position reaching this far lies farther than the seed
    // for the chunk scan's test too, rounding and its shrink included.
    float reach =
        std::sqrt(seedSq) * kReachGrowth + kReachPad * (1 + std::fabs(position.x) + std::fabs(position.z));
    int x0 = grid_.column(position.x - reach), x1 = grid_.column(position.x + reach);
    int z0 = grid_.row(position.z - reach), z1 = grid_.row(position.z + reach);
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMaxGridCellsPerProjection) {
        return false;
    }
    std::array<uint32_t, kMaxGridCandidates> near;
    size_t count = 0;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            size_t c = static_cast<size_t>(z) * static_cast<size_t>(grid_.columns) + static_cast<size_t>(x);
            for (uint32_t k = grid_.start[c]; k < grid_.start[c + 1]; ++k) {
                if (count == near.size()) {
                    return false;
                }
                near[count++] = grid_.steps[k];
            }
        }
    }
    // In path order, each once, as the chunk scan meets them.
    std::sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(count));
    double total = table_.back().distance;
    float bestSq = -1;
    best = 0;
    for (size_t k = 0; k < count; ++k) {
        size_t i = near[k];
        if (k > 0 && i == near[k - 1]) {
            continue;
        }
        if (size_t seed = i - seeds.first; i >= seeds.first && seed < seeds.count) {
            // Measured for the seed already: the same test, then the same numbers.
            if (seeds.measured[seed] &&
                !(lowerBoundSq(steps_[i].lo, steps_[i].hi, position) * kChunkShrink > seedSq)) {
                keepCloser(seeds.sq[seed], seeds.along[seed], best, bestSq);
            }
            continue;
        }
        scanStep(i, position, 0, total, best, bestSq, seedSq);
    }
    return true;
}

void Spline::scanSteps(size_t first, size_t last, Vec3 position, double lo, double hi, double& best,
                       float& bestSq, float within) const {
    for (size_t i = first; i < last; ++i) {
        scanStep(i, position, lo, hi, best, bestSq, within);
    }
}

inline void Spline::scanStep(size_t i, Vec3 position, double lo, double hi, double& best, float& bestSq,
                             float within) const {
    const Step& s = steps_[i];
    if (s.end < lo || s.distance > hi || s.span <= 0) {
        return;
    }
    // The same test as a chunk's: a step is passed over only where its chunk could be.
    if (lowerBoundSq(s.lo, s.hi, position) * kChunkShrink > within) {
        return;
    }
    float sq = 0;
    double along = 0;
    measureStep(i, position, lo, hi, sq, along);
    keepCloser(sq, along, best, bestSq);
}

inline bool Spline::measureStep(size_t i, Vec3 position, double lo, double hi, float& sq,
                                double& along) const {
    const Step& s = steps_[i];
    if (s.end < lo || s.distance > hi || s.span <= 0) {
        return false;
    }
    float t = clamp01(dot(position - s.from, s.chord) / s.chordSq);
    along = std::clamp(s.distance + t * s.span, lo, hi);
    Vec3 onPath = s.from + s.chord * static_cast<float>((along - s.distance) / s.span);
    sq = (position - onPath).lengthSquared();
    return true;
}

} // namespace lf
