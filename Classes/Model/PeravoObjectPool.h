#pragma once

#include <cstddef>
#include <memory>
#include <utility>

// Memory for the model objects a page parse makes by the thousand (tracks, links, tags, ad
// tracking), kept for the next parse once they are freed. Each page parses on a thread of its
// own, whose heap hands out fresh pages, one system call and one fault each; the pages of a
// previous page's objects, kept here, are already there. Sizes are rounded to classes of
// Granularity bytes; larger objects come from the heap as usual.
//
// Objects may be made and freed on any thread. What is kept is bounded by SpareBytesKept and
// given back on a memory warning (see giveBackSparesOnMemoryWarnings).
class PeravoObjectPool {
public:
    // For std::allocate_shared: the control block and the object in one pooled allocation.
    template <typename T>
    class Allocator {
    public:
        using value_type = T;

        Allocator() = default;
        template <typename U>
        Allocator(const Allocator<U>&) {}

        T* allocate(std::size_t count) { return static_cast<T*>(PeravoObjectPool::allocate(count * sizeof(T))); }
        void deallocate(T* storage, std::size_t count) noexcept { PeravoObjectPool::deallocate(storage, count * sizeof(T)); }

        template <typename U>
        bool operator==(const Allocator<U>&) const {
            return true;
        }
    };

    template <typename T, typename... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        return std::allocate_shared<T>(Allocator<T>(), std::forward<Args>(args)...);
    }

    static constexpr std::size_t Granularity = 16;
    static constexpr std::size_t LargestPooled = 2048;
    static constexpr std::size_t SpareBytesKept = 16 * 1024 * 1024;

    // Bytes kept for later objects.
    static std::size_t spareBytes();
    // Frees what is kept; objects in use stay theirs.
    static void giveBackSpares();
    // From now on a memory warning gives the spares back (once, however often this is called).
    static void giveBackSparesOnMemoryWarnings();

    static void* allocate(std::size_t size);
    static void deallocate(void* storage, std::size_t size) noexcept;
};
