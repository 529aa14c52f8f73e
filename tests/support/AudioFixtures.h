#pragma once

#include "platform/foundation/Value.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A sine tone as 16-bit samples.
std::vector<std::int16_t> toneSamples(double frequency, unsigned sampleRate, double seconds, double amplitude = 0.5);
// Writes a 16-bit PCM WAV file with libsndfile; channels > 1 repeat the tone in each channel.
void writeWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, unsigned sampleRate, int channels = 1);
void writeToneWav(const std::filesystem::path& path, double frequency, unsigned sampleRate, double seconds);
// A device-library song: a quiet tone as a WAV file with its names in the file's INFO list.
struct SongTags {
    std::string title, artist, album;
    int trackNumber = 0; // 0: none
};
void writeSongWav(const std::filesystem::path& path, const SongTags& tags, double seconds, unsigned sampleRate = 8000);
// The frequency (1 Hz steps from 50 Hz up to 4 kHz or half the rate) with the most energy.
double dominantFrequency(const std::vector<std::int16_t>& samples, unsigned sampleRate);
std::vector<std::int16_t> samplesFromBytes(const std::vector<std::uint8_t>& bytes);
// The espeak-ng phrase of the fixtures (speech from 0 to 2.19 s, then digital silence) and its rate;
// empty, with a test failure, when the file cannot be read.
std::vector<std::int16_t> speechFixture(unsigned& rate);
// A mono recording of tests/fixtures/audio (any format libsndfile reads) and its rate; empty,
// with a test failure, when the file cannot be read.
std::vector<std::int16_t> audioFixture(const std::string& name, unsigned& rate);
// Registers the music-encoding settings the recording tests use (Speex quality 8, 16 kHz,
// prebuffering allowed) plus any extra ones, on the defaults the test environment made fresh.
void registerAudioDefaults(const platform::Dictionary& extra = {});

} // namespace testsupport
