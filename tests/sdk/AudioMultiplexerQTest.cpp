#include "SdkAudioRecorder.h"
#include "VQQuillo/VQAudioEncoderSpeex.h"
#include "VQQuillo/VQAudioMultiplexerQ.h"
#include "VQQuillo/VQAudioResampler.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

using platform::TestEnvironment;
using Events = std::vector<std::string>;

namespace {
VQAudioData chunk() { return std::make_shared<const platform::Data>(64, 1); }
} // namespace

TEST(AudioMultiplexerQ, LateJoinersGetRateAndStartBeforeTheirFirstData) {
    TestEnvironment env;
    auto fanOut = std::make_shared<VQAudioMultiplexerQ>();
    auto early = std::make_shared<SdkAudioRecorder>();
    auto late = std::make_shared<SdkAudioRecorder>();
    auto lateNoRate = std::make_shared<SdkAudioRecorder>();
    lateNoRate->takesRate = false;
    fanOut->addAudioDestination(early);
    fanOut->audioSourceSetInputSampleRate(nullptr, 16000);
    fanOut->audioSourceWillBeginSending(nullptr);
    fanOut->audioSourceWillBeginSending(nullptr); // a second start reaches nobody
    fanOut->audioSourceAvailableData(nullptr, chunk());
    fanOut->addAudioDestination(late);
    fanOut->addAudioDestination(lateNoRate);
    auto data = chunk();
    fanOut->audioSourceAvailableData(nullptr, data);

    EXPECT_EQ(early->events(), (Events{"rate 16000", "begin", "data", "data"}));
    EXPECT_EQ(late->events(), (Events{"rate 16000", "begin", "data"}));
    EXPECT_EQ(lateNoRate->events(), (Events{"begin", "data"}));
    // The very object goes to every branch, naming the fan-out as its source.
    EXPECT_EQ(late->data().back(), data);
    EXPECT_EQ(early->data().back(), data);
    EXPECT_EQ(late->sources().back(), fanOut.get());
}

TEST(AudioMultiplexerQ, RemoveAnswersByWhetherListedAndSending) {
    TestEnvironment env;
    struct Case {
        const char* name;
        bool listed;
        bool sending;
        bool answer;
        Events removedHears;
    };
    for (const Case& c : {Case{"not listed", false, true, false, {}}, Case{"idle", true, false, true, {}},
                          Case{"sending", true, true, true, {"begin", "finish+handler"}}}) {
        SCOPED_TRACE(c.name);
        auto fanOut = std::make_shared<VQAudioMultiplexerQ>();
        auto d = std::make_shared<SdkAudioRecorder>();
        if (c.listed) {
            fanOut->addAudioDestination(d);
        }
        if (c.sending) {
            fanOut->audioSourceWillBeginSending(nullptr);
        }
        std::optional<bool> answer;
        fanOut->removeAudioDestination(d, [&](bool ok) { answer = ok; });
        EXPECT_FALSE(answer.has_value()); // always on the main queue, later
        env.drain();
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(d->controlEvents(), c.removedHears);
        EXPECT_TRUE(fanOut->audioDestinations().empty());
    }
}

