#include "engine/spline/Spline.hpp"

#include <algorithm>
#include <cmath>

namespace lf {

namespace {

// Keeps the knot spacing of touching points from dividing by zero.
constexpr float kMinKnotStep = 1e-4f;
constexpr int kRefineSteps = 16;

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
    buildTable();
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

void Spline::segmentAt(int segment, float u, Vec3& position, Vec3& derivative) const {
    Vec3 p0 = controlPoint(segment - 1);
    Vec3 p1 = controlPoint(segment);
    Vec3 p2 = controlPoint(segment + 1);
    Vec3 p3 = controlPoint(segment + 2);
    float t0 = 0;
    float t1 = t0 + knotStep(p0, p1);
    float t2 = t1 + knotStep(p1, p2);
    float t3 = t2 + knotStep(p2, p3);
    float t = t1 + (t2 - t1) * u;

    Blend a1 = blend({p0, {}}, {p1, {}}, t0, t1, t);
    Blend a2 = blend({p1, {}}, {p2, {}}, t1, t2, t);
    Blend a3 = blend({p2, {}}, {p3, {}}, t2, t3, t);
    Blend b1 = blend(a1, a2, t0, t2, t);
    Blend b2 = blend(a2, a3, t1, t3, t);
    Blend c = blend(b1, b2, t1, t2, t);
    position = c.value;
    derivative = c.slope;
}

void Spline::buildTable() {
    table_.clear();
    int segments = segmentCount();
    if (segments == 0) {
        return;
    }
    table_.reserve(static_cast<size_t>(segments * kSamplesPerSegment + 1));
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

float Spline::length(double from, double to) const {
    if (table_.empty()) {
        return 0;
    }
    double span = std::fabs(std::clamp(to, 0.0, 1.0) - std::clamp(from, 0.0, 1.0));
    return static_cast<float>(span * table_.back().distance);
}

void Spline::sampleBetween(size_t i, double along, Vec3& position, Vec3& derivative) const {
    int segments = segmentCount();
    auto at = [&](double f) {
        double global = (static_cast<double>(i) + f) / kSamplesPerSegment;
        int segment = std::min(static_cast<int>(global), segments - 1);
        segmentAt(segment, static_cast<float>(global - segment), position, derivative);
    };
    // The curve's pace varies inside a table step; bisect on the distance from the step's start,
    // which is how projections measure it too.
    double lo = 0;
    double hi = 1;
    for (int k = 0; k < kRefineSteps; ++k) {
        double mid = (lo + hi) * 0.5;
        at(mid);
        (distance(position, table_[i].position) < along ? lo : hi) = mid;
    }
    at((lo + hi) * 0.5);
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
    double best = lo;
    float bestSq = -1;
    for (size_t i = 0; i + 1 < table_.size(); ++i) {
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
    return best / total;
}

} // namespace lf
