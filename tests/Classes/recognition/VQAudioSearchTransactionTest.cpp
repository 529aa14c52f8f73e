/*
 * Runs whole searches from a tone file or stored bytes, through the transaction and a real
 * loopback connection, to the answer at the delegate. The fixture owns the test environment, whose
 * clock moves only when a test advances it, while capture and network run on real threads. Tests
 * therefore wait with runUntil for what those threads do and use advance for recording lengths and
 * retry timers. ResultsRecorder notes the outcome and the test clock's time of it, from which the
 * tests tell whether an answer came early, at the maximum length or after the last retry.
 */
#include "Classes/recognition/VQAudioSearchTransaction.h"
#include "Classes/net/PeravoGrabber.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "VQSocketFileStreamerTestServer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioSession.h"
#include "support/AudioFixtures.h"
#include "support/LoopbackServer.h"
#include "tools/service/ResultFixtures.h"
#include "tools/service/SpeexUploadParser.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

using platform::AudioCaptureUnit;
using platform::TestEnvironment;
using platform::UserDefaults;
using testsupport::UploadTestServer;

namespace {

// Keeps the outcome of one search. Nothing sets done back, so a further search needs a new
// recorder.
class ResultsRecorder : public VQAudioSearchTransactionDelegate {
public:
    void searchTransactionDidReceiveResults(VQAudioSearchTransaction&, const platform::Data& data) override {
        results = data;
        done = true;
        // Taken from the test clock at delivery, so it can be compared with a start time read from
        // env_.clock().
        answerUptime = platform::Clock::current()->uptime();
    }
    void searchTransactionDidFail(VQAudioSearchTransaction&) override {
        failed = true;
        done = true;
        answerUptime = platform::Clock::current()->uptime();
    }
    platform::Data results;
    bool failed = false;
    bool done = false;
    double answerUptime = 0;
};

std::string dataText(const platform::Data& data) { return std::string(data.begin(), data.end()); }

struct ParsedUpload {
    bool valid = false;
    int sampleRate = 0;
    double seconds = 0;
};

// The parser is finished only if it accepted the body. Rate and length are filled in either way,
// so look at valid first.
ParsedUpload parseUpload(const platform::Data& body) {
    service::SpeexUploadParser parser;
    ParsedUpload parsed;
    parsed.valid = parser.push(body) && parser.finish();
    parsed.sampleRate = parser.sampleRate();
    parsed.seconds = parser.seconds();
    return parsed;
}

class VQAudioSearchTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::registerAudioDefaults({{"should_use_port", "auto"}, {"should_use_port_80", false}});
        auto answer = service::ResultFixtures().recognitionAnswer("one-track");
        // A fatal failure in SetUp keeps the test body from running, so no test starts with an
        // empty fixture.
        ASSERT_TRUE(answer);
        fixture_ = *answer;
    }

    // The microphone reads a tone file of the given length in real time on the test clock.
    std::shared_ptr<VQDAudioManager> managerReadingTone(double seconds) {
        auto path = env_.dataRoot() / "tone.wav";
        // The tone is written at 44100 Hz, while the upload is expected at 16000 Hz, so the
        // recording has to be resampled on its way.
        testsupport::writeToneWav(path, 440, 44100, seconds);
        // This is the shared manager, so a test that records several times resets it between the
        // runs.
        auto manager = VQDAudioManager::sharedInstance();
        EXPECT_TRUE(manager->audioIO()->setInputFile(path, AudioCaptureUnit::Pacing::RealTime));
        return manager;
    }

    std::shared_ptr<VQAudioSearchTransaction> transactionTo(const std::string& url) {
        auto transaction = std::make_shared<VQAudioSearchTransaction>();
        transaction->setUrlStr(url);
        // Takes the recorder that is current now. A test that replaces recorder_ has to do so
        // before this call.
        transaction->setDelegate(recorder_);
        return transaction;
    }

    // Moves the test clock in steps until the answer is in or the time is up, never ahead of the
    // real time spent: capture, upload and answer run on real threads, and a clock running ahead
    // of them on a loaded machine would time answers late and cut recordings short. With the
    // length of a tone shorter than the search, the clock also waits at the tone's end for the
    // capture thread to have read it all.
    void advanceUntilAnswered(double seconds, std::optional<double> toneSeconds = std::nullopt) {
        const auto realStart = std::chrono::steady_clock::now();
        const auto realElapsed = [&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
        };
        for (double t = 0; t < seconds && !recorder_->done; t += 0.1) {
            // The window is as wide as one step, so the wait happens once even though t is a sum
            // of rounded tenths. For a tone of 2.0 s it is the step where t is about 2.0.
            if (toneSeconds && t >= *toneSeconds && t < *toneSeconds + 0.1) {
                ASSERT_TRUE(env_.runUntil([&] { return !VQDAudioManager::sharedInstance()->audioIO()->isCapturing(); }));
            }
            env_.advance(0.1);
            (void)env_.runUntil([&] { return recorder_->done || realElapsed() >= t + 0.1; }, 1.0);
        }
        // The clock stands still from here on, but an answer already under way may still arrive. A
        // failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(env_.runUntil([&] { return recorder_->done; }));
    }

    // Declared first and so destroyed last, after the recorder and the fixture text.
    TestEnvironment env_;
    std::shared_ptr<ResultsRecorder> recorder_ = std::make_shared<ResultsRecorder>();
    // The fixture as the local service sends it: its own address in the preview URLs.
    std::string serviceAnswer(std::uint16_t port) const {
        return service::ResultFixtures::withServiceHost(fixture_, "127.0.0.1:" + std::to_string(port));
    }

    // The answer before any host is put in. UploadTestServer is given it as it is, so those tests
    // compare with this text and not with serviceAnswer().
    std::string fixture_;
};

} // namespace

