/*
 * Fills a block list with counting bytes and checks what a reader gets back, first on one thread
 * and finally with a producer and a consumer thread. Bytes go in through appendBytes, become
 * readable once a later block has started or setDoneAppending has been called, and leave through
 * the head calls. A read that returns zero can simply mean nothing is readable yet, so the
 * single-threaded tests finish appending before they drain.
 */
#include "VQQuillo/VQLocklessBlockList.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <thread>

using platform::TestEnvironment;

namespace {
platform::Data sequence(std::size_t count, std::uint8_t start = 0) {
    platform::Data d(count);
    std::iota(d.begin(), d.end(), start);
    return d;
}
// Reads until a call returns 0. An unfinished last block also reads as 0, so the list must be done
// appending or its tail is missing from the result.
platform::Data drain(VQLocklessBlockList& list, std::uint32_t piece) {
    platform::Data out;
    std::vector<std::uint8_t> buffer(piece);
    while (std::uint32_t n = list.getAndRemoveHeadBytes(buffer.data(), piece)) {
        out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    }
    return out;
}
} // namespace

TEST(LocklessBlockList, CreationAndDefaults) {
    // Block size 0 selects 1024, and the 25 requested blocks are not made in advance in that case.
    VQLocklessBlockList defaults(0, 25);
    EXPECT_EQ(defaults.blockSize(), 1024u);
    EXPECT_EQ(defaults.numUnusedBlocks(), 0u);
    VQLocklessBlockList sized(640, 25);
    EXPECT_EQ(sized.numUnusedBlocks(), 25u);
    // The argument is not added to the free blocks: with 25 already free, asking for 10 leaves 25.
    sized.createBlocks(10);
    EXPECT_EQ(sized.numUnusedBlocks(), 25u);
}

TEST(LocklessBlockList, TheBlockBeingFilledIsReadOnlyAfterTheNextStartsOrTheEnd) {
    VQLocklessBlockList list(8, 4);
    const std::uint8_t* head = nullptr;
    list.appendBytes(sequence(8).data(), 8); // full, still the last block
    EXPECT_EQ(list.getHeadBlockData(&head), 0u);
    EXPECT_EQ(head, nullptr);
    // Bytes 8, 9 and 10 open a second block, which is what releases the first. The temporary is
    // gone after this statement, so the list has to hold its own copy.
    list.appendBytes(sequence(3, 8).data(), 3);
    ASSERT_EQ(list.getHeadBlockData(&head), 8u);
    EXPECT_EQ(head[7], 7);
    list.removeHeadBlock();
    EXPECT_EQ(list.getHeadBlockData(&head), 0u); // the partial block waits
    // Three bytes remain after the head was removed; padding adds five zeros and brings the length
    // to 8.
    list.padLastBlock();
    EXPECT_EQ(list.length(), 8u);
    list.setDoneAppending();
    list.appendBytes(sequence(4).data(), 4); // ignored once done
    EXPECT_EQ(list.length(), 8u);
    EXPECT_EQ(drain(list, 3), (platform::Data{8, 9, 10, 0, 0, 0, 0, 0}));
    EXPECT_EQ(list.numBlocks(), 0u);
}

TEST(LocklessBlockList, ReadingInPiecesReturnsEveryByteOnceAndNullDiscards) {
    // Against blocks of 7 bytes these pieces split a block, equal one, or exceed everything left.
    // Since 5 bytes are discarded first, even the piece of 7 straddles block boundaries.
    for (std::uint32_t piece : {1u, 3u, 7u, 64u}) {
        SCOPED_TRACE(piece);
        VQLocklessBlockList list(7, 0);
        auto input = sequence(50);
        list.appendBytes(input.data(), 50);
        list.setDoneAppending();
        EXPECT_EQ(list.getAndRemoveHeadBytes(nullptr, 5), 5u);
        EXPECT_EQ(drain(list, piece), platform::Data(input.begin() + 5, input.end()));
        EXPECT_EQ(list.length(), 0u);
    }
}

TEST(LocklessBlockList, MapVisitsReadableBlocksWithoutConsuming) {
    VQLocklessBlockList list(4, 0);
    list.appendBytes(sequence(10).data(), 10);
    std::vector<std::uint32_t> sizes;
    list.mapBlocksTo([&](const std::uint8_t*, std::uint32_t n) { sizes.push_back(n); });
    // Ten bytes fill two blocks and put 2 bytes in a third, which is skipped until appending is
    // done.
    EXPECT_EQ(sizes, (std::vector<std::uint32_t>{4, 4}));
    list.setDoneAppending();
    sizes.clear();
    list.mapBlocksTo([&](const std::uint8_t*, std::uint32_t n) { sizes.push_back(n); });
    EXPECT_EQ(sizes, (std::vector<std::uint32_t>{4, 4, 2}));
    EXPECT_EQ(list.length(), 10u);
}

