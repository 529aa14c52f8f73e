#include "Classes/recognition/VQDPeravoOMRLyricsAligner.h"
#include "Classes/Model/PeravoAlignedLyrics.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/Model/VQDPeravoData.h"
#include "Classes/recognition/VQAudioSearchTransaction.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "Classes/recognition/VQSocketFileStreamer.h"
#include "VQSocketFileStreamerTestServer.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/media/AudioCaptureUnit.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

std::shared_ptr<PeravoTrack> recognised(const std::string& lyricsAttributes) {
    const std::string xml = "<corvane><track track_id='42' track_name='Song' artist_name='Band'><aligned_lyrics " +
                            lyricsAttributes + "><lyric text='A' start='1'/></aligned_lyrics></track></corvane>";
    return VQDPeravoData::itemOfClassFromXmlData<PeravoTrack>(Data(xml.begin(), xml.end()));
}

double now() { return Date::now().timeIntervalSinceReferenceDate(); }

class VQDPeravoOMRLyricsAlignerTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::registerAudioDefaults({{"should_use_port", "auto"}, {"should_use_port_80", false}}); }
    std::shared_ptr<VQDPeravoOMRLyricsAligner> aligner(const std::shared_ptr<PeravoTrack>& track, double start,
                                                       const std::string& host, std::shared_ptr<VQDAudioManager> manager) {
        auto container = VQDMediaContainer::initWithTrack(track, start, "S 1");
        return VQDPeravoLyricsAligner::create<VQDPeravoOMRLyricsAligner>(container, start, container->omrSearchId(), host,
                                                                         std::move(manager));
    }
    TestEnvironment env;
};

TEST_F(VQDPeravoOMRLyricsAlignerTest, WallClockFromTheRecordingStartUntilTheSongRunsOut) {
    const double started = now();
    auto omr = aligner(recognised("ref='t' offset='30' duration='200'"), started, "search.example", nullptr);
    EXPECT_EQ(omr->alignmentState(), VQDPeravoLyricsAligner::kAlignmentAligned);
    EXPECT_NEAR(omr->trackStart(), started + 0.2 - 30, 1e-6);
    EXPECT_NEAR(omr->alignmentTime(), 29.8, 1e-6);
    EXPECT_NEAR(omr->alignmentExpiry(), 29.8 + 4, 1e-6); // none given: four seconds ahead
    env.advance(12.5);
    EXPECT_NEAR(omr->alignmentTime(), 29.8 + 12.5, 1e-6);

    // An expiry closer than four seconds is moved out to four.
    auto soon = aligner(recognised("ref='t' offset='30' duration='200' expiration='10'"), now(), "search.example", nullptr);
    EXPECT_NEAR(soon->alignmentExpiry(), 29.8 + 4, 1e-6);
    auto later = aligner(recognised("ref='t' offset='30' duration='200' expiration='90'"), now(), "search.example", nullptr);
    EXPECT_NEAR(later->alignmentExpiry(), 90, 1e-6);

    // Past the end plus 15 s the time freezes, the state falls to unknown and run refuses.
    later->run();
    EXPECT_TRUE(later->isRealignmentTimerRunning());
    env.advance(200 - 30 + 15 + 1);
    EXPECT_FALSE(later->isRunning());
    EXPECT_EQ(later->alignmentState(), VQDPeravoLyricsAligner::kAlignmentUnknown);
    EXPECT_NEAR(later->alignmentTime(), 200 + 15, 1e-4);
    later->run();
    EXPECT_FALSE(later->isRunning());
}

TEST_F(VQDPeravoOMRLyricsAlignerTest, ResyncAddressEncodesEveryValue) {
    EXPECT_EQ(
        VQDPeravoOMRLyricsAligner::resyncURLString("search.example", "&network=wifi", "S&1", "omr_resync_auto", "a b&c?", -12.5),
        "https://search.example/v2/?method=omrResync&type=identify&lang=all&recordsPerPage=7&interface=external"
        "&rate=0.000000&network=wifi&search_id=S%261&key=omr_resync_auto&resyncToken=a%20b%26c%3F&offset=-12.500000");
    EXPECT_EQ(VQDPeravoOMRLyricsAligner::resyncURLString("127.0.0.1:99", "", std::nullopt, "k", std::nullopt, 0)
                  .rfind("http://127.0.0.1:99/v2/?method=omrResync", 0),
              0u);
}

