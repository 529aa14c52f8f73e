/*
 * While a ScriptedStreams lives, streams come from its maker, and the test reaches the newest
 * through last(). The test then plays the engine's part: readiness, the start of playback, its end
 * and failures are pushed through the base class's setters and posts. What the player asks for in
 * return is logged on the stream, and what it reports is logged by the delegate.
 */
#pragma once

// A stream engine the test drives by hand, and a player delegate that records what it hears.

#include "PlayerSDK/VQDAudioPlayer.h"
#include "platform/media/StreamPlayer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A stream player whose status, time and item the test sets; it records play, pause and seeks.
class ScriptedStreamPlayer : public platform::StreamPlayer {
public:
    explicit ScriptedStreamPlayer(const std::string& url) : StreamPlayer(url) {}

    void play() override {
        calls.push_back("play");
        // Goes only as far as waiting. Playing comes when the test calls startPlaying(), so the
        // stretch between can be examined.
        setTimeControlStatus(platform::StreamTimeControlStatus::WaitingToPlayAtSpecifiedRate);
    }
    void pause() override {
        calls.push_back("pause");
        setTimeControlStatus(platform::StreamTimeControlStatus::Paused);
    }
    double currentTime() const override { return time; }
    // Does not move the clock: with time at 0, seekToTime(30) logs 30 and currentTime() still
    // gives 0 until the test sets time.
    void seekToTime(double seconds) override { seeks.push_back(seconds); }

    void becomeReady(double duration) {
        // The duration goes in before the status, so it is already set when ReadyToPlay is
        // announced.
        setItemDuration(duration);
        setItemStatus(platform::StreamItemStatus::ReadyToPlay);
    }
    void fail(long code = kErrorUnavailable) {
        setItemStatus(platform::StreamItemStatus::Failed, platform::Error(kErrorDomain, code, "failed"));
    }
    void startPlaying() { setTimeControlStatus(platform::StreamTimeControlStatus::Playing); }
    void end() { postDidPlayToEnd(); }
    void endWithError() { postFailedToPlayToEnd(platform::Error(kErrorDomain, kErrorUnavailable, "broken")); }

    double time = 0;
    std::vector<std::string> calls;
    std::vector<double> seeks;
};

// Installs itself as the stream maker and keeps every stream it made.
struct ScriptedStreams {
    ScriptedStreams() {
        // The lambda holds this, so the object must stay where it was built while streams are
        // being made; a copy would not receive them.
        platform::StreamPlayer::setMakerForTesting([this](const std::string& url) {
            made.push_back(std::make_shared<ScriptedStreamPlayer>(url));
            return made.back();
        });
    }
    // Takes the maker away before the list it fills is gone.
    ~ScriptedStreams() { platform::StreamPlayer::setMakerForTesting(nullptr); }
    std::shared_ptr<ScriptedStreamPlayer> last() const { return made.empty() ? nullptr : made.back(); }
    // Shared ownership keeps a stream readable here after the player has let go of it.
    std::vector<std::shared_ptr<ScriptedStreamPlayer>> made;
};

class RecordingPlayerDelegate : public VQDAudioPlayerDelegate {
public:
    struct Finish {
        std::optional<VQDPlayerItem> item;
        std::int64_t type;
        bool failed;
    };
    void audioPlayerDidFinishPlaying(const std::optional<VQDPlayerItem>& item, std::int64_t type, bool failed) override {
        events.push_back(failed ? "finish(true)" : "finish(false)");
        finishes.push_back({item, type, failed});
    }
    void audioPlayerStateChanged(std::int64_t type) override {
        events.push_back("state");
        stateTypes.push_back(type);
    }
    // One list for both callbacks, so their order relative to each other can be checked; the two
    // lists below hold the details.
    std::vector<std::string> events;
    std::vector<Finish> finishes;
    std::vector<std::int64_t> stateTypes;
};

} // namespace testsupport