TEST(LocklessBlockList, ResetToTheSameSizeReusesItsBlocks) {
    VQLocklessBlockList list(16, 1);
    list.appendBytes(sequence(100).data(), 100); // one free block is kept back: 7 new blocks
    EXPECT_EQ(list.numBlocks(), 7u);
    EXPECT_EQ(list.numUnusedBlocks(), 1u);
    // The 7 used blocks join the free one, giving 8, although the call itself asks for 0.
    list.resetWithBlockSize(16, 0);
    EXPECT_EQ(list.numBlocks(), 0u);
    EXPECT_EQ(list.numUnusedBlocks(), 8u);
    EXPECT_EQ(list.length(), 0u);
    EXPECT_FALSE(list.doneAppending());
    list.appendBytes(sequence(100).data(), 100);
    EXPECT_EQ(list.numUnusedBlocks(), 1u); // the same blocks again, nothing allocated
    list.setDoneAppending();
    EXPECT_EQ(drain(list, 33), sequence(100));
    // Blocks of 16 bytes cannot serve a size of 32, so the 8 old ones go and only the 3 requested
    // are counted.
    list.resetWithBlockSize(32, 3);
    EXPECT_EQ(list.blockSize(), 32u);
    EXPECT_EQ(list.numUnusedBlocks(), 3u);
}

TEST(LocklessBlockList, AsADestinationFinishPadsThenAnswersOnTheMainQueue) {
    TestEnvironment env;
    auto list = std::make_shared<VQLocklessBlockList>(8, 0);
    list->audioSourceWillBeginSending(nullptr);
    list->audioSourceAvailableData(nullptr, std::make_shared<const platform::Data>(sequence(5)));
    std::optional<bool> finished;
    list->audioSourceDidFinishSending(nullptr, [&](bool ok) { finished = ok; });
    // The answer is queued, not given inside the call, so nothing may arrive before the drain. The
    // length of 8 below is 5 bytes of data plus 3 of padding.
    EXPECT_FALSE(finished.has_value());
    env.drain();
    EXPECT_EQ(finished, true);
    EXPECT_EQ(list->length(), 8u);
    bool cancelled = false;
    list->audioSourceDidCancel(nullptr, [&] { cancelled = true; });
    env.drain();
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(list->length(), 8u);
}

// One producer and one consumer thread, random piece sizes on both sides.
TEST(LocklessBlockList, MovesMegabytesBetweenTwoThreadsByteExactly) {
    constexpr std::size_t kTotal = 6 * 1024 * 1024;
    platform::Data input(kTotal);
    std::mt19937 random(7);
    for (auto& b : input) {
        b = static_cast<std::uint8_t>(random());
    }
    VQLocklessBlockList list(640, 4);
    platform::Data output;
    output.reserve(kTotal);
    // Each thread has its own size generator, and only the consumer touches output until both
    // joins are over, so the list is the only object the two threads change together.
    std::thread producer([&] {
        std::mt19937 sizes(11);
        std::size_t at = 0;
        while (at < kTotal) {
            std::size_t n = std::min<std::size_t>(1 + sizes() % 3000, kTotal - at);
            list.appendBytes(input.data() + at, static_cast<std::uint32_t>(n));
            at += n;
        }
        // Has to follow the last append, since later bytes would be ignored. It also releases the
        // tail: 6,291,456 bytes make 9,830 blocks of 640 and a partial one of 256.
        list.setDoneAppending();
    });
    std::thread consumer([&] {
        std::mt19937 sizes(13);
        std::vector<std::uint8_t> buffer(4096);
        // Ends on the byte count, not on a zero read, because the consumer may merely have caught
        // up with the producer. Inserting zero bytes after the yield changes nothing.
        while (output.size() < kTotal) {
            std::uint32_t want = 1 + sizes() % 4096;
            std::uint32_t n = list.getAndRemoveHeadBytes(buffer.data(), want);
            if (n == 0) {
                std::this_thread::yield();
            }
            output.insert(output.end(), buffer.begin(), buffer.begin() + n);
        }
    });
    producer.join();
    consumer.join();
    EXPECT_TRUE(output == input);
    EXPECT_EQ(list.length(), 0u);
}
