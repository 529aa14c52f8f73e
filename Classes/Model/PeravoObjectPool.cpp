#include "Classes/Model/PeravoObjectPool.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/system/MemoryWarning.h"

#include <algorithm>
#include <array>
#include <deque>
#include <iterator>
#include <mutex>
#include <new>
#include <sanitizer/asan_interface.h>
#include <vector>

namespace {

constexpr std::size_t kClasses = PeravoObjectPool::LargestPooled / PeravoObjectPool::Granularity;
// Spares a thread takes from the shared ones at once: a parse makes thousands of objects of a
// few sizes, and one lock per object was a tenth of its cost.
constexpr std::size_t kBatch = 64;

// Freed storage by size class, for any thread's next object, served oldest first: a page's
// objects are freed in the order they were made, so the next page's land in the same order in
// memory, where writing them streams. Newest first scattered them and cost a parse a tenth more.
struct Spares {
    std::mutex mutex;
    std::array<std::deque<void*>, kClasses> lists;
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

// Puts storage back among the shared spares, or back to the heap once they are full. The lock is held.
void keep(Spares& kept, std::size_t index, void* storage) noexcept {
    if (kept.bytes + classBytes(index) <= PeravoObjectPool::SpareBytesKept) {
        try {
            kept.lists[index].push_back(storage);
            kept.bytes += classBytes(index);
            ASAN_POISON_MEMORY_REGION(storage, classBytes(index));
            return;
        } catch (...) {
            // no room to remember it: it goes back to the heap
        }
    }
    ::operator delete(storage);
}

// The spares one thread took from the shared ones and has not used yet (poisoned like them),
// the oldest last.
struct TakenSpares {
    std::array<std::vector<void*>, kClasses> lists;
    std::size_t bytes = 0;
    ~TakenSpares();

    void giveBack() noexcept {
        Spares& kept = spares();
        std::lock_guard lock(kept.mutex);
        for (std::size_t index = 0; index < kClasses; ++index) {
            for (void* storage : lists[index]) keep(kept, index, storage);
            lists[index].clear();
        }
        bytes = 0;
    }
};

thread_local bool tTakenSparesGone = false;

TakenSpares::~TakenSpares() {
    tTakenSparesGone = true;
    giveBack();
}

// This thread's taken spares; none once the thread is ending.
TakenSpares* takenSpares() {
    if (tTakenSparesGone) return nullptr;
    thread_local TakenSpares taken;
    return &taken;
}

} // namespace

void* PeravoObjectPool::allocate(std::size_t size) {
    if (!pooled(size)) return ::operator new(size);
    const std::size_t index = classOf(size);
    TakenSpares* taken = takenSpares();
    if (taken && taken->lists[index].empty()) {
        Spares& kept = spares();
        std::lock_guard lock(kept.mutex);
        auto& from = kept.lists[index];
        const std::size_t count = std::min(from.size(), kBatch);
        try {
            const auto end = from.begin() + static_cast<std::ptrdiff_t>(count);
            taken->lists[index].assign(std::make_reverse_iterator(end), std::make_reverse_iterator(from.begin()));
            from.erase(from.begin(), end);
            kept.bytes -= count * classBytes(index);
            taken->bytes += count * classBytes(index);
        } catch (...) {
            // no room to take them: the heap serves this one
        }
    }
    if (taken && !taken->lists[index].empty()) {
        void* storage = taken->lists[index].back();
        taken->lists[index].pop_back();
        taken->bytes -= classBytes(index);
        ASAN_UNPOISON_MEMORY_REGION(storage, classBytes(index));
        return storage;
    }
    return ::operator new(classBytes(index));
}

void PeravoObjectPool::deallocate(void* storage, std::size_t size) noexcept {
    if (!pooled(size)) return ::operator delete(storage);
    Spares& kept = spares();
    std::lock_guard lock(kept.mutex);
    keep(kept, classOf(size), storage);
}

std::size_t PeravoObjectPool::spareBytes() {
    const TakenSpares* taken = takenSpares();
    Spares& kept = spares();
    std::lock_guard lock(kept.mutex);
    return kept.bytes + (taken ? taken->bytes : 0);
}

void PeravoObjectPool::giveBackThreadSpares() {
    if (TakenSpares* taken = takenSpares()) taken->giveBack();
}

void PeravoObjectPool::giveBackSpares() {
    giveBackThreadSpares();
    std::array<std::deque<void*>, kClasses> lists;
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
