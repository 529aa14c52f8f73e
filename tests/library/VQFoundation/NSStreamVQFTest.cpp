/*
 * Sends bytes through a pair of joined streams with a small buffer between them, first step by
 * step on one thread and then with a writer and a reader thread. Both ends may move fewer bytes
 * than asked, so callers must go by the returned counts.
 */
#include "library/VQFoundation/NSStream+VQF.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using Pair = platform::BoundStreamPair;

TEST(NSStreamVQF, BoundPairCarriesBytesThroughABoundedBuffer) {
    std::shared_ptr<Pair::InputStream> in;
    std::shared_ptr<Pair::OutputStream> out;
    createBoundInputStream(&in, &out, 4);
    int available = 0, space = 0;
    in->setBytesAvailableHandler([&] { ++available; });
    out->setSpaceAvailableHandler([&] { ++space; });

    std::uint8_t buffer[16];
    EXPECT_EQ(in->read(buffer, sizeof buffer).status, Pair::ReadStatus::WouldBlock);
    const std::string text = "abcdef";
    EXPECT_EQ(out->write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 4u); // full
    EXPECT_EQ(available, 1);
    EXPECT_FALSE(out->hasSpaceAvailable());
    auto r = in->read(buffer, 3);
    ASSERT_EQ(r.status, Pair::ReadStatus::Bytes);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), r.count), "abc");
    EXPECT_EQ(space, 1);
    // Starts at offset 4 because "abcd" was accepted before. The buffer held just "d", so both
    // bytes fit.
    EXPECT_EQ(out->write(reinterpret_cast<const std::uint8_t*>(text.data()) + 4, 2), 2u);
    // Closing refuses new bytes but keeps the buffered ones: "def" can still be read, and End
    // comes after it.
    out->close();
    EXPECT_EQ(out->write(buffer, 1), 0u);
    r = in->read(buffer, sizeof buffer);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), r.count), "def");
    EXPECT_EQ(in->read(buffer, sizeof buffer).status, Pair::ReadStatus::End);
}

TEST(NSStreamVQF, BoundPairAcrossThreads) {
    std::shared_ptr<Pair::InputStream> in;
    std::shared_ptr<Pair::OutputStream> out;
    createBoundInputStream(&in, &out, 7);
    std::string sent(10000, '\0');
    for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = char('a' + i % 26);
    std::thread writer([&] {
        std::size_t done = 0;
        // Moves on by what was accepted, which is at most 7 bytes and may be none.
        while (done < sent.size())
            done += out->write(reinterpret_cast<const std::uint8_t*>(sent.data()) + done, sent.size() - done);
        // Without the close the reader would never see End and would loop for ever.
        out->close();
    });
    std::string received;
    std::uint8_t buffer[5];
    while (true) {
        auto r = in->read(buffer, sizeof buffer);
        if (r.status == Pair::ReadStatus::End) break;
        // A WouldBlock result also comes through here, so it must carry a count of zero.
        received.append(reinterpret_cast<char*>(buffer), r.count);
    }
    writer.join();
    EXPECT_EQ(received, sent);
}
