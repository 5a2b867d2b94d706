/*
 * Hands out heap blocks from bins, one per block size, and takes them back, so that a released
 * block serves a later request for exactly the same byte count.
 */
#include "engine/core/BlockRecycler.hpp"

#include <new>

namespace lf {

namespace {
// Under AddressSanitizer every block goes back to the heap, so that a use after release is still
// caught there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif
} // namespace

BlockRecycler& BlockRecycler::shared() {
    static BlockRecycler* store = new BlockRecycler();
    return *store;
}

BlockRecycler::~BlockRecycler() {
    for (Bin& bin : bins_) {
        for (void* block : bin.blocks) {
            ::operator delete(block);
        }
    }
}

BlockRecycler::Bin& BlockRecycler::binFor(std::size_t bytes) {
    for (Bin& bin : bins_) {
        if (bin.bytes == bytes) {
            return bin;
        }
    }
    // Growing the list may move the bins, so a reference returned earlier holds only until a new
    // size is added.
    bins_.push_back({bytes, {}});
    return bins_.back();
}

void* BlockRecycler::take(std::size_t bytes) {
    Bin& bin = binFor(bytes);
    if (bin.blocks.empty()) {
        return ::operator new(bytes);
    }
    void* block = bin.blocks.back();
    bin.blocks.pop_back();
    return block;
}

// The byte count must be the one the block was taken with: a 64-byte block filed under 128 would
// later be handed out too small.
void BlockRecycler::give(void* block, std::size_t bytes) {
    if (!kKeepBlocks) {
        ::operator delete(block);
        return;
    }
    binFor(bytes).blocks.push_back(block);
}

std::size_t BlockRecycler::keptCount() const {
    std::size_t count = 0;
    for (const Bin& bin : bins_) {
        count += bin.blocks.size();
    }
    return count;
}

} // namespace lf
