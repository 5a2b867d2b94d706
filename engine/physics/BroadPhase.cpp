#include "engine/physics/BroadPhase.hpp"

#include <algorithm>
#include <cmath>

namespace lf {

namespace {

// A shape covering more cells than this is cheaper to test against every other shape.
constexpr int64_t kMaxCellsPerItem = 64;
constexpr float kMinCellSize = 1e-3f;
// A probe's cells are widened by this fraction of its distance from the origin, so that rounding
// in the bounds can never hide a shape that the exact test would find touching.
constexpr float kProbeSlack = 1e-5f;
// Keeps cell coordinates far from int overflow; shapes out there merely share cells.
constexpr double kCellLimit = 1 << 29;

int cellCoordinate(float v, float cellSize) {
    return static_cast<int>(
        std::clamp(std::floor(static_cast<double>(v) / cellSize), -kCellLimit, kCellLimit));
}

bool mayPair(const BroadPhase::Item& a, const BroadPhase::Item& b) {
    return (a.isTrigger || b.isTrigger) && (a.group != b.group || !a.group);
}

} // namespace

void BroadPhase::findPairs(const std::vector<Item>& items, std::vector<Pair>& out) {
    out.clear();
    build(items);
    pairWithinBuckets(items, out);
    pairOversize(items, out);
}

void BroadPhase::build(const std::vector<Item>& items) {
    chooseCellSize(items);
    fillBuckets(assignCells(items));
}

void BroadPhase::query(const WorldShape& probe, const std::vector<Item>& items,
                       std::vector<uint32_t>& out) const {
    out.clear();
    if (!probe.isFinite()) {
        return;
    }
    CellRange p = cellsOf(probe, kProbeSlack);
    int64_t cells = (int64_t{p.x1} - p.x0 + 1) * (int64_t{p.z1} - p.z0 + 1);
    if (cells > kMaxCellsPerItem) {
        queryEverything(probe, items, out);
        return;
    }
    for (int x = p.x0; x <= p.x1; ++x) {
        for (int z = p.z0; z <= p.z1; ++z) {
            size_t b = bucketOf(x, z);
            for (uint32_t i = bucketStart_[b]; i < bucketStart_[b + 1]; ++i) {
                const Entry& e = entries_[i];
                const CellRange& r = ranges_[e.item];
                // An item spread over several probed cells is taken from the lowest shared one.
                if (e.x != x || e.z != z || x != std::max(p.x0, r.x0) || z != std::max(p.z0, r.z0)) {
                    continue;
                }
                if (items[e.item].shape.overlaps(probe)) {
                    out.push_back(e.item);
                }
            }
        }
    }
    for (uint32_t o : oversize_) {
        if (items[o].shape.overlaps(probe)) {
            out.push_back(o);
        }
    }
    std::sort(out.begin(), out.end());
}

void BroadPhase::queryEverything(const WorldShape& probe, const std::vector<Item>& items,
                                 std::vector<uint32_t>& out) const {
    for (uint32_t i = 0; i < items.size(); ++i) {
        if (items[i].shape.isFinite() && items[i].shape.overlaps(probe)) {
            out.push_back(i);
        }
    }
}

BroadPhase::CellRange BroadPhase::cellsOf(const WorldShape& shape, float slack) const {
    Vec3 lo = shape.boundsMin();
    Vec3 hi = shape.boundsMax();
    if (slack > 0) {
        float reach = 1 + std::max({std::fabs(lo.x), std::fabs(lo.z), std::fabs(hi.x), std::fabs(hi.z)});
        lo -= Vec3::one() * (slack * reach);
        hi += Vec3::one() * (slack * reach);
    }
    return {cellCoordinate(lo.x, cellSize_), cellCoordinate(lo.z, cellSize_), cellCoordinate(hi.x, cellSize_),
            cellCoordinate(hi.z, cellSize_)};
}

void BroadPhase::chooseCellSize(const std::vector<Item>& items) {
    sizes_.clear();
    for (const Item& item : items) {
        if (item.shape.isFinite()) {
            Vec3 size = item.shape.boundsMax() - item.shape.boundsMin();
            sizes_.push_back(std::max(size.x, size.z));
        }
    }
    if (sizes_.empty()) {
        cellSize_ = 1;
        return;
    }
    // Twice the median: a typical shape touches one to four cells, and a few huge ones cannot
    // inflate the grid for everybody.
    auto middle = sizes_.begin() + sizes_.size() / 2;
    std::nth_element(sizes_.begin(), middle, sizes_.end());
    cellSize_ = std::max(2 * *middle, kMinCellSize);
}

size_t BroadPhase::assignCells(const std::vector<Item>& items) {
    ranges_.assign(items.size(), CellRange{});
    isOversize_.assign(items.size(), 0);
    oversize_.clear();
    size_t entryCount = 0;
    for (uint32_t i = 0; i < items.size(); ++i) {
        const WorldShape& shape = items[i].shape;
        if (!shape.isFinite()) {
            continue;
        }
        CellRange r = cellsOf(shape);
        int64_t cells = (int64_t{r.x1} - r.x0 + 1) * (int64_t{r.z1} - r.z0 + 1);
        if (cells > kMaxCellsPerItem) {
            isOversize_[i] = 1;
            oversize_.push_back(i);
            continue;
        }
        ranges_[i] = r;
        entryCount += static_cast<size_t>(cells);
    }
    return entryCount;
}

size_t BroadPhase::bucketOf(int x, int z) const {
    uint64_t key = (uint64_t{static_cast<uint32_t>(x)} << 32) | static_cast<uint32_t>(z);
    key *= 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(key >> (64 - bucketBits_));
}

void BroadPhase::fillBuckets(size_t entryCount) {
    bucketBits_ = 4;
    while ((size_t{1} << bucketBits_) < entryCount * 2) {
        ++bucketBits_;
    }
    size_t bucketCount = size_t{1} << bucketBits_;
    bucketStart_.assign(bucketCount + 1, 0);
    for (const CellRange& r : ranges_) {
        for (int x = r.x0; x <= r.x1; ++x) {
            for (int z = r.z0; z <= r.z1; ++z) {
                ++bucketStart_[bucketOf(x, z) + 1];
            }
        }
    }
    for (size_t b = 0; b < bucketCount; ++b) {
        bucketStart_[b + 1] += bucketStart_[b];
    }
    cursor_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
    entries_.resize(entryCount);
    for (uint32_t i = 0; i < ranges_.size(); ++i) {
        const CellRange& r = ranges_[i];
        for (int x = r.x0; x <= r.x1; ++x) {
            for (int z = r.z0; z <= r.z1; ++z) {
                entries_[cursor_[bucketOf(x, z)]++] = {x, z, i};
            }
        }
    }
}

void BroadPhase::pairWithinBuckets(const std::vector<Item>& items, std::vector<Pair>& out) const {
    for (size_t b = 0; b + 1 < bucketStart_.size(); ++b) {
        for (uint32_t i = bucketStart_[b]; i < bucketStart_[b + 1]; ++i) {
            const Entry& e = entries_[i];
            for (uint32_t j = i + 1; j < bucketStart_[b + 1]; ++j) {
                const Entry& f = entries_[j];
                if (e.x != f.x || e.z != f.z || !mayPair(items[e.item], items[f.item])) {
                    continue;
                }
                // Two shapes sharing several cells are reported only from the cell holding the
                // lowest corner of their common area.
                const CellRange& ra = ranges_[e.item];
                const CellRange& rb = ranges_[f.item];
                if (e.x != std::max(ra.x0, rb.x0) || e.z != std::max(ra.z0, rb.z0)) {
                    continue;
                }
                if (items[e.item].shape.overlaps(items[f.item].shape)) {
                    out.push_back({std::min(e.item, f.item), std::max(e.item, f.item)});
                }
            }
        }
    }
}

void BroadPhase::pairOversize(const std::vector<Item>& items, std::vector<Pair>& out) const {
    for (uint32_t o : oversize_) {
        for (uint32_t j = 0; j < items.size(); ++j) {
            // Oversize pairs are taken once, from the lower index.
            if (j == o || (isOversize_[j] && j < o) || !mayPair(items[o], items[j])) {
                continue;
            }
            if (items[j].shape.isFinite() && items[o].shape.overlaps(items[j].shape)) {
                out.push_back({std::min(o, j), std::max(o, j)});
            }
        }
    }
}

} // namespace lf