TEST_F(VQAudioSearchTransactionTest, InitialState) {
    VQAudioSearchTransaction transaction;
    EXPECT_FLOAT_EQ(transaction.networkTimeout(), 10.0f);
    EXPECT_EQ(transaction.errorMessage(), "");
    EXPECT_EQ(VQAudioSearchTransaction::searchURLString("search.example"),
              "https://search.example/v2/?method=search&type=identify&lang=all&recordsPerPage=7");
    // A prebuffer of 0 leaves its parameter out. Numbers are written with six decimals, and the
    // extra text is appended unchanged, so it brings its own ampersand.
    EXPECT_EQ(VQAudioSearchTransaction::liveQueryString(16000, 0, "&network=wifi"), "&rate=16000.000000&network=wifi");
    EXPECT_EQ(VQAudioSearchTransaction::liveQueryString(8000, 1.5, ""), "&rate=8000.000000&prebuffer=1.500000");
}

TEST_F(VQAudioSearchTransactionTest, ARecognisedFileReachesTheServiceAsAValidSpeexStreamOfItsLength) {
    service::VarnelloService service;
    auto port = service.start(0);
    ASSERT_TRUE(port);
    auto manager = managerReadingTone(2.0);
    auto transaction = transactionTo("http://127.0.0.1:" + std::to_string(*port) + VQAudioSearchTransaction::kSearchPathAndQuery);
    // Longer than the tone of 2.0 s, so the uploaded length below comes from the tone and not from
    // this limit.
    transaction->setMaximumSearchLength(3.0);

    // Starts as true so that the check below also fails if the notification is never posted.
    bool recordingWhenAnnounced = true;
    auto& center = platform::NotificationCenter::defaultCenter();
    platform::ScopedObserver observer(
        center, center.addObserver(kUserWillStartRecordingNotification, nullptr,
                                   [&](const platform::Notification&) { recordingWhenAnnounced = manager->isRecording(); }));
    // The test clock does not move between this line and the start, which is why the start time
    // can be compared exactly.
    const double startDate = platform::Date::now().timeIntervalSinceReferenceDate();
    transaction->startStreamingWithAudioManager(manager, "&network=wifi");
    EXPECT_FALSE(recordingWhenAnnounced);
    EXPECT_TRUE(manager->isRecording());
    EXPECT_DOUBLE_EQ(transaction->queryStartTime(), startDate);

    advanceUntilAnswered(5.0, 2.0);
    EXPECT_FALSE(recorder_->failed);
    // The service answers gzip, inflated on the way, with its own address in the preview URLs.
    EXPECT_EQ(dataText(recorder_->results), serviceAnswer(*port));

    // The service notes the upload just after answering.
    ASSERT_TRUE(env_.runUntil([&] { return service.recognition().uploads().size() == 1; }));
    auto uploads = service.recognition().uploads();
    EXPECT_TRUE(uploads[0].valid) << uploads[0].error;
    EXPECT_TRUE(uploads[0].answerGzipped);
    EXPECT_EQ(uploads[0].sampleRate, 16000);
    // The tolerance is two and a half Speex frames of 20 ms.
    EXPECT_NEAR(uploads[0].seconds, 2.0, 0.05);
    // The transaction adds the rate first and then the caller's text to the URL it was given.
    EXPECT_EQ(uploads[0].target, std::string(VQAudioSearchTransaction::kSearchPathAndQuery) + "&rate=16000.000000&network=wifi");
    EXPECT_FALSE(manager->isRecording());
}

