#include "platform/ui/EmbeddedVideoPlayerView.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewRenderer.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include <string>
#include <vector>

using namespace platform;

namespace {

// A sound that records what it is asked and ends when the test says.
struct ScriptedSound : EmbeddedVideoSound {
    explicit ScriptedSound(std::vector<std::string>& calls) : calls(calls) {}
    void play() override { calls.push_back("play"); }
    void pause() override { calls.push_back("pause"); }
    void stop() override { calls.push_back("stop"); }
    double currentTime() const override { return time; }
    void seek(double seconds) override {
        calls.push_back("seek " + std::to_string(static_cast<int>(seconds)));
        time = seconds;
    }
    std::shared_ptr<const VideoFrame> picture() const override { return shown; }
    void observePicture(std::function<void()> changed) override { pictureChanged = std::move(changed); }
    // Stands for the decoder: the frame now shown.
    void show(std::shared_ptr<const VideoFrame> frame) {
        shown = std::move(frame);
        if (pictureChanged) pictureChanged();
    }
    std::vector<std::string>& calls;
    double time = 1.25;
    std::shared_ptr<const VideoFrame> shown;
    std::function<void()> pictureChanged;
};

// A frame of one colour (blue, green, red bytes).
std::shared_ptr<const VideoFrame> solidFrame(int width, int height, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    auto frame = std::make_shared<VideoFrame>();
    frame->width = width;
    frame->height = height;
    frame->stride = width * 4;
    for (int i = 0; i < width * height; ++i) frame->pixels.insert(frame->pixels.end(), {b, g, r, 0xff});
    return frame;
}

// The view drawn alone at one pixel per point, and the colour at a point as "RRGGBB".
std::string colourAt(View& view, int x, int y) {
    auto data = ViewRenderer::renderToPNGData(view, 1);
    if (!data) return "no rendering";
    auto image = Image::imageWithData(*data);
    if (!image || x >= (*image)->pixelWidth() || y >= (*image)->pixelHeight()) return "no image";
    const std::uint8_t* p = &(*image)->rgba()[(std::size_t(y) * std::size_t((*image)->pixelWidth()) + std::size_t(x)) * 4];
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", p[0], p[1], p[2]);
    return text;
}

struct RecordingVideoDelegate : EmbeddedVideoPlayerViewDelegate {
    std::vector<std::string> calls;
    void playerViewDidBecomeReady(EmbeddedVideoPlayerView&) override { calls.push_back("ready"); }
    void playerViewDidChangeToState(EmbeddedVideoPlayerView&, EmbeddedVideoPlayerState state) override {
        calls.push_back("state " + std::to_string(static_cast<int>(state)));
    }
    void playerViewReceivedError(EmbeddedVideoPlayerView&, long) override { calls.push_back("error"); }
    void playerViewDidPlayTime(EmbeddedVideoPlayerView& view, float seconds) override {
        std::ostringstream text;
        text << "time " << seconds << " card " << view.cardLabel()->text().substr(view.cardLabel()->text().find('\n') + 1);
        times.push_back(text.str());
    }
    std::vector<std::string> times;
};

class EmbeddedVideoSiteTest : public ::testing::Test {
protected:
    EmbeddedVideoSiteTest() {
        server.respond("/embed/v_1", 200, R"({"title":"Night Ferry","duration":2,"audio":"/embed/v_1.wav"})", "application/json");
        server.respond("/embed/elsewhere", 200, R"({"title":"x","duration":2,"audio":"http://example.com/a.wav"})",
                       "application/json");
        server.respond("/embed/v_2", 200,
                       R"({"title":"Night Ferry","duration":4,"audio":"/embed/v_2.wav","video":"/embed/v_2.webm"})",
                       "application/json");
        server.respond("/embed/v_3", 200,
                       R"({"title":"x","duration":2,"audio":"/embed/v_3.wav","video":"http://example.com/v.webm"})",
                       "application/json");
        std::string site = server.url("");
        if (!site.empty() && site.back() == '/') site.pop_back();
        EmbeddedVideoPlayerView::setSite(site);
        EmbeddedVideoPlayerView::setSoundMaker([this](const std::string& url, bool picture, std::function<void(bool)> ended) {
            soundURLs.push_back(url + (picture ? " with picture" : ""));
            end = std::move(ended);
            auto made = std::make_unique<ScriptedSound>(soundCalls);
            sound = made.get();
            return made;
        });
        view->setDelegate(delegate);
    }
    ~EmbeddedVideoSiteTest() override { EmbeddedVideoPlayerView::resetForTesting(); }

