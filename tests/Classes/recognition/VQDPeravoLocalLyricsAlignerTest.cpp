#include "Classes/recognition/VQDPeravoLocalLyricsAligner.h"
#include "Classes/Model/PeravoAlignedLyrics.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/MediaLibrary.h"
#include "support/AudioFixtures.h"
#include "support/LoopbackServer.h"
#include "support/RunUntilAdvancing.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The blocks of a local-sync body: each a 32-bit big-endian length and its bytes.
std::vector<std::string> blocksOf(const std::string& body) {
    std::vector<std::string> blocks;
    std::size_t at = 0;
    while (at + 4 <= body.size()) {
        std::uint32_t length = 0;
        for (int i = 0; i < 4; ++i) length = (length << 8) | static_cast<unsigned char>(body[at + i]);
        if (at + 4 + length > body.size()) break;
        blocks.push_back(body.substr(at + 4, length));
        at += 4 + length;
    }
    EXPECT_EQ(at, body.size());
    return blocks;
}

class VQDPeravoLocalLyricsAlignerTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::registerAudioDefaults(); }
    std::shared_ptr<VQDPeravoLocalLyricsAligner> alignerFor(std::shared_ptr<const MediaItem> song, const std::string& host) {
        return VQDPeravoLyricsAligner::create<VQDPeravoLocalLyricsAligner>(VQDMediaContainer::initWithMediaItem(std::move(song)),
                                                                           host, VQDAudioManager::sharedInstance(),
                                                                           [this] { return position; });
    }
    TestEnvironment env;
    double position = 0;
};

TEST_F(VQDPeravoLocalLyricsAlignerTest, SegmentsArePlacedInsideTheSong) {
    struct Case {
        double start, duration, total, placedStart, placedDuration;
    };
    for (const auto& c : {Case{-30, 10, 200, 170, 10}, Case{60, 10, 65, 27.5, 10}, Case{60, 10, 8, 0, 8},
                          Case{-300, 5, 100, 0, 5}, Case{30, 10, 200, 30, 10}}) {
        auto [start, duration] = VQDPeravoLocalLyricsAligner::placeSegment(c.start, c.duration, c.total);
        EXPECT_EQ(start, c.placedStart) << c.start << "," << c.duration << " of " << c.total;
        EXPECT_EQ(duration, c.placedDuration);
    }
    EXPECT_EQ(VQDPeravoLocalLyricsAligner::syncBody({{1, 2}, {}}), (Data{0, 0, 0, 2, 1, 2, 0, 0, 0, 0}));
}

