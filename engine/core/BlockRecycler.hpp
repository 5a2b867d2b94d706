#pragma once

#include <cstddef>
#include <vector>

namespace lf {

// Heap blocks kept by size for reuse once released: coroutine frames of sequences and tweens,
// which the game makes and ends all the time (the boost timer of every tap, a hero's throw), so
// that making one again allocates nothing once as many have run at a time as ever do. Every size
// is one kind of object, so there are only a few. Used on the main thread only.
class BlockRecycler {
public:
    // The one store of the program, in front of the heap like the heap's own free lists; never
    // torn down, so that a block released during the program's exit still finds it.
    static BlockRecycler& shared();

    BlockRecycler() = default;
    ~BlockRecycler();
    BlockRecycler(const BlockRecycler&) = delete;
    BlockRecycler& operator=(const BlockRecycler&) = delete;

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

// An allocator over the shared store, for std::allocate_shared.
template <class T> struct RecyclingAllocator {
    using value_type = T;
    RecyclingAllocator() = default;
    template <class U> RecyclingAllocator(const RecyclingAllocator<U>& /*other*/) {}
    T* allocate(std::size_t n) { return static_cast<T*>(BlockRecycler::shared().take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { BlockRecycler::shared().give(p, n * sizeof(T)); }
    template <class U> bool operator==(const RecyclingAllocator<U>& /*other*/) const { return true; }
};

} // namespace lf