TEST(AudioMultiplexerQ, GroupedCompletionsWaitForEveryBranchAndReportAnyFailure) {
    TestEnvironment env;
    // A branch that fails its finish: a resampler that was cancelled before.
    auto failing = std::make_shared<VQAudioResampler>();
    failing->setInputSampleRate(16000);
    failing->setOutputSampleRate(16000);
    failing->audioSourceDidCancel(nullptr, nullptr);
    auto fine = std::make_shared<SdkAudioRecorder>();

    struct Case {
        const char* name;
        std::vector<std::shared_ptr<VQAudioDestination>> branches;
        bool answer;
    };
    for (const Case& c : {Case{"none", {}, true}, Case{"fine", {fine}, true}, Case{"one fails", {fine, failing}, false}}) {
        SCOPED_TRACE(c.name);
        auto fanOut = std::make_shared<VQAudioMultiplexerQ>();
        for (auto& b : c.branches) {
            fanOut->addAudioDestination(b);
        }
        fanOut->audioSourceWillBeginSending(nullptr);
        std::optional<bool> finished;
        int cancelled = 0;
        int caughtUp = 0;
        fanOut->audioSourceRunBlockWhenCaughtUp(nullptr, [&] { ++caughtUp; });
        fanOut->audioSourceDidFinishSending(nullptr, [&](bool ok) { finished = ok; });
        fanOut->audioSourceDidCancel(nullptr, [&] { ++cancelled; });
        env.drain();
        EXPECT_EQ(finished, c.answer);
        EXPECT_EQ(cancelled, 1);
        EXPECT_EQ(caughtUp, 1);
        // The next stream starts clean: the start is passed on again.
        auto probe = std::make_shared<SdkAudioRecorder>();
        fanOut->addAudioDestination(probe);
        fanOut->audioSourceWillBeginSending(nullptr);
        EXPECT_EQ(probe->controlEvents(), (Events{"begin"}));
    }
}

// The detector never calls back: the fan-out's own handler then never runs, but the fan-out
// and its other branches go on working.
TEST(AudioMultiplexerQ, SurvivesADestinationThatNeverAnswers) {
    TestEnvironment env;
    auto fanOut = std::make_shared<VQAudioMultiplexerQ>();
    auto silent = std::make_shared<SdkAudioRecorder>();
    silent->neverAnswers = true;
    auto other = std::make_shared<SdkAudioRecorder>();
    fanOut->addAudioDestination(silent);
    fanOut->addAudioDestination(other);
    fanOut->audioSourceWillBeginSending(nullptr);
    bool finished = false;
    fanOut->audioSourceDidFinishSending(nullptr, [&](bool) { finished = true; });
    env.drain();
    EXPECT_FALSE(finished);
    fanOut->audioSourceWillBeginSending(nullptr);
    fanOut->audioSourceAvailableData(nullptr, chunk());
    std::optional<bool> removed;
    fanOut->removeAudioDestination(other, [&](bool ok) { removed = ok; });
    env.drain();
    EXPECT_EQ(removed, true);
    EXPECT_EQ(other->controlEvents(), (Events{"begin", "finish+handler", "begin", "finish+handler"}));
}

// A cancelled query encoder answers data by giving up on its source. That source is the
// fan-out, which drops that branch alone: the resampler above and the detector keep running.
TEST(AudioMultiplexerQ, ACancellingBranchStopsOnlyItself) {
    TestEnvironment env;
    auto resampler = std::make_shared<VQAudioResampler>();
    auto fanOut = std::make_shared<VQAudioMultiplexerQ>();
    auto detector = std::make_shared<SdkAudioRecorder>();
    auto encoder = VQAudioEncoderBase::encoderOfType("speex");
    auto streamer = std::make_shared<SdkAudioRecorder>();
    resampler->setInputSampleRate(16000);
    resampler->setOutputSampleRate(16000);
    resampler->setAudioDestination(fanOut);
    encoder->setAudioDestination(streamer);
    fanOut->addAudioDestination(detector);
    fanOut->addAudioDestination(encoder);
    resampler->audioSourceWillBeginSending(nullptr);
    resampler->audioSourceAvailableData(nullptr, chunk());
    env.drain();
    // The streamer gives up on the encoder.
    encoder->audioDestinationDidCancel(streamer.get());
    for (int i = 0; i < 3; ++i) {
        resampler->audioSourceAvailableData(nullptr, chunk());
    }
    env.drain();

    EXPECT_FALSE(resampler->isCancelled());
    EXPECT_EQ(fanOut->audioDestinations().size(), 1u);
    EXPECT_EQ(detector->events(), (Events{"rate 16000", "begin", "data", "data", "data", "data"}));
    std::optional<bool> finished;
    resampler->audioSourceDidFinishSending(nullptr, [&](bool ok) { finished = ok; });
    env.drain();
    EXPECT_EQ(finished, true);
}
