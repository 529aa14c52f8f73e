#include "Classes/recognition/VQDAudioMultiplexer.h"
#include "AudioEventRecorder.h"
#include "Classes/recognition/VQDAudioResampler.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <optional>

using platform::TestEnvironment;

namespace {

const std::uint8_t kChunk[4] = {1, 2, 3, 4};

void send(VQDAudioMultiplexer& fanOut) { fanOut.audioSourceAvailableBytes(nullptr, kChunk, sizeof kChunk); }

} // namespace

TEST(VQDAudioMultiplexer, LateJoinerGetsRateAndStartBeforeItsFirstData) {
    TestEnvironment env;
    VQDAudioMultiplexer fanOut;
    auto early = std::make_shared<AudioEventRecorder>();
    auto late = std::make_shared<AudioEventRecorder>();
    fanOut.addAudioDestination(early);
    fanOut.audioSourceSetInputSampleRate(nullptr, 44100);
    fanOut.audioSourceWillBeginSending(nullptr);
    fanOut.audioSourceWillBeginSending(nullptr); // a second start reaches nobody
    send(fanOut);
    fanOut.addAudioDestination(late);
    send(fanOut);
    EXPECT_EQ(early->events(), (std::vector<std::string>{"rate 44100", "begin", "data", "data"}));
    EXPECT_EQ(late->events(), (std::vector<std::string>{"rate 44100", "begin", "data"}));
}

TEST(VQDAudioMultiplexer, RemoveAnswersByWhetherTheDestinationWasThereAndSending) {
    TestEnvironment env;
    VQDAudioMultiplexer fanOut;
    auto idle = std::make_shared<AudioEventRecorder>();
    auto sending = std::make_shared<AudioEventRecorder>();
    std::optional<bool> unknownAnswer, idleAnswer, sendingAnswer;

    fanOut.removeAudioDestination(std::make_shared<AudioEventRecorder>(), [&](bool ok) { unknownAnswer = ok; });
    fanOut.addAudioDestination(idle);
    fanOut.removeAudioDestination(idle, [&](bool ok) { idleAnswer = ok; });
    fanOut.addAudioDestination(sending);
    fanOut.audioSourceWillBeginSending(nullptr);
    fanOut.removeAudioDestination(sending, [&](bool ok) { sendingAnswer = ok; });
    EXPECT_FALSE(unknownAnswer.has_value()); // answers come on the main queue
    env.drain();

    EXPECT_EQ(unknownAnswer, false);
    EXPECT_EQ(idleAnswer, true);
    EXPECT_TRUE(idle->events().empty());
    EXPECT_EQ(sendingAnswer, true);
    EXPECT_EQ(sending->events(), (std::vector<std::string>{"begin", "finish"}));
    EXPECT_TRUE(fanOut.audioDestinations().empty());
}

TEST(VQDAudioMultiplexer, FinishReportsFailureOfAnyBranchAndResetsTheStream) {
    TestEnvironment env;
    VQDAudioMultiplexer fanOut;
    auto good = std::make_shared<AudioEventRecorder>();
    auto cancelledStage = std::make_shared<VQDAudioResampler>(); // a cancelled stage finishes with false
    cancelledStage->audioSourceDidCancel(nullptr, nullptr);
    fanOut.addAudioDestination(good);
    fanOut.addAudioDestination(cancelledStage);
    fanOut.audioSourceWillBeginSending(nullptr);
    std::optional<bool> answer;
    fanOut.audioSourceDidFinishSending(nullptr, [&](bool ok) { answer = ok; });
    env.drain();
    EXPECT_EQ(answer, false);
    EXPECT_FALSE(fanOut.isSending());

    VQDAudioMultiplexer empty;
    std::optional<bool> emptyAnswer;
    bool cancelled = false;
    empty.audioSourceDidFinishSending(nullptr, [&](bool ok) { emptyAnswer = ok; });
    empty.audioSourceDidCancel(nullptr, [&] { cancelled = true; });
    env.drain();
    EXPECT_EQ(emptyAnswer, true);
    EXPECT_TRUE(cancelled);
}

// A branch that gives up is detached and cancelled alone: the other branches keep their audio.
TEST(VQDAudioMultiplexer, RefusingBranchLeavesTheOthersUntouched) {
    TestEnvironment env;
    VQDAudioMultiplexer fanOut;
    auto first = std::make_shared<AudioEventRecorder>();
    auto refusing = std::make_shared<AudioEventRecorder>();
    auto last = std::make_shared<AudioEventRecorder>();
    refusing->refuseData = true;
    for (auto& d : {first, refusing, last}) {
        fanOut.addAudioDestination(d);
    }
    fanOut.audioSourceWillBeginSending(nullptr);
    send(fanOut);
    send(fanOut);

    EXPECT_EQ(refusing->events(), (std::vector<std::string>{"begin", "refused", "cancel"}));
    EXPECT_EQ(first->events(), (std::vector<std::string>{"begin", "data", "data"}));
    EXPECT_EQ(last->events(), (std::vector<std::string>{"begin", "data", "data"}));
    EXPECT_FALSE(fanOut.containsAudioDestination(refusing.get()));
    EXPECT_EQ(fanOut.audioDestinations().size(), 2u);
}

TEST(VQDAudioMultiplexer, CaughtUpRunsOnceEveryBranchHasCaughtUp) {
    TestEnvironment env;
    VQDAudioMultiplexer fanOut;
    auto a = std::make_shared<AudioEventRecorder>();
    auto b = std::make_shared<AudioEventRecorder>();
    fanOut.addAudioDestination(a);
    fanOut.addAudioDestination(b);
    int runs = 0;
    fanOut.audioSourceRunBlockWhenCaughtUp(nullptr, [&] { ++runs; });
    env.drain();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(a->events(), (std::vector<std::string>{"caughtUp"}));
    EXPECT_EQ(b->events(), (std::vector<std::string>{"caughtUp"}));
}
