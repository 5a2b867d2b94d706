/*
 * Recycles memory blocks by exact byte size, with take reusing the last block given back, or
 * allocating when none is kept, and the destructor freeing just the blocks held at that moment.
 */
#include "engine/sequence/SequenceFrames.hpp"

#include <new>

namespace lf {

SequenceFrames::~SequenceFrames() {
    for (Bin& bin : bins_) {
        for (void* block : bin.blocks) {
            ::operator delete(block);
        }
    }
}

SequenceFrames::Bin& SequenceFrames::binFor(std::size_t bytes) {
    for (Bin& bin : bins_) {
        if (bin.bytes == bytes) {
            return bin;
        }
    }
    bins_.push_back({bytes, {}});
    return bins_.back();
}

void* SequenceFrames::take(std::size_t bytes) {
    Bin& bin = binFor(bytes);
    if (bin.blocks.empty()) {
        return ::operator new(bytes);
    }
    void* block = bin.blocks.back();
    bin.blocks.pop_back();
    return block;
}

void SequenceFrames::give(void* block, std::size_t bytes) {
    // The size must be the one passed to take: a 64-byte block given back as 128 would later be
    // handed out for 128.
    binFor(bytes).blocks.push_back(block);
}

std::size_t SequenceFrames::keptCount() const {
    std::size_t count = 0;
    for (const Bin& bin : bins_) {
        count += bin.blocks.size();
    }
    return count;
}

} // namespace lf
