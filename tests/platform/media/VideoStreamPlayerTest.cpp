#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/media/StreamPlayer.h"
#include "platform/media/gstreamer/GStreamerStreamPlayer.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

namespace {

using platform::StreamItemStatus;
using platform::StreamPlayer;
using platform::VideoFrame;

// The first use of the media framework in a process may build its plugin registry: slow on a
// loaded machine. The waits end as soon as their condition holds.
constexpr double kRealWait = 60;

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The memory files of loaded web streams this process holds open: a pipeline's file source keeps
// its own descriptor to one until the pipeline goes down.
int openStreamFiles() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code failed;
        const auto target = std::filesystem::read_symlink(entry.path(), failed);
        if (!failed && target.string().starts_with("/memfd:stream")) ++count;
    }
    return count;
}

// How many colours a frame holds, counted on a coarse grid: the stand-in's bars have several.
std::size_t colours(const VideoFrame& frame) {
    std::set<std::uint32_t> seen;
    for (int y = 0; y < frame.height; y += 8)
        for (int x = 0; x < frame.width; x += 8) {
            const auto* p = &frame.pixels[static_cast<std::size_t>(y * frame.stride + x * 4)];
            seen.insert(static_cast<std::uint32_t>(p[0] >> 4 | (p[1] >> 4) << 4 | (p[2] >> 4) << 8));
        }
    return seen.size();
}

class VideoStreamPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StreamOutput::setCurrent({platform::StreamOutput::Kind::Null, {}});
        server_.respond("/video.webm", 200,
                        fileBytes(std::filesystem::path(VARNELLO_SOURCE_DIR) / "resources/service/videos/stand-in.webm"),
                        "video/webm");
    }

    platform::TestEnvironment env_;
    testsupport::LoopbackServer server_;
};

// The stand-in video through the real engine: its frames come in time while it plays; paused, a
// seek shows the frame sought, which it then holds; letting go of the player takes its pipeline
// down with it.
TEST_F(VideoStreamPlayerTest, FramesArrivePlayingHoldWhilePausedAndGoWithThePlayer) {
    const int filesBefore = openStreamFiles();
    auto player = StreamPlayer::videoPlayerWithURL(server_.url("/video.webm"));
    std::vector<std::shared_ptr<const VideoFrame>> frames;
    auto observation = player->observeVideoFrame([&] { frames.push_back(player->videoFrame()); });
    player->play();
    ASSERT_TRUE(env_.runUntil([&] { return !frames.empty() && frames.back() && frames.back()->time >= 0.5; }, kRealWait));
    const auto& frame = *frames.back();
    EXPECT_EQ(frame.width, 160);
    EXPECT_EQ(frame.height, 90);
    EXPECT_EQ(frame.stride, 160 * 4);
    ASSERT_EQ(frame.pixels.size(), 160u * 4 * 90);
    EXPECT_GE(colours(frame), 5u);
    EXPECT_NEAR(player->currentItem()->duration(), 8, 0.2);
    // Frames come in order, each a new picture of the moving bars.
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_GE(frames[i]->time, frames[i - 1]->time);
    EXPECT_NE(frames.front()->pixels, frames.back()->pixels);

    // Paused and sought, it shows the frame sought; then it holds it: half a second later the
    // same frame at the same time.
    player->pause();
    const auto beforeSeek = player->videoFrame();
    player->seekToTime(3);
    ASSERT_TRUE(env_.runUntil(
        [&] { return player->videoFrame() != beforeSeek && std::abs(player->videoFrame()->time - 3) < 0.2; }, kRealWait));
    const auto held = player->videoFrame();
    const std::size_t framesWhenHeld = frames.size();
    EXPECT_FALSE(env_.runUntil([&] { return frames.size() > framesWhenHeld; }, 0.5));
    EXPECT_EQ(player->videoFrame(), held);
    EXPECT_NEAR(player->currentTime(), 3, 0.2);

    EXPECT_GT(openStreamFiles(), filesBefore);
    std::weak_ptr<StreamPlayer> weak = player;
    observation.reset();
    player.reset();
    frames.clear();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(openStreamFiles(), filesBefore);
    // A frame the streaming thread left just before reaches nobody.
    env_.drain();
}

// A damaged video, one nothing decodes, one with a picture larger than a player takes and one
// longer than a stream may be all fail the item with an error, having shown no frame.
TEST_F(VideoStreamPlayerTest, AnUndecodableOrOversizedVideoFailsWithNoPicture) {
    const std::string stream(platform::GStreamerStreamPlayer::kMaximumStreamLength + 1, '\x1a');
    std::string corrupt = fileBytes(std::filesystem::path(VARNELLO_SOURCE_DIR) / "resources/service/videos/stand-in.webm");
    // The container's header kept, everything after it scrambled.
    for (std::size_t i = 64; i < corrupt.size(); ++i) corrupt[i] = static_cast<char>(corrupt[i] * 31 + 7);
    server_.respond("/corrupt.webm", 200, corrupt, "video/webm");
    server_.respond("/text.webm", 200, std::string(4096, 'x'), "video/webm");
    server_.respond("/oversized.webm", 200,
                    fileBytes(std::filesystem::path(VARNELLO_SOURCE_DIR) / "tests/fixtures/media/oversized.webm"), "video/webm");
    server_.respond("/long.webm", 200, stream, "video/webm");
    for (const char* path : {"/corrupt.webm", "/text.webm", "/oversized.webm", "/long.webm"}) {
        SCOPED_TRACE(path);
        auto player = StreamPlayer::videoPlayerWithURL(server_.url(path));
        int frames = 0;
        bool failedToEnd = false;
        auto observation = player->observeVideoFrame([&] { frames += player->videoFrame() != nullptr; });
        platform::ScopedObserver ended(platform::NotificationCenter::defaultCenter(),
                                       platform::NotificationCenter::defaultCenter().addObserver(
                                           platform::StreamPlayerItemFailedToPlayToEndTimeNotification,
                                           player->currentItem().get(),
                                           [&](const platform::Notification&) { failedToEnd = true; }));
        player->play();
        const auto failed = [&] { return player->currentItem()->status() == StreamItemStatus::Failed || failedToEnd; };
        // Most damage is an error of the decoder's; some leaves it waiting, without one, which
        // the decoding time limit ends.
        if (!env_.runUntil(failed, 5)) env_.advance(platform::GStreamerStreamPlayer::kDecodeTimeLimit);
        ASSERT_TRUE(env_.runUntil(failed, kRealWait));
        EXPECT_EQ(frames, 0);
        EXPECT_EQ(player->videoFrame(), nullptr);
        player.reset();
        env_.drain();
    }
}

} // namespace
