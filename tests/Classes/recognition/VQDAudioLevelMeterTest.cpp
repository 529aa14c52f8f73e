/*
 * Feeds a level meter WAV-style bytes in pieces of different sizes and checks the peak it reports
 * in decibels. The meter skips the header, joins split samples and starts afresh each time the
 * peak is taken.
 */
#include "Classes/recognition/VQDAudioLevelMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A "wav" stream: 44 header bytes (whose values must not count), then the samples.
std::vector<std::uint8_t> wavStream(const std::vector<std::int16_t>& samples) {
    // Counted as a sample, 0x7f7f would be 32639 and drown the real peak of 16384, so a header
    // that leaks into the measurement fails the test.
    std::vector<std::uint8_t> bytes(44, 0x7f);
    for (std::int16_t s : samples) {
        bytes.push_back(static_cast<std::uint8_t>(s & 0xff));
        bytes.push_back(static_cast<std::uint8_t>((static_cast<std::uint16_t>(s) >> 8) & 0xff));
    }
    return bytes;
}

} // namespace

TEST(VQDAudioLevelMeterTest, ThePeakCountsSamplesWhereverTheDeliveriesSplitThem) {
    // The loudest sample is negative, so the peak must go by magnitude: 16384 of 32768 is about
    // -6.02 dB.
    const auto stream = wavStream({100, -16384, 2000, 300});
    // Split points: whole, inside the header, inside a sample, byte by byte.
    for (std::size_t piece : {stream.size(), std::size_t(10), std::size_t(45), std::size_t(3), std::size_t(1)}) {
        SCOPED_TRACE(piece);
        VQDAudioLevelMeter meter;
        meter.audioSourceWillBeginSending(nullptr);
        for (std::size_t at = 0; at < stream.size(); at += piece)
            meter.audioSourceAvailableBytes(nullptr, stream.data() + at, std::min(piece, stream.size() - at));
        EXPECT_EQ(meter.pcmBytes(), 8u);
        EXPECT_NEAR(meter.takePeakDecibels(), 20 * std::log10(16384 / 32768.0), 1e-9);
        // Taken: nothing new arrived since.
        EXPECT_EQ(meter.takePeakDecibels(), VQDAudioLevelMeter::kSilence);
    }
}

TEST(VQDAudioLevelMeterTest, FullScaleAndSilence) {
    VQDAudioLevelMeter meter;
    // The magnitude 32768 does not fit a 16-bit integer, so this sample checks that negating it
    // does not overflow.
    const auto loud = wavStream({-32768, 0});
    meter.audioSourceAvailableBytes(nullptr, loud.data(), loud.size());
    EXPECT_DOUBLE_EQ(meter.takePeakDecibels(), 0.0);
    // These bytes follow in the same stream and have no header, so they count as four zero
    // samples.
    const std::vector<std::uint8_t> quiet(8, 0);
    meter.audioSourceAvailableBytes(nullptr, quiet.data(), quiet.size());
    EXPECT_EQ(meter.takePeakDecibels(), VQDAudioLevelMeter::kSilence);
}
