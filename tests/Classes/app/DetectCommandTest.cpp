#include "Classes/app/VQDetectCommand.h"
#include "VQQuillo/VQAudioManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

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

        // Waiting for the wake phrase, speech alone is not looked at (the compiled-in model
        // has no trained weights, so the phrase never comes).
        const DetectRun spotting = detect(env, file, true);
        EXPECT_EQ(spotting.code, VQDetectCommand::NoSpeech);
        EXPECT_TRUE(spotting.out.empty()) << spotting.out;
    }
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