    TestEnvironment env;
    testsupport::LoopbackServer server;
    std::shared_ptr<EmbeddedVideoPlayerView> view = EmbeddedVideoPlayerView::initWithFrame({0, 0, 320, 180});
    std::shared_ptr<RecordingVideoDelegate> delegate = std::make_shared<RecordingVideoDelegate>();
    std::vector<std::string> soundURLs, soundCalls;
    std::function<void(bool)> end;
    ScriptedSound* sound = nullptr; // the latest made, while the view holds it
};

TEST_F(EmbeddedVideoSiteTest, TheCardMakesTheViewReadyAndItsSoundPlaysToTheEnd) {
    ASSERT_TRUE(view->loadWithVideoId("v_1", {}));
    EXPECT_EQ(view->playerState(), EmbeddedVideoPlayerState::Unknown);
    ASSERT_TRUE(env.runUntil([&] { return view->isReady(); }));
    EXPECT_TRUE(soundURLs.empty()) << "a video never played opens no sound";
    EXPECT_EQ(view->title(), "Night Ferry");
    EXPECT_EQ(view->duration(), 2);
    view->playVideo();
    EXPECT_EQ(soundURLs, std::vector<std::string>{server.url("/embed/v_1.wav")});
    EXPECT_EQ(view->currentTime(), 1.25f);
    EXPECT_EQ(view->cardLabel()->text(), "Night Ferry\n0:01 / 0:02");
    // The picture's frame with its controls shows, never a bare black box: two bars while it
    // plays, the bar along its foot filled to the time; the caption under the picture, or over
    // it when the picture fills the view.
    ASSERT_FALSE(view->frameView()->isHidden());
    EXPECT_TRUE(view->frameView()->isPlaying());
    EXPECT_DOUBLE_EQ(view->frameView()->progress(), 1.25 / 2);
    EXPECT_EQ(view->frameView()->pictureRect(), (Rect{0, 0, 320, 180}));
    view->layoutSubviews();
    EXPECT_EQ(view->cardLabel()->frame().y(), 8);
    view->setFrame({0, 0, 320, 480});
    view->layoutSubviews();
    const Rect picture = view->frameView()->pictureRect();
    EXPECT_EQ(picture, (Rect{0, 150, 320, 180}));
    EXPECT_GE(view->cardLabel()->frame().y(), picture.y() + picture.height());
    view->seekToSeconds(1, true);
    end(false);
    EXPECT_EQ(soundCalls, (std::vector<std::string>{"play", "seek 1"}));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"ready", "state 2", "state 1"}));
    EXPECT_EQ(view->currentTime(), 2.0f);
    // A stop lets go of the sound: the next play makes a fresh one from the start.
    view->stopVideo();
    view->playVideo();
    EXPECT_EQ(soundURLs.size(), 2u);
    EXPECT_EQ(soundCalls, (std::vector<std::string>{"play", "seek 1", "stop", "play"}));
}

// Never an end: an end moves a queue on, and a queue of one would load the video again, and
// fail again, for ever.
TEST_F(EmbeddedVideoSiteTest, AVideoTheSiteDoesNotKnowOrWithASoundElsewhereIsAnErrorNotAnEnd) {
    for (const char* id : {"unknown", "elsewhere"}) {
        delegate->calls.clear();
        ASSERT_TRUE(view->loadWithVideoId(id, {}));
        ASSERT_TRUE(env.runUntil([&] { return !delegate->calls.empty(); }));
        view->playVideo();
        EXPECT_EQ(delegate->calls, (std::vector<std::string>{"error", "state 0"})) << id;
        EXPECT_EQ(view->playerState(), EmbeddedVideoPlayerState::Unstarted) << id;
    }
    EXPECT_TRUE(soundURLs.empty());
}

