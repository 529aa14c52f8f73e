#include "PlayerSDK/VQDAudioStreamPlayer.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/media/StreamPlayer.h"
#include "support/StreamPlayerFakes.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The first use of the media framework in a process may build its plugin registry: slow on a
// loaded machine. The waits end as soon as their condition holds.
constexpr double kRealWait = 60;

// The preview player on GStreamer against the local service's previews, output to a sink that
// plays at full speed (or to a WAV file).
class VQDAudioStreamPlayerGStreamerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto port = service_.start(0);
        ASSERT_TRUE(port);
        base_ = "http://127.0.0.1:" + std::to_string(*port) + "/preview/";
        player_->setDelegate(delegate_);
    }

    std::optional<bool> load(const std::string& url) {
        std::optional<bool> result;
        player_->loadItem(url, [&](bool loaded) { result = loaded; });
        EXPECT_TRUE(env_.runUntil([&] { return result.has_value(); }, kRealWait));
        return result;
    }
    bool finished() { return !delegate_->finishes.empty(); }

    platform::TestEnvironment env_;
    service::VarnelloService service_;
    std::string base_;
    std::shared_ptr<VQDAudioStreamPlayer> player_ = VQDAudioStreamPlayer::sharedInstance();
    std::shared_ptr<testsupport::RecordingPlayerDelegate> delegate_ = std::make_shared<testsupport::RecordingPlayerDelegate>();
};

} // namespace

TEST_F(VQDAudioStreamPlayerGStreamerTest, APreviewLoadsPlaysAndEndsOnceAndAMissingOneFails) {
    platform::StreamOutput::setCurrent({platform::StreamOutput::Kind::Null, {}});
    ASSERT_EQ(load(base_ + "200001.mp3"), true);
    EXPECT_EQ(player_->state(), VQDAudioPlayerStatePaused);
    EXPECT_NEAR(player_->playbackDuration(), 2, 0.1);

    std::vector<std::int64_t> statesWhenPlaying;
    double timeBefore = 0, timeAfter = 0;
    player_->play([&] {
        timeBefore = player_->currentPlaybackTime();
        statesWhenPlaying.push_back(player_->state());
        timeAfter = player_->currentPlaybackTime();
    });
    ASSERT_TRUE(env_.runUntil([&] { return finished(); }, kRealWait));
    // A main queue held up past the clip's middle finds the time already at the (rounded) end,
    // which reads as stopped. The clock runs on between the reads, so a state read while the
    // rounded time turned may be either.
    ASSERT_EQ(statesWhenPlaying.size(), 1u);
    const auto state = statesWhenPlaying[0];
    if (std::round(timeAfter) < 2)
        EXPECT_EQ(state, VQDAudioPlayerStatePlaying) << "at " << timeAfter << " s";
    else if (std::round(timeBefore) == 2)
        EXPECT_EQ(state, VQDAudioPlayerStateStopped) << "at " << timeBefore << " s";
    else
        EXPECT_TRUE(state == VQDAudioPlayerStatePlaying || state == VQDAudioPlayerStateStopped) << state;
    env_.drain();
    ASSERT_EQ(delegate_->finishes.size(), 1u);
    EXPECT_FALSE(delegate_->finishes[0].failed);
    const auto finish = std::find(delegate_->events.begin(), delegate_->events.end(), "finish(false)");
    ASSERT_NE(finish, delegate_->events.begin());
    EXPECT_EQ(*(finish - 1), "state");
    EXPECT_EQ(player_->state(), VQDAudioPlayerStateStopped);

    delegate_->finishes.clear();
    EXPECT_EQ(load(base_ + "999999.mp3"), true); // 404: it loads, then ends failed
    ASSERT_TRUE(env_.runUntil([&] { return finished(); }, kRealWait));
    env_.drain();
    ASSERT_EQ(delegate_->finishes.size(), 1u);
    EXPECT_TRUE(delegate_->finishes[0].failed);
}

TEST_F(VQDAudioStreamPlayerGStreamerTest, APreviewPlayedIntoAWavFileHoldsItsTwoSecondsOfSound) {
    const auto file = env_.dataRoot() / "preview.wav";
    platform::StreamOutput::setCurrent({platform::StreamOutput::Kind::File, file.string()});
    ASSERT_EQ(load(base_ + "200001.mp3"), true);
    player_->play(nullptr);
    ASSERT_TRUE(env_.runUntil([&] { return finished(); }, kRealWait));
    player_->stop(nullptr); // closes the file

    SF_INFO info{};
    SNDFILE* wav = sf_open(file.c_str(), SFM_READ, &info);
    ASSERT_NE(wav, nullptr) << sf_strerror(nullptr);
    std::vector<float> samples(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(wav, samples.data(), info.frames);
    sf_close(wav);
    EXPECT_NEAR(static_cast<double>(info.frames) / info.samplerate, 2.0, 0.1);
    double energy = 0;
    for (float s : samples) energy += double(s) * s;
    EXPECT_GT(std::sqrt(energy / std::max<std::size_t>(samples.size(), 1)), 0.01);
}
