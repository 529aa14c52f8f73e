#include "VQQuillo/VQSpeechManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/media/SpeechSynthesizer.h"
#include "platform/system/ApplicationHost.h"
#include "platform/system/Locale.h"

#include <algorithm>

#include <gtest/gtest.h>

using platform::TestEnvironment;

namespace {

struct SpeechFixture {
    TestEnvironment env;
    std::vector<std::string> order;
    platform::ScopedObserver finished; // after what it writes to: it goes first

    SpeechFixture() {
        // 0.1 s of speech per character, so utterances end as the test clock moves.
        platform::SpeechSynthesizer::setSynthesisForTesting([](const std::string& text, const std::string&, unsigned& rate) {
            rate = 1000;
            return std::vector<std::int16_t>(text.size() * 100, 1);
        });
        auto& center = platform::NotificationCenter::defaultCenter();
        finished = platform::ScopedObserver(
            center, center.addObserver(VQSpeechManagerDidFinishSpeakingNotification, nullptr,
                                       [this](const platform::Notification&) { order.push_back("notification"); }));
    }
};

} // namespace

TEST(SpeechManager, AnUtteranceEndsWithTheNotificationThenItsCompletion) {
    SpeechFixture f;
    auto speech = VQSpeechManager::instance();
    EXPECT_FALSE(speech->isSpeaking());
    speech->speak("hello", [&] { f.order.push_back("completion"); });
    EXPECT_TRUE(speech->isSpeaking());
    f.env.advance(0.4);
    EXPECT_TRUE(f.order.empty());
    f.env.advance(0.2);
    f.env.drain();
    EXPECT_EQ(f.order, (std::vector<std::string>{"notification", "completion"}));
    EXPECT_FALSE(speech->isSpeaking());
}

TEST(SpeechManager, StoppingOrResettingMidSentenceStillEndsTheWait) {
    struct Case {
        const char* name;
        void (VQSpeechManager::*interrupt)();
    };
    const Case cases[] = {{"stop", &VQSpeechManager::stopSpeaking}, {"reset", &VQSpeechManager::reset}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpeechFixture f;
        auto speech = VQSpeechManager::instance();
        speech->speak("a long answer", [&] { f.order.push_back("completion"); });
        ASSERT_TRUE(speech->isSpeaking());
        f.env.drain(); // the request reaches the synthesizer by way of the main queue
        ((*speech).*c.interrupt)();
        EXPECT_FALSE(speech->isSpeaking()); // at once, not at a word boundary
        f.env.drain();
        EXPECT_EQ(f.order, (std::vector<std::string>{"notification", "completion"}));
        f.env.advance(5);
        EXPECT_EQ(f.order.size(), 2u);
    }
}

namespace {

// Installed voices en-US, en-GB, fr-FR and he-IL; the synthesis records the language it was asked for.
struct VoiceFixture : SpeechFixture {
    std::shared_ptr<std::vector<std::string>> asked = std::make_shared<std::vector<std::string>>();
    VoiceFixture() {
        platform::SpeechSynthesizer::setVoicesForTesting(
            std::vector<platform::SpeechVoice>{{"en-US", "us"}, {"en-GB", "gb"}, {"fr-FR", "fr"}, {"he-IL", "he"}});
        platform::SpeechSynthesizer::setSynthesisForTesting(
            [asked = asked](const std::string& text, const std::string& language, unsigned& rate) {
                asked->push_back(language);
                rate = 1000;
                return std::vector<std::int16_t>(text.size() * 100, 1);
            });
    }
};

} // namespace

TEST(SpeechManager, AnswersGetAVoiceForTheirLanguage) {
    struct Case {
        const char* language;
        const char* locale;
        const char* asked; // "": the default voice
        bool supported;
    };
    const Case cases[] = {{"en", "en_GB", "en-GB", true}, {"en", "fr_FR", "en-US", true}, {"fr", "en_US", "fr-FR", true},
                          {"iw", "en_US", "he-IL", true}, {"pt", "en_US", "", false},     {"", "en_US", "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " under " + c.locale);
        VoiceFixture f;
        platform::Locale::setCurrent(c.locale);
        if (*c.language) {
            EXPECT_EQ(VQSpeechManager::supportsLanguage(c.language), c.supported);
        }
        VQSpeechManager::instance()->speak("hello", c.language, false);
        f.env.drain();
        EXPECT_EQ(*f.asked, std::vector<std::string>{c.asked});
        platform::Locale::resetForTesting();
    }
    // A regional voice answers a bare language by its prefix.
    VoiceFixture f;
    platform::SpeechSynthesizer::setVoicesForTesting(std::vector<platform::SpeechVoice>{{"nl-BE", "be"}});
    EXPECT_EQ(VQSpeechManager::voiceForLanguage("nl"), std::nullopt);
    platform::SpeechSynthesizer::setVoicesForTesting(std::vector<platform::SpeechVoice>{{"nl-NL-x-north", "n"}});
    EXPECT_EQ(VQSpeechManager::voiceForLanguage("nl")->name, "n");
}

TEST(SpeechManager, InactiveApplicationsSpeakNothingButStillReport) {
    VoiceFixture f;
    platform::ApplicationHost host(std::make_shared<platform::ApplicationDelegate>());
    host.launch();
    auto speech = VQSpeechManager::instance();
    speech->speak("first", [&] { f.order.push_back("first"); });
    EXPECT_TRUE(speech->isSpeaking());
    f.env.advance(0.1);
    // Backgrounded mid-sentence: the next answer is skipped and reports at once; the stored
    // completion of the first runs then, once.
    host.enterBackground();
    speech->speak("second", [&] { f.order.push_back("second"); });
    EXPECT_TRUE(speech->isSpeaking());
    f.env.drain();
    EXPECT_EQ(f.order, (std::vector<std::string>{"notification", "first", "second"}));
    EXPECT_EQ(*f.asked, std::vector<std::string>{""});
    f.env.advance(1);
    f.env.drain();
    // The first utterance's own end finds no completion left to run.
    EXPECT_EQ(std::count(f.order.begin(), f.order.end(), "first"), 1);
}

TEST(SpeechManager, ACutOffUtteranceReportsNothing) {
    VoiceFixture f;
    auto speech = VQSpeechManager::instance();
    speech->speak("a long first answer", [&] { f.order.push_back("first"); });
    f.env.advance(0.5);
    speech->speak("next", [&] { f.order.push_back("next"); });
    f.env.drain();
    EXPECT_TRUE(f.order.empty());
    EXPECT_TRUE(speech->isSpeaking());
    f.env.advance(0.5);
    f.env.drain();
    EXPECT_EQ(f.order, (std::vector<std::string>{"notification", "next"}));
}