TEST_F(EmbeddedVideoSiteTest, ASoundThatCannotBeMadeOrFailsStopsTheVideoWithAnError) {
    ASSERT_TRUE(view->loadWithVideoId("v_1", {}));
    ASSERT_TRUE(env.runUntil([&] { return view->isReady(); }));
    view->playVideo();
    end(true);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"ready", "state 2", "error", "state 0"}));
    EXPECT_EQ(soundCalls, (std::vector<std::string>{"play", "stop"}));

    delegate->calls.clear();
    EmbeddedVideoPlayerView::setSoundMaker([](const std::string&, bool, std::function<void(bool)>) { return nullptr; });
    view->playVideo();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"error"}));
    EXPECT_EQ(view->playerState(), EmbeddedVideoPlayerState::Unstarted);
}

// A card that names a video on the site plays it with its picture: each frame is drawn fitted in
// the picture's rectangle, clear of the play mark while it plays; paused, the mark is over the
// frame held; stopped, the picture goes with the video. A video elsewhere is not played: the
// sound is.
TEST_F(EmbeddedVideoSiteTest, TheCardsVideoPlaysWithItsPictureInTheFrame) {
    ASSERT_TRUE(view->loadWithVideoId("v_2", {}));
    ASSERT_TRUE(env.runUntil([&] { return view->isReady(); }));
    view->playVideo();
    EXPECT_EQ(soundURLs, std::vector<std::string>{server.url("/embed/v_2.webm") + " with picture"});
    ASSERT_NE(sound, nullptr);
    auto& frameView = *view->frameView();
    // A 4:3 frame in the 16:9 picture: centred, black beside it.
    sound->show(solidFrame(8, 6, 0x20, 0x80, 0xe0));
    EXPECT_EQ(frameView.picture(), sound->shown);
    EXPECT_EQ(colourAt(frameView, 160, 90), "E08020");
    EXPECT_EQ(colourAt(frameView, 60, 90), "E08020");
    EXPECT_EQ(colourAt(frameView, 20, 90), "000000");
    EXPECT_EQ(view->cardLabel()->text(), "Night Ferry\n0:01 / 0:04") << "the time follows the frames";

    view->pauseVideo();
    EXPECT_NE(colourAt(frameView, 160, 90), "E08020") << "the play mark over the frame held";
    EXPECT_EQ(colourAt(frameView, 60, 90), "E08020");
    view->stopVideo();
    EXPECT_EQ(frameView.picture(), nullptr);

    soundURLs.clear();
    ASSERT_TRUE(view->loadWithVideoId("v_3", {}));
    ASSERT_TRUE(env.runUntil([&] { return view->isReady(); }));
    view->playVideo();
    EXPECT_EQ(soundURLs, std::vector<std::string>{server.url("/embed/v_3.wav")});
}

// The delegate hears each time the card's clock shows, as it shows it: at each picture that moves
// it, a seek and the end; once for each, so a clock beside the view can show the same.
TEST_F(EmbeddedVideoSiteTest, TheDelegateHearsTheTimeTheCardShowsEachTimeItMoves) {
    ASSERT_TRUE(view->loadWithVideoId("v_2", {}));
    ASSERT_TRUE(env.runUntil([&] { return view->isReady(); }));
    view->playVideo();
    ASSERT_NE(sound, nullptr);
    delegate->times.clear();
    sound->time = 1.5;
    sound->show(solidFrame(8, 6, 0, 0, 0));
    sound->show(solidFrame(8, 6, 1, 1, 1)); // a picture at the same time
    sound->time = 2.25;
    sound->show(solidFrame(8, 6, 2, 2, 2));
    view->seekToSeconds(3.5f, true);
    end(false);
    EXPECT_EQ(delegate->times, (std::vector<std::string>{"time 1.5 card 0:01 / 0:04", "time 2.25 card 0:02 / 0:04",
                                                         "time 3.5 card 0:03 / 0:04", "time 4 card 0:04 / 0:04"}));
}

TEST_F(EmbeddedVideoSiteTest, TheVideoIDIsEscapedInTheCardsAddress) {
    ASSERT_TRUE(view->loadWithVideoId("a/../b?c", {}));
    ASSERT_TRUE(env.runUntil([&] { return !delegate->calls.empty(); }));
    ASSERT_FALSE(server.requests().empty());
    // Sent escaped: the server reads one segment, no query, nothing resolved away.
    EXPECT_EQ(server.requests().back().path, "/embed/a/../b?c");
    EXPECT_EQ(server.requests().back().query, "");
}

} // namespace