TEST_F(VQDPeravoLocalLyricsAlignerTest, ExportsSendsAndFollowsThePlayerWithPerturbations) {
    testsupport::LoopbackServer server;
    server.respond("/v2/", 200,
                   "<corvane><track track_id='9' track_name='Night Song'><aligned_lyrics offset='12' duration='30'"
                   " perturbations='0.5,1.5'><lyric text='A' start='1'/></aligned_lyrics></track></corvane>",
                   "text/xml");
    UserDefaults::standardUserDefaults().setObject(Value("-30,10;15,5;25,5"), VQDPeravoLocalLyricsAligner::kSegmentsDefaultsKey);
    testsupport::writeSongWav(env.dataRoot() / "Music" / "song.wav", {"Night Song", "Rivers & Hills", "Maps", 3}, 40);
    auto song = MediaLibrary(env.dataRoot() / "Music").items().at(0);

    auto aligner = alignerFor(song, "127.0.0.1:" + std::to_string(server.port()));
    EXPECT_EQ(aligner->alignmentState(), VQDPeravoLyricsAligner::kAlignmentUnknown);
    aligner->run();
    EXPECT_EQ(aligner->lookupState(), VQDPeravoLyricsAligner::kLookupSearching);
    // A failed upload reports a moment later on the test clock.
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env, [&] { return aligner->lookupState() == VQDPeravoLyricsAligner::kLookupIdle; }, 0.01, 30));
    EXPECT_EQ(aligner->alignmentState(), VQDPeravoLyricsAligner::kAlignmentAligned);
    EXPECT_TRUE(aligner->isLiveAlignmentRunning());

    // "15,5" starts inside the first segment (10 to 20) and is skipped.
    ASSERT_EQ(server.requestCount("/v2/"), 1u);
    const auto request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.headers.at("content-type"), "application/octet-stream");
    EXPECT_EQ(request.query, "method=localAudioSync&artist_name=Rivers%20%26%20Hills&track_name=Night%20Song&album_name=Maps"
                             "&position=3&length=40.000000&search_term=10.000000,10.000000;25.000000,5.000000");
    const auto blocks = blocksOf(request.body);
    ASSERT_EQ(blocks.size(), 2u);
    for (const auto& block : blocks) EXPECT_EQ(block.substr(0, 8), "Speex   ");
    EXPECT_GT(blocks[0].size(), blocks[1].size()); // ten seconds against five

    // Lyrics time 12 is at song second 10; the adjustment is linear between segment starts.
    EXPECT_EQ(aligner->baseTrackOffset(), 2);
    struct Case {
        double position, alignment;
    };
    for (const auto& c : {Case{5, 5 + 2.5}, Case{17.5, 17.5 + 3}, Case{30, 30 + 3.5}}) {
        position = c.position;
        EXPECT_NEAR(aligner->alignmentTime(), c.alignment, 1e-5) << c.position;
    }
    aligner->stop();
}

TEST_F(VQDPeravoLocalLyricsAlignerTest, SongsThatCannotBeExportedOrNoSegments) {
    auto cloud = std::make_shared<MediaItem>();
    cloud->persistentID = 1;
    cloud->isCloudItem = true;
    auto isProtected = std::make_shared<MediaItem>();
    isProtected->persistentID = 2;

    EXPECT_EQ(alignerFor(cloud, "h")->alignmentState(), VQDPeravoLyricsAligner::kAlignmentNotFound); // no segments
    UserDefaults::standardUserDefaults().setObject(Value("-30,10"), VQDPeravoLocalLyricsAligner::kSegmentsDefaultsKey);
    for (auto& [song, state] : {std::pair{cloud, VQDPeravoLyricsAligner::kAlignmentNoAlignmentCloud},
                                std::pair{isProtected, VQDPeravoLyricsAligner::kAlignmentNoAlignmentDRM}}) {
        auto aligner = alignerFor(song, "h");
        aligner->run();
        EXPECT_EQ(aligner->alignmentState(), state);
        EXPECT_EQ(aligner->lookupState(), VQDPeravoLyricsAligner::kLookupIdle);
    }
}

TEST_F(VQDPeravoLocalLyricsAlignerTest, StoppingMidExportAllowsAFreshLookup) {
    UserDefaults::standardUserDefaults().setObject(Value("5,5"), VQDPeravoLocalLyricsAligner::kSegmentsDefaultsKey);
    testsupport::writeSongWav(env.dataRoot() / "Music" / "song.wav", {"T", "A", "B", 1}, 20);
    auto song = MediaLibrary(env.dataRoot() / "Music").items().at(0);
    auto aligner = alignerFor(song, "127.0.0.1:1");
    aligner->run();
    RunLoop::main().runPending(); // the first export starts
    EXPECT_TRUE(aligner->isExporting());
    aligner->stop();
    EXPECT_FALSE(aligner->isExporting());
    EXPECT_EQ(aligner->lookupState(), VQDPeravoLyricsAligner::kLookupIdle);
    EXPECT_TRUE(env.drain());
    aligner->run();
    EXPECT_EQ(aligner->lookupState(), VQDPeravoLyricsAligner::kLookupSearching);
    aligner->stop();
    EXPECT_TRUE(env.drain());
}

} // namespace