TEST_F(VQAudioSearchTransactionTest, AnswersReachTheDelegateWhateverTheirCodingFramingAndTiming) {
    struct Case {
        bool gzip;
        bool chunked;
        bool early;
    };
    std::vector<Case> cases;
    for (bool gzip : {false, true})
        for (bool chunked : {false, true})
            for (bool early : {false, true}) cases.push_back({gzip, chunked, early});
    // Two codings, two framings and two timings make eight searches, each with its own server,
    // recorder and transaction.
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << "gzip " << c.gzip << " chunked " << c.chunked << " early " << c.early);
        // The old recorder is already done, and advanceUntilAnswered would return at once with it.
        recorder_ = std::make_shared<ResultsRecorder>();
        testsupport::UploadAnswer answer{.body = fixture_, .gzip = c.gzip, .chunked = c.chunked};
        if (c.early) answer.earlyAfterBytes = 2000; // about half a second of audio
        UploadTestServer server(answer);
        auto manager = managerReadingTone(2.0);
        auto transaction = transactionTo(server.url(VQAudioSearchTransaction::kSearchPathAndQuery));
        transaction->setMaximumSearchLength(3.0);
        const double start = env_.clock().uptime();
        transaction->startStreamingWithAudioManager(manager);

        advanceUntilAnswered(5.0, 2.0);
        EXPECT_FALSE(recorder_->failed);
        EXPECT_EQ(dataText(recorder_->results), fixture_);
        ASSERT_TRUE(env_.runUntil([&] { return server.uploads().size() == 1; }));
        auto upload = server.uploads()[0];
        EXPECT_EQ(upload.answeredEarly, c.early);
        if (c.early) {
            // An early answer has to arrive before the tone of 2.0 s has even been recorded.
            EXPECT_LT(recorder_->answerUptime - start, 2.0);
            // The upload was broken off, so its closing chunk is missing and the body is not
            // parsed as a full stream.
            EXPECT_FALSE(upload.lastChunk);
        } else {
            ParsedUpload parsed = parseUpload(upload.body);
            EXPECT_TRUE(upload.lastChunk);
            EXPECT_TRUE(parsed.valid);
            EXPECT_NEAR(parsed.seconds, 2.0, 0.05);
            // Without an early answer the search lasts to its maximum length of 3.0 s, although
            // the tone has ended after 2.0 s.
            EXPECT_GE(recorder_->answerUptime - start, 3.0);
        }
        // The recording has to be over before the shared manager is reset, and the next case needs
        // a fresh manager.
        EXPECT_TRUE(env_.runUntil([&] { return !manager->isRecording(); }));
        VQDAudioManager::resetForTesting();
    }
}

