// From asking for a preview to hearing it: the preview player loading a two-second clip from the
// local service and starting it, against a bare playbin given the same address and the same
// full-speed sink, started in one step (0) or prerolled and then started (1) and waited for on
// its bus, in the same run.
#include "PlayerSDK/VQDAudioStreamPlayer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/media/StreamPlayer.h"
#include "tools/service/VarnelloService.h"

#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace streamplayerloadbench {

constexpr double kRealWait = 30;
constexpr int kAudioOnly = 0x2; // GST_PLAY_FLAG_AUDIO

// The service's previews, while the benchmark runs.
class Previews {
public:
    Previews() {
        if (auto port = service_.start(0)) url_ = "http://127.0.0.1:" + std::to_string(*port) + "/preview/200001.mp3";
    }
    ~Previews() { service_.stop(); }
    const std::string& url() const { return url_; }

private:
    service::VarnelloService service_;
    std::string url_;
};

// Runs the main loop until the condition holds, asleep while nothing reaches it, as the
// application's own loop waits; the conditions here change only in main-loop work, so the test
// helper's frequent look for other threads' progress is not needed.
bool runMainLoopUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kRealWait);
    auto& loop = platform::RunLoop::main();
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        const std::uint64_t seen = loop.changeCount();
        if (loop.runPending() == 0) loop.waitForChange(seen, 0.05);
    }
    return true;
}

void BM_PreviewPlayerLoadToPlaying(benchmark::State& state) {
    platform::TestEnvironment env;
    Previews previews;
    if (previews.url().empty()) return state.SkipWithError("no service");
    platform::StreamOutput::setCurrent({platform::StreamOutput::Kind::Null, {}});
    auto player = VQDAudioStreamPlayer::sharedInstance();
    // The first stream of a process may build the media framework's registry: not timed.
    std::optional<bool> warm;
    player->loadItem(VQDPlayerItem(previews.url()), [&](bool ok) { warm = ok; });
    if (!env.runUntil([&] { return warm.has_value(); }, kRealWait) || !*warm) return state.SkipWithError("no preview");
    player->stop(nullptr);
    for (auto _ : state) {
        std::optional<bool> loaded;
        bool playing = false;
        player->loadItem(VQDPlayerItem(previews.url()), [&](bool ok) {
            loaded = ok;
            if (ok) player->play([&] { playing = true; });
        });
        if (!runMainLoopUntil([&] { return playing || loaded == false; }) || !playing)
            return state.SkipWithError("the preview did not play");
        state.PauseTiming();
        player->stop(nullptr);
        env.drain();
        state.ResumeTiming();
    }
    VQDAudioStreamPlayer::resetForTesting();
}

// Waits on the pipeline's bus until the pipeline itself reaches playing; false on an error.
bool waitUntilPlaying(GstElement* pipeline) {
    GstBus* bus = gst_element_get_bus(pipeline);
    bool playing = false;
    while (!playing) {
        GstMessage* message = gst_bus_timed_pop_filtered(bus, static_cast<GstClockTime>(kRealWait * GST_SECOND),
                                                         GstMessageType(GST_MESSAGE_STATE_CHANGED | GST_MESSAGE_ERROR));
        if (!message) break;
        const bool failed = GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR;
        if (!failed && GST_MESSAGE_SRC(message) == GST_OBJECT(pipeline)) {
            GstState now = GST_STATE_NULL;
            gst_message_parse_state_changed(message, nullptr, &now, nullptr);
            playing = now == GST_STATE_PLAYING;
        }
        gst_message_unref(message);
        if (failed) break;
    }
    gst_object_unref(bus);
    return playing;
}

void BM_BarePlaybinLoadToPlaying(benchmark::State& state) {
    Previews previews;
    if (previews.url().empty()) return state.SkipWithError("no service");
    gst_init(nullptr, nullptr);
    for (auto _ : state) {
        GstElement* pipeline = gst_element_factory_make("playbin", nullptr);
        GstElement* sink = gst_parse_bin_from_description("fakesink sync=false", TRUE, nullptr);
        if (!pipeline || !sink) return state.SkipWithError("no playbin");
        g_object_set(pipeline, "uri", previews.url().c_str(), "audio-sink", sink, "flags", kAudioOnly, nullptr);
        // With 1, loaded first, as a player that reports "ready" before it is told to play.
        const bool prerolled = !state.range(0) || (gst_element_set_state(pipeline, GST_STATE_PAUSED),
                                                   gst_element_get_state(pipeline, nullptr, nullptr,
                                                                         static_cast<GstClockTime>(kRealWait * GST_SECOND)) ==
                                                       GST_STATE_CHANGE_SUCCESS);
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
        const bool playing = prerolled && waitUntilPlaying(pipeline);
        state.PauseTiming();
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
        state.ResumeTiming();
        if (!playing) return state.SkipWithError("the preview did not play");
    }
}

BENCHMARK(BM_PreviewPlayerLoadToPlaying)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BarePlaybinLoadToPlaying)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace streamplayerloadbench
