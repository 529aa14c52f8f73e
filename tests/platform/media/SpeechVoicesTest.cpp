/*
 * Checks which voices the synthesizer offers and how a speech rate becomes words per minute.
 */
#include "platform/foundation/TestEnvironment.h"
#include "platform/media/SpeechSynthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

// espeak-ng's installed voices, with their regions in capitals, unless a test installs its own.
TEST(SpeechVoicesTest, TheEnginesVoicesOrATestsOwn) {
    TestEnvironment env;
    const auto voices = SpeechSynthesizer::speechVoices();
    // The comparison is exact, so en-GB and en-gb are different languages here.
    auto has = [&](const std::string& language) {
        return std::any_of(voices.begin(), voices.end(), [&](const SpeechVoice& v) { return v.language == language; });
    };
    EXPECT_TRUE(has("en-GB"));
    EXPECT_TRUE(has("en-US"));
    EXPECT_FALSE(has("en-gb"));
    EXPECT_TRUE(SpeechSynthesizer::voiceWithLanguage("en-GB"));
    EXPECT_FALSE(SpeechSynthesizer::voiceWithLanguage("xx-YY"));

    // The test's list replaces the engine's voices instead of adding to them, so en-GB can no
    // longer be found.
    SpeechSynthesizer::setVoicesForTesting(std::vector<SpeechVoice>{{"fr-FR", "fr"}});
    EXPECT_EQ(SpeechSynthesizer::speechVoices(), (std::vector<SpeechVoice>{{"fr-FR", "fr"}}));
    EXPECT_FALSE(SpeechSynthesizer::voiceWithLanguage("en-GB"));
}

// The speed does not climb in one straight line from 80 to 450: 15 % of that whole span would give
// 80 + 0.15 * 370, about 135, where 108 is expected. The part below the default rate is less
// steep.
TEST(SpeechVoicesTest, RatesSpanTheEnginesSpeeds) {
    EXPECT_EQ(SpeechSynthesizer::wordsPerMinuteForRate(SpeechSynthesizer::kMinimumSpeechRate), 80);
    EXPECT_EQ(SpeechSynthesizer::wordsPerMinuteForRate(SpeechSynthesizer::kDefaultSpeechRate), 175);
    EXPECT_EQ(SpeechSynthesizer::wordsPerMinuteForRate(SpeechSynthesizer::kMaximumSpeechRate), 450);
    // A rate below the minimum is held at the slowest speed.
    EXPECT_EQ(SpeechSynthesizer::wordsPerMinuteForRate(-1), 80);
    // The slow speech of old systems: 15 % of the way up.
    EXPECT_EQ(SpeechSynthesizer::wordsPerMinuteForRate(0.15f), 108);
}
