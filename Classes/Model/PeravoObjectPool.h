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
// Objects may be made and freed on any thread. A thread making objects takes spares in batches,
// and holds those it has not used until it ends or calls giveBackThreadSpares. What is kept is
// bounded by SpareBytesKept (besides those batches) and given back on a memory warning (see
// giveBackSparesOnMemoryWarnings).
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

    // An object with `extraBytes` of room of its own after it, in the same allocation: `room`
    // is pointed at them. They last as long as the object.
    template <typename T, typename... Args>
    static std::shared_ptr<T> makeWithRoom(std::size_t extraBytes, std::byte*& room, Args&&... args) {
        return std::allocate_shared<T>(RoomAllocator<T>(extraBytes, &room), std::forward<Args>(args)...);
    }

    // Allocator's with room after the allocated objects (a stateful allocator is kept with the
    // object, so the room is freed with it).
    template <typename T>
    class RoomAllocator {
    public:
        using value_type = T;

        RoomAllocator(std::size_t extraBytes, std::byte** room) : extraBytes_(extraBytes), room_(room) {}
        template <typename U>
        RoomAllocator(const RoomAllocator<U>& other) : extraBytes_(other.extraBytes_), room_(other.room_) {}

        T* allocate(std::size_t count) {
            auto* storage = static_cast<std::byte*>(PeravoObjectPool::allocate(objectBytes(count) + extraBytes_));
            *room_ = storage + objectBytes(count);
            return reinterpret_cast<T*>(storage);
        }
        void deallocate(T* storage, std::size_t count) noexcept {
            PeravoObjectPool::deallocate(storage, objectBytes(count) + extraBytes_);
        }

        template <typename U>
        bool operator==(const RoomAllocator<U>& other) const {
            return extraBytes_ == other.extraBytes_;
        }

    private:
        template <typename U>
        friend class RoomAllocator;
        static std::size_t objectBytes(std::size_t count) { return count * sizeof(T); }

        std::size_t extraBytes_;
        std::byte** room_; // where allocate tells of the room; read only then
    };

    static constexpr std::size_t Granularity = 16;
    static constexpr std::size_t LargestPooled = 2048;
    static constexpr std::size_t SpareBytesKept = 16 * 1024 * 1024;

    // Bytes kept for later objects: the shared spares and those this thread holds.
    static std::size_t spareBytes();
    // Frees what is kept (this thread's included); objects in use stay theirs.
    static void giveBackSpares();
    // Puts the spares this thread holds back among the shared ones, for other threads' objects.
    static void giveBackThreadSpares();
    // From now on a memory warning gives the spares back (once, however often this is called).
    static void giveBackSparesOnMemoryWarnings();

    static void* allocate(std::size_t size);
    static void deallocate(void* storage, std::size_t size) noexcept;
};