TEST_F(VQDPeravoOMRLyricsAlignerTest, ExpiryRecordsTenSecondsThroughTheStreamerAndReanchors) {
    testsupport::UploadAnswer answer;
    answer.body = "<corvane><track track_id='42' track_name='Song'><aligned_lyrics ref='t2' offset='50' duration='200'"
                  " expiration='95'><lyric text='B' start='2'/></aligned_lyrics></track></corvane>";
    testsupport::UploadTestServer server(answer);
    const auto tone = env.dataRoot() / "tone.wav";
    testsupport::writeToneWav(tone, 440, 44100, 30);
    auto manager = VQDAudioManager::sharedInstance();
    ASSERT_TRUE(manager->audioIO()->setInputFile(tone, AudioCaptureUnit::Pacing::RealTime));

    auto omr = aligner(recognised("ref='tok 1' offset='30' duration='200'"), now(), "127.0.0.1:" + std::to_string(server.port()),
                       manager);
    omr->setNetworkStringProvider([] { return std::string("&network=wifi"); });
    omr->run();
    env.advance(4.0);
    EXPECT_FALSE(omr->streamer()); // the expiry is not yet passed
    env.advance(1.0);
    ASSERT_TRUE(omr->streamer());
    EXPECT_EQ(omr->lookupState(), VQDPeravoLyricsAligner::kLookupRecording);
    EXPECT_EQ(omr->alignmentExpiry(), -1);
    const double resyncStart = omr->resyncStart();

    for (double t = 0; t < 10.1; t += 0.1) {
        env.advance(0.1);
        env.runUntil([] { return false; }, 0.005);
    }
    EXPECT_EQ(omr->lookupState(), VQDPeravoLyricsAligner::kLookupIdle);
    ASSERT_TRUE(env.runUntil([&] { return !omr->streamer(); }, 20));
    ASSERT_EQ(server.uploads().size(), 1u);
    const auto uploads = server.uploads();
    const auto& upload = uploads[0];
    EXPECT_NE(upload.head.find("&network=wifi&search_id=S+1&key=omr_resync_auto&resyncToken=tok%201&offset="), std::string::npos)
        << upload.head;
    EXPECT_NE(upload.head.find("User-Agent: "), std::string::npos);
    EXPECT_TRUE(upload.lastChunk);
    EXPECT_GT(upload.body.size(), 10000u); // ten seconds of Speex at 16 kHz
    // Re-anchored on the answer: the new recording began 0.2 s after it was asked for.
    EXPECT_NEAR(omr->trackStart(), resyncStart + 0.2 - 50, 1e-6);
    EXPECT_EQ(omr->alignmentExpiry(), 95);
    EXPECT_EQ(omr->track()->lyricsAligned()->token(), "t2");
    EXPECT_FALSE(omr->trackDidFinish());
}

TEST_F(VQDPeravoOMRLyricsAlignerTest, ARecognitionTakesTheMicrophoneFromAResync) {
    testsupport::UploadAnswer answer;
    answer.body = "<corvane/>";
    testsupport::UploadTestServer server(answer);
    const auto tone = env.dataRoot() / "tone.wav";
    testsupport::writeToneWav(tone, 440, 44100, 30);
    auto manager = VQDAudioManager::sharedInstance();
    ASSERT_TRUE(manager->audioIO()->setInputFile(tone, AudioCaptureUnit::Pacing::RealTime));
    auto omr =
        aligner(recognised("ref='t' offset='30' duration='200'"), now(), "127.0.0.1:" + std::to_string(server.port()), manager);
    omr->run();
    omr->doManualRealignment();
    ASSERT_TRUE(omr->streamer());
    NotificationCenter::defaultCenter().post(kUserWillStartRecordingNotification);
    EXPECT_FALSE(omr->streamer());
    EXPECT_EQ(omr->lookupState(), VQDPeravoLyricsAligner::kLookupIdle);
    EXPECT_FALSE(omr->isRealignmentTimerRunning());
    EXPECT_TRUE(omr->isRunning()); // the lyrics go on from the old anchor
    EXPECT_TRUE(env.drain());
    EXPECT_FALSE(manager->isRecording());
}

} // namespace
