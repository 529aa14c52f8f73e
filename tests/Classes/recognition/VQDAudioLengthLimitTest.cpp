#include "AudioEventRecorder.h"

#include "Classes/recognition/VQDAudioLengthLimit.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Fed {
    std::size_t passedBytes;
    int reached;
    std::vector<std::string> controlEvents;
};

// Feeds blocks of silence to a limit in front of a recorder and drains the main queue.
Fed feed(platform::TestEnvironment& env, double maximum, unsigned constructedRate, unsigned announcedRate,
         const std::vector<std::size_t>& blocks, double extension = 0) {
    int reached = 0;
    auto recorder = std::make_shared<AudioEventRecorder>();
    auto limit = std::make_shared<VQDAudioLengthLimit>(maximum, constructedRate, [&] { ++reached; });
    limit->setAudioDestination(recorder);
    if (announcedRate) limit->audioSourceSetInputSampleRate(nullptr, announcedRate);
    limit->audioSourceWillBeginSending(nullptr);
    limit->extend(extension);
    for (std::size_t length : blocks) {
        std::vector<std::uint8_t> block(length, 0);
        limit->audioSourceAvailableBytes(nullptr, block.data(), block.size());
    }
    limit->audioSourceDidFinishSending(nullptr, nullptr);
    env.drain();
    return {recorder->bytes().size(), reached, recorder->controlEvents()};
}

} // namespace

TEST(VQDAudioLengthLimit, PassesTheMaximumInAudioTimeCutAtASampleAndReportsItOnce) {
    platform::TestEnvironment env;
    struct Case {
        const char* name;
        double maximum;
        unsigned constructed;
        unsigned announced;
        std::vector<std::size_t> blocks;
        double extension;
        std::size_t passed;
        int reached;
    } cases[] = {
        // 0.1 s at 8 kHz is 1600 bytes; the block that crosses it is cut, the rest dropped.
        {"cut inside a block", 0.1, 8000, 0, {1000, 1000, 1000}, 0, 1600, 1},
        {"short input", 0.1, 8000, 0, {1000}, 0, 1000, 0},
        {"exactly the maximum", 0.1, 8000, 0, {800, 800}, 0, 1600, 1},
        // The rate the source announces replaces the one it was made with.
        {"announced rate", 0.1, 8000, 16000, {4000}, 0, 3200, 1},
        // Led-in audio is allowed on top.
        {"extended", 0.1, 8000, 0, {4000}, 0.05, 2400, 1},
        // No rate at all: nothing to count, nothing cut.
        {"no rate", 0.1, 0, 0, {4000}, 0, 4000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Fed fed = feed(env, c.maximum, c.constructed, c.announced, c.blocks, c.extension);
        EXPECT_EQ(fed.passedBytes, c.passed);
        EXPECT_EQ(fed.reached, c.reached);
        // The stream still begins and finishes once, whatever was cut.
        ASSERT_FALSE(fed.controlEvents.empty());
        EXPECT_EQ(fed.controlEvents.back(), "finish");
    }
}
