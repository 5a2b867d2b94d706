#pragma once

#include <cstddef>
#include <vector>

namespace lf {

// Storage for the coroutine frames of components' sequences, kept for reuse once a sequence has
// ended: a component that starts the same sequence again and again (the boost timer of every tap,
// a hero's attack) allocates nothing once it has run as many at a time as it ever does. Blocks are
// kept by size; every size is one coroutine's frame, so there are only a few. Main thread only.
class SequenceFrames {
public:
    SequenceFrames() = default;
    ~SequenceFrames();
    SequenceFrames(const SequenceFrames&) = delete;
    SequenceFrames& operator=(const SequenceFrames&) = delete;

    void* take(std::size_t bytes);
    void give(void* block, std::size_t bytes);
    std::size_t keptCount() const;

private:
    struct Bin {
        std::size_t bytes = 0;
        std::vector<void*> blocks;
    };
    Bin& binFor(std::size_t bytes);

    std::vector<Bin> bins_;
};

} // namespace lf
