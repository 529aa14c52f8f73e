/*
 * Makes, writes, reads and measures 16-bit audio for tests. toneSamples() supplies the sound for
 * the tone and song writers, and dominantFrequency() works the other way, finding the strongest
 * tone in samples. Files go through libsndfile: the writers throw when a file cannot be opened,
 * while the fixture readers record a gtest failure and return nothing.
 */
#include "support/AudioFixtures.h"

#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace testsupport {

std::vector<std::int16_t> toneSamples(double frequency, unsigned sampleRate, double seconds, double amplitude) {
    // The length is cut to whole samples: 0.5 s at 8000 Hz gives 4000.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * sampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // An amplitude of 0.5 peaks at 16383; above 1 the product would no longer fit 16 bits.
        samples[i] = static_cast<std::int16_t>(amplitude * 32767 * std::sin(2 * M_PI * frequency * i / sampleRate));
    }
    return samples;
}

// The directory must already exist; writeSongWav creates its own.
void writeWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, unsigned sampleRate, int channels) {
    SF_INFO info{};
    info.samplerate = static_cast<int>(sampleRate);
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
    std::vector<std::int16_t> interleaved;
    interleaved.reserve(samples.size() * channels);
    for (auto sample : samples) {
        // Each sample is repeated once per channel: with two channels, 1, 2 becomes 1, 1, 2, 2.
        interleaved.insert(interleaved.end(), channels, sample);
    }
    // sf_writef_short counts frames, so the length is that of the mono input, not of the
    // interleaved buffer.
    sf_writef_short(file, interleaved.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

void writeToneWav(const std::filesystem::path& path, double frequency, unsigned sampleRate, double seconds) {
    writeWav(path, toneSamples(frequency, sampleRate, seconds), sampleRate);
}

void writeSongWav(const std::filesystem::path& path, const SongTags& tags, double seconds, unsigned sampleRate) {
    SF_INFO info{};
    info.samplerate = static_cast<int>(sampleRate);
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    std::filesystem::create_directories(path.parent_path());
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
    // Empty names, and a track number of 0, leave their tag out of the file.
    if (!tags.title.empty()) sf_set_string(file, SF_STR_TITLE, tags.title.c_str());
    if (!tags.artist.empty()) sf_set_string(file, SF_STR_ARTIST, tags.artist.c_str());
    if (!tags.album.empty()) sf_set_string(file, SF_STR_ALBUM, tags.album.c_str());
    const std::string track = std::to_string(tags.trackNumber);
    if (tags.trackNumber > 0) sf_set_string(file, SF_STR_TRACKNUMBER, track.c_str());
    auto samples = toneSamples(440, sampleRate, seconds, 0.2);
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

double dominantFrequency(const std::vector<std::int16_t>& samples, unsigned sampleRate) {
    // Goertzel power per 1 Hz step over at most one second taken from the middle.
    std::size_t count = std::min<std::size_t>(samples.size(), sampleRate);
    // Centres the window: 20000 samples at 8000 Hz are read from 6000 to 13999.
    std::size_t start = (samples.size() - count) / 2;
    double best = 0;
    // Below any real power, so the first step is always taken: silence or empty input gives 50.
    double bestPower = -1;
    // The upper limit is exclusive; at 8000 Hz the last frequency tried is 3999.
    for (double f = 50; f < std::min(sampleRate / 2.0, 4000.0); f += 1) {
        double coefficient = 2 * std::cos(2 * M_PI * f / sampleRate);
        double s1 = 0;
        double s2 = 0;
        for (std::size_t i = 0; i < count; ++i) {
            double s0 = samples[start + i] + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        // The last two filter states are enough for the squared magnitude; the phase is not
        // needed. On a tie the lower frequency stays, as the test below is strict.
        double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

std::vector<std::int16_t> samplesFromBytes(const std::vector<std::uint8_t>& bytes) {
    // An odd last byte is dropped: 5 bytes give 2 samples. The copy keeps the machine's byte
    // order.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

void registerAudioDefaults(const platform::Dictionary& extra) {
    platform::Dictionary defaults{
        {"music_encoder_codec", "speex"}, {"music_search_8k_cap", false},  {"music_speex_quality", 8},
        {"allow_prebuffering", true},     {"max_prebuffer_duration", 0.0}, {"use_bt_input", false},
    };
    // Applied last, so an extra entry replaces a default with the same key.
    for (const auto& [key, value] : extra) defaults[key] = value;
    platform::UserDefaults::standardUserDefaults().registerDefaults(defaults);
}

std::vector<std::int16_t> speechFixture(unsigned& rate) { return audioFixture("speech.wav", rate); }

std::vector<std::int16_t> audioFixture(const std::string& name, unsigned& rate) {
    const std::string path = std::string(VARNELLO_SOURCE_DIR) + "/tests/fixtures/audio/" + name;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    // EXPECT records the failure but lets the function run on, hence the separate return.
    EXPECT_NE(file, nullptr) << path;
    if (!file) return {};
    // Frames of more channels would not fit the buffer.
    EXPECT_EQ(info.channels, 1) << path;
    if (info.channels != 1) {
        sf_close(file);
        return {};
    }
    std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames));
    sf_read_short(file, samples.data(), info.frames);
    sf_close(file);
    // Set only on success; after a failure the caller's rate is unchanged.
    rate = static_cast<unsigned>(info.samplerate);
    return samples;
}

} // namespace testsupport
