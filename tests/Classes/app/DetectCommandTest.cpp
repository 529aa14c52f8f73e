#include "Classes/app/VQDetectCommand.h"
#include "VQQuillo/VQAudioManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

namespace {

// The espeak-ng phrase of the fixtures: speech from 0 to 2.19 s, then digital silence.
constexpr double kPhraseSeconds = 2.19;

std::vector<std::int16_t> phrase(unsigned& rate) {
    auto samples = testsupport::speechFixture(rate);
    samples.resize(std::min(samples.size(), static_cast<std::size_t>(kPhraseSeconds * rate)));
    return samples;
}

// Seconds of digital silence, or of a quiet floor.
std::vector<std::int16_t> quiet(unsigned rate, double seconds, double floor, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> value(0.0, floor);
    std::vector<std::int16_t> out(static_cast<std::size_t>(seconds * rate));
    if (floor > 0)
        for (auto& s : out) s = static_cast<std::int16_t>(value(random));
    return out;
}

struct DetectRun {
    int code;
    std::string out;
    std::string err;
};

DetectRun detect(platform::TestEnvironment& env, const std::filesystem::path& file, bool spotter = false) {
    std::ostringstream out, err;
    VQCommandIO io{out, err, [&env](const std::function<bool()>& done, double timeout) { return env.runUntil(done, timeout); }};
    const int code = VQDetectCommand::run({.file = file, .spotter = spotter}, io);
    env.drain();
    return {code, out.str(), err.str()};
}

// The times printed at the start of each line, in order.
std::vector<std::pair<double, std::string>> events(const std::string& out) {
    std::vector<std::pair<double, std::string>> found;
    const std::regex line(R"(([0-9]+\.[0-9]+) s  (voice start|end of speech))");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
        found.emplace_back(std::stod((*it)[1]), (*it)[2]);
    return found;
}

} // namespace

// A spoken phrase with a second of silence on each side: voice start and end of speech within
// 0.3 s of where the phrase is. Silence alone prints neither.
TEST(DetectCommand, PrintsWhereSpeechStartsAndEnds) {
    struct Case {
        const char* name;
        double floor;
        bool speech;
    };
    for (const Case& c : {Case{"phrase in silence", 0, true}, Case{"phrase in a quiet floor", 20, true},
                          Case{"phrase in a louder floor", 200, true}, Case{"silence alone", 0, false},
                          Case{"a quiet floor alone", 20, false}, Case{"a louder floor alone", 200, false}}) {
        SCOPED_TRACE(c.name);
        platform::TestEnvironment env;
        unsigned rate = 0;
        auto spoken = phrase(rate);
        auto audio = quiet(rate, 1.0, c.floor, 1);
        const auto middle = c.speech ? spoken : quiet(rate, kPhraseSeconds, c.floor, 3);
        audio.insert(audio.end(), middle.begin(), middle.end());
        const auto after = quiet(rate, 1.0, c.floor, 2);
        audio.insert(audio.end(), after.begin(), after.end());
        const auto file = env.dataRoot() / "phrase.wav";
        testsupport::writeWav(file, audio, rate);

        const DetectRun run = detect(env, file);
        const auto printed = events(run.out);
        if (!c.speech) {
            EXPECT_EQ(run.code, VQDetectCommand::NoSpeech);
            EXPECT_TRUE(printed.empty()) << run.out;
            continue;
        }
        EXPECT_EQ(run.code, VQDetectCommand::Found) << run.err;
        ASSERT_EQ(printed.size(), 2u) << run.out;
        EXPECT_EQ(printed[0].second, "voice start");
        EXPECT_NEAR(printed[0].first, 1.0, 0.3);
        EXPECT_EQ(printed[1].second, "end of speech");
        EXPECT_NEAR(printed[1].first, 1.0 + kPhraseSeconds, 0.3);

        // Waiting for the wake phrase, speech without it is not looked at.
        const DetectRun spotting = detect(env, file, true);
        EXPECT_EQ(spotting.code, VQDetectCommand::NoSpeech);
        EXPECT_TRUE(spotting.out.empty()) << spotting.out;
        EXPECT_NE(spotting.err.find("no wake phrase in "), std::string::npos) << spotting.err;
    }
}

