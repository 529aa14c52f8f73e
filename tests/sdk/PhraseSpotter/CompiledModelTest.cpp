#include "library/PhraseSpotter/WakeupPhraseSpotter.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// The compiled-in model over recordings of synthetic voices it was never trained on.

namespace {

constexpr unsigned kRate = 16000;
// The audio event detector's block (125 ms).
constexpr std::size_t kBlock = 2000;
// A spot belongs to a phrase when it is decided between the phrase's start and this long after
// its end (the decision smooths over 200 ms and looks back over 1 s).
constexpr double kLate = 1.5;

// The end of each block after which the phrase was spotted; listening again starts afresh, as
// the detector does when it waits for the phrase again.
std::vector<double> spots(const std::vector<std::int16_t>& audio) {
    WakeupPhraseSpotter spotter;
    std::vector<double> found;
    for (std::size_t at = 0; at < audio.size(); at += kBlock) {
        const std::size_t n = std::min(kBlock, audio.size() - at);
        spotter.processShort(audio.data() + at, static_cast<unsigned>(n));
        if (spotter.phraseSpotted()) {
            found.push_back(static_cast<double>(at + n) / kRate);
            spotter.restart();
        }
    }
    return found;
}

std::vector<std::pair<double, double>> phraseTimes() {
    std::ifstream in(std::string(VARNELLO_SOURCE_DIR) + "/tests/fixtures/audio/wake-phrases.txt");
    std::vector<std::pair<double, double>> times;
    for (double start, end; in >> start >> end;) times.emplace_back(start, end);
    return times;
}

} // namespace

// The recording is 16 s of phrases over silence, then 16 s of phrases over music at 12 dB SNR,
// each in one voice of the synthesiser training heard most, never heard itself; they include
// phrases half a second apart and one spoken in 0.6 s. Nothing but a phrase is spotted, no phrase
// twice, all but one phrase over silence and at least half over music (of unseen voices of that
// synthesiser the model hears 94 % of phrases over silence, 76 % over music).
TEST(CompiledModel, SpotsPhrasesAndNothingElse) {
    unsigned rate = 0;
    const auto audio = testsupport::audioFixture("wake-phrases.flac", rate);
    ASSERT_EQ(rate, kRate);
    const auto phrases = phraseTimes();
    ASSERT_FALSE(phrases.empty());
    const double musicFrom = static_cast<double>(audio.size()) / kRate / 2;
    auto found = spots(audio);
    std::size_t clean = 0, heardClean = 0, heardMusic = 0;
    for (const auto& [start, end] : phrases) {
        const bool overMusic = start >= musicFrom;
        if (!overMusic) ++clean;
        const auto hit = std::find_if(found.begin(), found.end(),
                                      [start = start, end = end](double t) { return t >= start && t <= end + kLate; });
        if (hit == found.end()) continue;
        ++(overMusic ? heardMusic : heardClean);
        found.erase(hit);
    }
    const std::size_t music = phrases.size() - clean;
    ASSERT_GT(clean, 1u);
    ASSERT_GT(music, 1u);
    EXPECT_GE(heardClean + 1, clean) << heardClean << " of " << clean << " phrases over silence spotted";
    EXPECT_GE(2 * heardMusic, music) << heardMusic << " of " << music << " phrases over music spotted";
    // Twice for one phrase counts as a false wake too.
    EXPECT_TRUE(found.empty()) << "spotted where no phrase was, first at " << found.front() << " s";
}

// A minute of other sentences and near misses ("okay", "pillow", "Camillo", "OK fine" and the
// like) over silence, noise and music wakes nothing.
TEST(CompiledModel, OtherSpeechNeverWakes) {
    unsigned rate = 0;
    const auto audio = testsupport::audioFixture("wake-other-speech.flac", rate);
    ASSERT_EQ(rate, kRate);
    ASSERT_GE(audio.size(), 60u * kRate);
    const auto found = spots(audio);
    EXPECT_TRUE(found.empty()) << found.size() << " false wakes, the first at " << found.front() << " s";
}
