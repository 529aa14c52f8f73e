/*
 * Watches the object pool from outside, by comparing the addresses of objects and the number of
 * spare bytes before and after they are freed. Spares are shared by the whole process and across
 * threads, so each test first gives them all back; otherwise storage left by an earlier test could
 * be served instead. Within a test the order of making and freeing decides which storage comes
 * next.
 */
#include "Classes/Model/PeravoObjectPool.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/VQFAdTracking.h"
#include "Classes/Model/VQFTag.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/MemoryWarning.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

namespace {

// An object whose payload size the test chooses, and with it the size class. The array starts
// zeroed, so reused storage that was not constructed again could show up as leftover bytes.
template <std::size_t Size>
struct Blob {
    std::array<unsigned char, Size> bytes{};
};

TEST(PeravoObjectPoolTest, FreedStorageServesTheNextObjectOfItsSizeFromAnyThread) {
    PeravoObjectPool::giveBackSpares();
    auto first = PeravoObjectPool::make<Blob<200>>();
    // Only the address is kept, for comparison; the object itself is moved into the thread and
    // destroyed there.
    const void* storage = first.get();
    // Freed on another thread, made again on this one: the same storage, untouched by the heap.
    std::thread([kept = std::move(first)]() mutable { kept.reset(); }).join();
    EXPECT_GT(PeravoObjectPool::spareBytes(), 0u);
    auto other = PeravoObjectPool::make<Blob<1000>>(); // another size class leaves it alone
    auto second = PeravoObjectPool::make<Blob<200>>();
    EXPECT_EQ(static_cast<const void*>(second.get()), storage);
    EXPECT_EQ(second->bytes[199], 0); // made afresh

    // Storage of more than the largest class is the heap's alone.
    const std::size_t before = PeravoObjectPool::spareBytes();
    // One byte above the limit. The temporary is freed within the same statement, so an unchanged
    // count shows that its storage was not kept.
    PeravoObjectPool::make<Blob<PeravoObjectPool::LargestPooled + 1>>().reset();
    EXPECT_EQ(PeravoObjectPool::spareBytes(), before);
}

TEST(PeravoObjectPoolTest, SparesServeOldestFirstAndAThreadGivesBackWhatItTookUnused) {
    PeravoObjectPool::giveBackSpares();
    auto first = PeravoObjectPool::make<Blob<300>>();
    auto second = PeravoObjectPool::make<Blob<300>>();
    const void* firstStorage = first.get();
    const void* secondStorage = second.get();
    // The order of these two resets sets the age of the spares: the first object's storage becomes
    // the older one and must be served first.
    first.reset();
    second.reset();
    // The other thread takes both, uses the older one, and leaves the other for this thread.
    std::shared_ptr<Blob<300>> madeThere;
    // The result is stored outside the thread, so the older storage is still in use after the join
    // and cannot be the one served next. The join also makes sure the thread has finished before
    // this one asks.
    std::thread([&madeThere] { madeThere = PeravoObjectPool::make<Blob<300>>(); }).join();
    EXPECT_EQ(static_cast<const void*>(madeThere.get()), firstStorage);
    auto madeHere = PeravoObjectPool::make<Blob<300>>();
    EXPECT_EQ(static_cast<const void*>(madeHere.get()), secondStorage);
}

TEST(PeravoObjectPoolTest, KeepsNoMoreThanItsBoundAndGivesAllBackOnAMemoryWarning) {
    platform::TestEnvironment environment;
    PeravoObjectPool::giveBackSpares();
    PeravoObjectPool::giveBackSparesOnMemoryWarnings();
    std::vector<std::shared_ptr<Blob<2000>>> many;
    // Makes about twice as much payload as the pool may keep, so freeing it all has to push some
    // storage back to the heap.
    for (std::size_t made = 0; made * 2000 < 2 * PeravoObjectPool::SpareBytesKept; ++made)
        many.push_back(PeravoObjectPool::make<Blob<2000>>());
    // Stays alive through the warning and carries a marked byte, to show that only spares are
    // given back and storage in use is left alone.
    auto inUse = PeravoObjectPool::make<Blob<64>>();
    inUse->bytes[0] = 7;
    many.clear();
    EXPECT_GT(PeravoObjectPool::spareBytes(), PeravoObjectPool::SpareBytesKept / 2);
    EXPECT_LE(PeravoObjectPool::spareBytes(), PeravoObjectPool::SpareBytesKept);

    platform::NotificationCenter::defaultCenter().post(platform::UIApplicationDidReceiveMemoryWarningNotification);
    EXPECT_EQ(PeravoObjectPool::spareBytes(), 0u);
    EXPECT_EQ(inUse->bytes[0], 7);
}

TEST(PeravoObjectPoolTest, ModelObjectsAParseMakesComeBackToThePool) {
    PeravoObjectPool::giveBackSpares();
    platform::Dictionary attributes{{"title", "Buy"}, {"url", "https://shop.example.test/1"}};
    auto link = PeravoExternalLink::initWithAttributes(attributes);
    auto tag = VQFTag::initWithXMLAttributes({{"text", "New"}, {"text_style", "italic"}}, nullptr);
    auto ad = VQFAdTracking::initWithXMLAttributes({{"id", "ad1"}, {"position", " 3 "}}, nullptr);
    EXPECT_EQ(link->title(), "Buy");
    EXPECT_EQ(tag->text(), "New");
    EXPECT_EQ(ad->position(), "3");
    // Still zero while the three objects live, so the spare bytes counted at the end come from
    // releasing them.
    EXPECT_EQ(PeravoObjectPool::spareBytes(), 0u);
    link.reset();
    tag.reset();
    ad.reset();
    // A lower bound and not an exact sum, since the pool may hold more bytes for an object than
    // its own size.
    EXPECT_GE(PeravoObjectPool::spareBytes(), sizeof(PeravoExternalLink) + sizeof(VQFTag) + sizeof(VQFAdTracking));
}

} // namespace