TEST_F(VQAudioSearchTransactionTest, AnEarlyAnswerStopsTheRecordingAtOnce) {
    service::ServiceConfig config;
    config.recognition.timing = service::AnswerTiming::Early;
    config.recognition.earlyAfterPackets = 50; // one second of audio
    service::VarnelloService service(config);
    auto port = service.start(0);
    ASSERT_TRUE(port);
    // The tone outlasts the maximum length of 5.0 s, so the end of the file cannot be what stops
    // the recording. For the same reason no tone length is passed to advanceUntilAnswered.
    auto manager = managerReadingTone(6.0);
    auto transaction = transactionTo("http://127.0.0.1:" + std::to_string(*port) + VQAudioSearchTransaction::kSearchPathAndQuery);
    transaction->setMaximumSearchLength(5.0);
    const double start = env_.clock().uptime();
    transaction->startStreamingWithAudioManager(manager);

    advanceUntilAnswered(5.0);
    EXPECT_EQ(dataText(recorder_->results), serviceAnswer(*port));
    // The service answers after 50 packets of 20 ms, which is 1.0 s of audio. The bound leaves
    // another second for delivery and is still far below the 5.0 s limit.
    EXPECT_LT(recorder_->answerUptime - start, 2.0);
    // No more time passes: the recording ends without waiting for the maximum length.
    EXPECT_TRUE(env_.runUntil([&] { return !manager->isRecording(); }));
    EXPECT_FALSE(transaction->isRecording());
    ASSERT_TRUE(env_.runUntil([&] { return service.recognition().uploads().size() == 1; }));
    EXPECT_TRUE(service.recognition().uploads()[0].answeredEarly);
}

// Each pass of the loop waits for one failed attempt and then moves the clock by one retry
// interval, so the retries happen at exact times however slow the machine is.
TEST_F(VQAudioSearchTransactionTest, ADroppingServerIsRetriedForTheRetryDurationThenFails) {
    testsupport::ClosingServer closing;
    auto transaction = transactionTo(closing.url(VQAudioSearchTransaction::kSearchPathAndQuery));
    const double start = env_.clock().uptime();
    transaction->startStreamingWithPrerecordedAudioData(platform::Data(100, 7));

    int attempts = 0;
    // The bound lies well above the 21 attempts expected, so endless retrying ends the loop and
    // fails the checks instead of hanging.
    while (!recorder_->done && attempts < 40) {
        auto streamer = transaction->streamer();
        // Wait for this attempt to fail (its retry is then a timer ahead of the clock) or for the
        // final report. Work merely posted to the main loop is not the retry: moving the clock
        // before the attempt has failed would push every later attempt back.
        ASSERT_TRUE(env_.runUntil([&] {
            // Only a deadline later than now counts as the retry timer. Work that is already due
            // has not run yet, so the attempt may still be going on.
            const auto due = platform::RunLoop::main().nextDeadline();
            return recorder_->done || (due && *due > env_.clock().uptime());
        }));
        attempts = streamer->attemptCount();
        if (!recorder_->done) env_.advance(VQSocketFileStreamer::kRetryInterval);
    }
    // The last attempt may fail and end the search within that advance: count after the end.
    attempts = transaction->streamer()->attemptCount();
    EXPECT_TRUE(recorder_->failed);
    // Both ends count: 10 s hold 20 intervals of 0.5 s, plus the attempt at 0.
    EXPECT_EQ(attempts, 21); // at 0, 0.5, ... 10 s
    // The comparison can be exact because the clock has moved only in whole retry intervals.
    EXPECT_DOUBLE_EQ(recorder_->answerUptime - start, VQAudioSearchTransaction::kRetryDuration);
    EXPECT_FALSE(transaction->errorMessage().empty());
}

