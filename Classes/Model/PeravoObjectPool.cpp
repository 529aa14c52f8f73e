#include "Classes/Model/PeravoObjectPool.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/system/MemoryWarning.h"

#include <array>
#include <mutex>
#include <new>
#include <sanitizer/asan_interface.h>
#include <vector>

namespace {

constexpr std::size_t kClasses = PeravoObjectPool::LargestPooled / PeravoObjectPool::Granularity;

// Freed storage by size class, for any thread's next object.
struct Spares {
    std::mutex mutex;
    std::array<std::vector<void*>, kClasses> lists;
    std::size_t bytes = 0;
};

Spares& spares() {
    static auto* kept = new Spares; // never destroyed: objects may be freed during exit
    return *kept;
}

// Sizes 1..Granularity are class 0; zero and larger than LargestPooled are not pooled.
bool pooled(std::size_t size) { return size > 0 && size <= PeravoObjectPool::LargestPooled; }
std::size_t classOf(std::size_t size) { return (size - 1) / PeravoObjectPool::Granularity; }
std::size_t classBytes(std::size_t index) { return (index + 1) * PeravoObjectPool::Granularity; }

} // namespace

void* PeravoObjectPool::allocate(std::size_t size) {
    if (!pooled(size)) return ::operator new(size);
    const std::size_t index = classOf(size);
    {
        Spares& kept = spares();
        std::lock_guard lock(kept.mutex);
        if (auto& list = kept.lists[index]; !list.empty()) {
            void* storage = list.back();
            list.pop_back();
            kept.bytes -= classBytes(index);
            ASAN_UNPOISON_MEMORY_REGION(storage, classBytes(index));
            return storage;
        }
    }
    return ::operator new(classBytes(index));
}

void PeravoObjectPool::deallocate(void* storage, std::size_t size) noexcept {
    if (!pooled(size)) return ::operator delete(storage);
    const std::size_t index = classOf(size);
    {
        Spares& kept = spares();
        std::lock_guard lock(kept.mutex);
        if (kept.bytes + classBytes(index) <= SpareBytesKept) {
            try {
                kept.lists[index].push_back(storage);
            } catch (...) {
                ::operator delete(storage); // no room to remember it: it goes back to the heap
                return;
            }
            kept.bytes += classBytes(index);
            ASAN_POISON_MEMORY_REGION(storage, classBytes(index));
            return;
        }
    }
    ::operator delete(storage);
}

std::size_t PeravoObjectPool::spareBytes() {
    Spares& kept = spares();
    std::lock_guard lock(kept.mutex);
    return kept.bytes;
}

void PeravoObjectPool::giveBackSpares() {
    std::array<std::vector<void*>, kClasses> lists;
    {
        Spares& kept = spares();
        std::lock_guard lock(kept.mutex);
        lists.swap(kept.lists);
        kept.bytes = 0;
    }
    for (std::size_t index = 0; index < kClasses; ++index)
        for (void* storage : lists[index]) {
            ASAN_UNPOISON_MEMORY_REGION(storage, classBytes(index));
            ::operator delete(storage);
        }
}

void PeravoObjectPool::giveBackSparesOnMemoryWarnings() {
    auto& center = platform::NotificationCenter::defaultCenter();
    const void* owner = &spares();
    center.removeObserver(owner);
    center.addObserver(
        platform::UIApplicationDidReceiveMemoryWarningNotification, nullptr,
        [](const platform::Notification&) { giveBackSpares(); }, nullptr, owner);
}