// Recordings of the wake phrase (over silence, then over noise and music): every spot printed
// falls on a phrase, the first on the first phrase; a minute of other speech spots nothing.
TEST(DetectCommand, PrintsWhereTheWakePhraseIsSpoken) {
    platform::TestEnvironment env;
    const auto fixtures = std::filesystem::path(VARNELLO_SOURCE_DIR) / "tests/fixtures/audio";
    std::vector<std::pair<double, double>> phrases;
    std::ifstream times(fixtures / "wake-phrases.txt");
    for (double start, end; times >> start >> end;) phrases.emplace_back(start, end);
    ASSERT_FALSE(phrases.empty());

    const DetectRun run = detect(env, fixtures / "wake-phrases.flac", true);
    EXPECT_EQ(run.code, VQDetectCommand::Found) << run.err;
    std::vector<double> spots;
    const std::regex line(R"(([0-9]+\.[0-9]+) s  wake phrase\n)");
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), line); it != std::sregex_iterator(); ++it)
        spots.push_back(std::stod((*it)[1]));
    ASSERT_FALSE(spots.empty()) << run.out;
    // The decision smooths over 200 ms and looks back over 1 s.
    const auto onPhrase = [&](double t, const std::pair<double, double>& p) { return t >= p.first && t <= p.second + 1.5; };
    EXPECT_TRUE(onPhrase(spots.front(), phrases.front())) << run.out;
    for (double t : spots)
        EXPECT_TRUE(std::any_of(phrases.begin(), phrases.end(), [&](const auto& p) { return onPhrase(t, p); }))
            << t << " s is on no phrase";
    // Every spot is printed, in order, not only the first: most phrases are heard, each once.
    EXPECT_TRUE(std::is_sorted(spots.begin(), spots.end())) << run.out;
    std::size_t heard = 0;
    for (const auto& p : phrases) heard += std::any_of(spots.begin(), spots.end(), [&](double t) { return onPhrase(t, p); });
    EXPECT_GE(heard, phrases.size() * 2 / 3) << run.out;
    EXPECT_LE(spots.size(), phrases.size()) << run.out;
    // The speech after the first phrase is followed as in a voice search.
    EXPECT_NE(run.out.find("voice start"), std::string::npos) << run.out;

    const DetectRun other = detect(env, fixtures / "wake-other-speech.flac", true);
    EXPECT_EQ(other.code, VQDetectCommand::NoSpeech);
    EXPECT_EQ(other.out.find("wake phrase"), std::string::npos) << other.out;
    EXPECT_NE(other.err.find("no wake phrase in "), std::string::npos) << other.err;
}

TEST(DetectCommand, AFileItCannotReadFails) {
    platform::TestEnvironment env;
    const auto file = env.dataRoot() / "not-audio.wav";
    std::ofstream(file) << "not audio";
    const DetectRun run = detect(env, file);
    EXPECT_EQ(run.code, VQDetectCommand::Failure);
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find("not-audio.wav"), std::string::npos);
}

// A header whose rate no sound device runs at is refused before anything is sized by it (a
// rate near 2^31 Hz once made the trailing quiet take gigabytes).
TEST(DetectCommand, AFileWithAnImpossibleRateFails) {
    for (const std::uint32_t claimed : {0x7fffffffu, 0x80000000u, 1000000u, 100u}) {
        SCOPED_TRACE(claimed);
        platform::TestEnvironment env;
        const auto file = env.dataRoot() / "rate.wav";
        testsupport::writeWav(file, quiet(16000, 0.1, 0, 1), 16000);
        {
            // The sample rate and the byte rate of the fmt chunk, little-endian.
            std::fstream wav(file, std::ios::in | std::ios::out | std::ios::binary);
            const std::uint32_t byteRate = claimed * 2;
            const auto put = [&wav](std::streamoff at, std::uint32_t value) {
                const char bytes[4] = {char(value & 0xff), char(value >> 8 & 0xff), char(value >> 16 & 0xff), char(value >> 24)};
                wav.seekp(at);
                wav.write(bytes, 4);
            };
            put(24, claimed);
            put(28, byteRate);
        }
        const DetectRun run = detect(env, file);
        EXPECT_EQ(run.code, VQDetectCommand::Failure);
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find("rate.wav"), std::string::npos) << run.err;
    }
}