TEST_F(VQAudioSearchTransactionTest, ARefusedLoopbackConnectionFailsTheSearchAtOnce) {
    testsupport::RefusingPort refusing;
    auto transaction = transactionTo(refusing.url(VQAudioSearchTransaction::kSearchPathAndQuery));
    // Read before the search, because the failed connection changes it.
    const bool port80 = PeravoGrabber::shouldUsePort80();
    const double start = env_.clock().uptime();
    transaction->startStreamingWithPrerecordedAudioData(platform::Data(100, 7));
    ASSERT_TRUE(env_.runUntil([&] { return recorder_->done; }));
    EXPECT_TRUE(recorder_->failed);
    EXPECT_EQ(transaction->streamer()->attemptCount(), 1);
    // The clock was not advanced at all, so equal times mean that no retry timer was waited for. A
    // dropped connection, by contrast, is tried again for the whole retry duration.
    EXPECT_DOUBLE_EQ(recorder_->answerUptime, start);
    EXPECT_FALSE(transaction->errorMessage().empty());
    // The refused connection flipped the port setting, as any failure to connect does.
    EXPECT_EQ(PeravoGrabber::shouldUsePort80(), !port80);
}

TEST_F(VQAudioSearchTransactionTest, TheResendSendsExactlyTheStoredBytes) {
    UploadTestServer server({.body = fixture_, .keepOpen = false});
    platform::Data stored;
    // Since 31 is odd, all 256 byte values occur before the pattern repeats, among them zeros and
    // line breaks. Lost or swapped bytes therefore show up in the comparison. Index 9, for
    // example, gives 279, stored as 23.
    for (int i = 0; i < 10000; ++i) stored.push_back(static_cast<std::uint8_t>(i * 31));
    // The space is already escaped here and has to arrive as %20, not escaped a second time.
    const std::string url = server.url(VQAudioSearchTransaction::kSearchPathAndQuery) + "&timestamp=1&missed=Unsent%20Search";
    auto transaction = transactionTo(url);
    transaction->startStreamingWithPrerecordedAudioData(stored);
    ASSERT_TRUE(env_.runUntil([&] { return recorder_->done; }));
    EXPECT_EQ(dataText(recorder_->results), fixture_);

    // The server records the upload once its connection ends, which may be after it answered.
    ASSERT_TRUE(env_.runUntil([&] { return !server.uploads().empty(); }));
    auto uploads = server.uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].body, stored);
    EXPECT_TRUE(uploads[0].lastChunk);
    // A search from the end that is limited to position 0 finds the text only at the very start of
    // the head. The line break in it shows that no rate is added to the address of a resend.
    EXPECT_EQ(
        uploads[0].head.rfind(
            "POST /v2/?method=search&type=identify&lang=all&recordsPerPage=7&timestamp=1&missed=Unsent%20Search HTTP/1.1\r\n", 0),
        0u);
    EXPECT_NE(uploads[0].head.find("\r\nUser-Agent: " + PeravoGrabber::defaultUserAgent() + "\r\n"), std::string::npos);
}

TEST_F(VQAudioSearchTransactionTest, CancelStopsRecordingAndReportsNothing) {
    UploadTestServer server({.body = fixture_});
    auto manager = managerReadingTone(2.0);
    auto transaction = transactionTo(server.url(VQAudioSearchTransaction::kSearchPathAndQuery));
    transaction->startStreamingWithAudioManager(manager);
    // Cancels in the middle of the tone, while the capture still has 1.5 s to read.
    env_.advance(0.5);
    transaction->cancel();
    EXPECT_TRUE(env_.runUntil([&] { return !manager->isRecording(); }));
    // Moves well past the end of the tone, so that a late answer or failure would have the time to
    // reach the recorder. A cancelled search must report neither.
    env_.advance(3.0);
    EXPECT_FALSE(recorder_->done);
}
