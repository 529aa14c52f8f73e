#include "VQQuillo/VQHeldAudio.h"
#include "platform/foundation/TestEnvironment.h"
#include "sdk/SdkAudioRecorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

using platform::TestEnvironment;

namespace {

// Samples that tell their own position, sent in pieces of the given size.
struct Stream {
    std::int16_t next = 0;
    // queued: as the detector queued it for itself, so it counts in the positions.
    void send(VQHeldAudio& held, std::size_t samples, bool queued = true) {
        std::vector<std::int16_t> piece(samples);
        for (auto& s : piece) s = next++;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(piece.data());
        held.append(std::make_shared<const platform::Data>(bytes, bytes + samples * 2), queued);
    }
};

std::vector<std::int16_t> samples(const SdkAudioRecorder& recorder) {
    const auto bytes = recorder.bytes();
    std::vector<std::int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

bool counts(const std::vector<std::int16_t>& heard, std::int16_t from, std::int16_t to) {
    if (heard.size() != static_cast<std::size_t>(to - from)) return false;
    for (std::size_t i = 0; i < heard.size(); ++i)
        if (heard[i] != static_cast<std::int16_t>(from + i)) return false;
    return true;
}

} // namespace

// Held audio is what a late query hears: from the mark (inside a piece) on, then live; without
// a mark a joiner hears only what comes after it; a query later than the limit gets the newest
// audio the limit keeps (whole pieces).
TEST(HeldAudio, JoinerHearsFromTheMarkThenLive) {
    struct Case {
        const char* name;
        bool mark;
        std::size_t heldPieces; // of 70 samples each, sent before the join
        std::int16_t markAt;
        std::int16_t firstHeard;
    };
    // At 10 Hz the limit keeps 300 samples.
    const Case cases[] = {
        {"marked inside a piece", true, 4, 100, 100},
        {"no mark", false, 4, 0, 280},
        {"beyond the limit", true, 8, 30, 210},
    };
    for (const auto& c : cases) {
        VQHeldAudio held(10);
        held.beginStream();
        Stream stream;
        for (std::size_t i = 0; i < c.heldPieces; ++i) stream.send(held, 70);
        if (c.mark) held.markPhraseEnd(static_cast<std::uint64_t>(c.markAt));
        EXPECT_EQ(held.wantsAudio(), c.mark) << c.name;
        auto joiner = std::make_shared<SdkAudioRecorder>();
        held.join(joiner);
        EXPECT_TRUE(held.wantsAudio()) << c.name;
        EXPECT_FALSE(held.hasMark()) << c.name;
        stream.send(held, 50);
        EXPECT_EQ(joiner->controlEvents(), (std::vector<std::string>{"rate 10", "begin"})) << c.name;
        EXPECT_TRUE(counts(samples(*joiner), c.firstHeard, stream.next)) << c.name;
    }
}

// Leaving finishes the joiner (with its handler) and later audio is held again, not sent; a
// joiner that gives up while it is caught up is dropped there; joining before the stream begins
// waits for it.
TEST(HeldAudio, LeavingGivingUpAndJoiningEarly) {
    TestEnvironment env;
    VQHeldAudio held(16000);
    held.beginStream();
    Stream stream;
    stream.send(held, 100);
    held.markPhraseEnd(0);
    auto joiner = std::make_shared<SdkAudioRecorder>();
    held.join(joiner);
    bool finished = false;
    held.leave(joiner, [&](bool success) { finished = success; });
    stream.send(held, 100);
    env.drain();
    EXPECT_TRUE(finished);
    EXPECT_EQ(joiner->controlEvents().back(), "finish+handler");
    EXPECT_EQ(joiner->bytes().size(), 200u);
    EXPECT_FALSE(held.wantsAudio());

    held.markPhraseEnd(100);
    auto refusing = std::make_shared<SdkAudioRecorder>();
    refusing->refuseData = true;
    held.join(refusing);
    stream.send(held, 100);
    EXPECT_FALSE(held.wantsAudio());
    bool wasJoiner = true;
    held.leave(refusing, [&](bool found) { wasJoiner = found; });
    env.drain();
    EXPECT_FALSE(wasJoiner);

    // Live audio the detector did not queue has no position: the next phrase's mark, in the
    // spotter's count, still lands where that phrase ended; unqueued audio after the mark is
    // all sent.
    auto live = std::make_shared<SdkAudioRecorder>();
    held.join(live);
    stream.send(held, 100, false);
    held.leave(live, nullptr);
    const auto before = static_cast<std::int16_t>(stream.next);
    stream.send(held, 100);
    held.markPhraseEnd(held.position() - 40);
    stream.send(held, 30, false);
    auto next = std::make_shared<SdkAudioRecorder>();
    held.join(next);
    EXPECT_TRUE(counts(samples(*next), static_cast<std::int16_t>(before + 60), stream.next));

    VQHeldAudio early(8000);
    auto waiting = std::make_shared<SdkAudioRecorder>();
    early.join(waiting);
    EXPECT_TRUE(waiting->events().empty());
    early.beginStream();
    Stream fresh;
    fresh.send(early, 10);
    early.cancelStream(nullptr);
    EXPECT_EQ(waiting->controlEvents(), (std::vector<std::string>{"rate 8000", "begin", "cancel"}));
    EXPECT_EQ(waiting->bytes().size(), 20u);
}

// A join while the stream runs on another thread loses and repeats nothing: the joiner hears
// every sample from the mark to the last one sent.
TEST(HeldAudio, JoinWhileTheStreamRuns) {
    VQHeldAudio held(16000);
    held.beginStream();
    Stream stream;
    stream.send(held, 160);
    held.markPhraseEnd(80);
    std::atomic<bool> joined{false};
    std::thread source([&] {
        // Until well after the join, in pieces that do not line up with anything. A join that
        // comes late (a busy machine) is waited for after 200 pieces: the samples' values count
        // 32767 at most, and the mark must stay within what is held.
        int before = 0, after = 0;
        while (after < 50) {
            const bool wasJoined = joined.load();
            if (!wasJoined && before == 200) {
                std::this_thread::yield();
                continue;
            }
            stream.send(held, 37);
            ++(wasJoined ? after : before);
        }
    });
    auto joiner = std::make_shared<SdkAudioRecorder>();
    held.join(joiner);
    joined = true;
    source.join();
    EXPECT_TRUE(counts(samples(*joiner), 80, stream.next));
}
