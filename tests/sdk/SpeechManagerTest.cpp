#include "VQQuillo/VQSpeechManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/media/SpeechSynthesizer.h"

#include <gtest/gtest.h>

using platform::TestEnvironment;

namespace {

struct SpeechFixture {
    TestEnvironment env;
    std::vector<std::string> order;

    SpeechFixture() {
        // 0.1 s of speech per character, so utterances end as the test clock moves.
        platform::SpeechSynthesizer::setSynthesisForTesting([](const std::string& text, const std::string&, unsigned& rate) {
            rate = 1000;
            return std::vector<std::int16_t>(text.size() * 100, 1);
        });
        platform::NotificationCenter::defaultCenter().addObserver(
            VQSpeechManagerDidFinishSpeakingNotification, nullptr,
            [this](const platform::Notification&) { order.push_back("notification"); });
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
        ((*speech).*c.interrupt)();
        EXPECT_FALSE(speech->isSpeaking()); // at once, not at a word boundary
        f.env.drain();
        EXPECT_EQ(f.order, (std::vector<std::string>{"notification", "completion"}));
        f.env.advance(5);
        EXPECT_EQ(f.order.size(), 2u);
    }
}
