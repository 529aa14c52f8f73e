/*
 * Chooses which implementation plays a URL and carries that player's state changes to its
 * observers. A test maker wins if one is set; otherwise the engine library is opened, which
 * installs an engine maker as it loads, and without one the caller gets a player that fails
 * shortly afterwards. Engines derive from the base class and call its protected setters, which
 * store the new value and then run the registered handlers. Output, test maker and engine maker
 * are process-wide and share one mutex, which is released before a maker runs.
 */
#include "platform/media/StreamPlayer.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/LazyLibrary.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"

#include <algorithm>
#include <mutex>

namespace platform {

namespace {

struct StreamSettings {
    std::mutex mutex;
    StreamOutput output;
    StreamPlayer::Maker maker;
};

StreamSettings& streamSettings() {
    static auto* shared = new StreamSettings; // read while statics go away
    return *shared;
}

// The installed engine stays across a reset: the library installs it while loading, and opening an
// already loaded library would not run that again.
[[maybe_unused]] const bool streamPlayerResets = ResetRegistry::add([] {
    std::lock_guard lock(streamSettings().mutex);
    streamSettings().output = {};
    streamSettings().maker = nullptr;
});

StreamPlayer::Maker testMaker() {
    std::lock_guard lock(streamSettings().mutex);
    return streamSettings().maker;
}

// Callers hold the settings mutex while they use the returned reference.
StreamPlayer::EngineMaker& installedEngine() {
    static auto* maker = new StreamPlayer::EngineMaker; // read while statics go away
    return *maker;
}

// Without the engine's library every stream fails, as one that cannot be decoded does.
class UnavailableStreamPlayer final : public StreamPlayer {
public:
    static std::shared_ptr<StreamPlayer> make(const std::string& url, Error error) {
        std::shared_ptr<UnavailableStreamPlayer> player(new UnavailableStreamPlayer(url));
        std::weak_ptr<UnavailableStreamPlayer> weak = player;
        // Failing on a later turn of the main queue lets the caller register observers first; if
        // the player is released before then, nothing is reported.
        DispatchQueue::main()->async([weak, error = std::move(error)] {
            if (auto self = weak.lock()) self->setItemStatus(StreamItemStatus::Failed, error);
        });
        return player;
    }
    void play() override {}
    void pause() override {}
    double currentTime() const override { return 0; }
    void seekToTime(double) override {}

private:
    explicit UnavailableStreamPlayer(const std::string& url) : StreamPlayer(url) {}
};

std::shared_ptr<StreamPlayer> engineStreamPlayer(const std::string& url, bool video) {
    static LazyLibrary library(LazyLibrary::besideThisLibrary(StreamPlayer::kEngineLibrary));
    // Opened before the mutex is taken: the library calls installEngine while it loads, and that
    // locks the same non-recursive mutex.
    Status opened = library.open();
    StreamPlayer::EngineMaker maker;
    {
        std::lock_guard lock(streamSettings().mutex);
        maker = installedEngine();
    }
    // The lock has to be gone here, since StreamOutput::current() takes it again. The engine gets
    // the output as it is now, so a later setCurrent does not move this stream.
    if (maker) return maker(url, StreamOutput::current(), video);
    return UnavailableStreamPlayer::make(
        url, Error(StreamPlayer::kErrorDomain, StreamPlayer::kErrorUndecodable,
                   opened ? std::string(StreamPlayer::kEngineLibrary) + " installs no engine" : opened.error().description));
}

} // namespace

StreamOutput StreamOutput::current() {
    std::lock_guard lock(streamSettings().mutex);
    return streamSettings().output;
}

void StreamOutput::setCurrent(StreamOutput output) {
    std::lock_guard lock(streamSettings().mutex);
    streamSettings().output = std::move(output);
}

std::shared_ptr<StreamPlayer> StreamPlayer::playerWithURL(const std::string& url) {
    if (auto maker = testMaker()) return maker(url);
    return engineStreamPlayer(url, false);
}

std::shared_ptr<StreamPlayer> StreamPlayer::videoPlayerWithURL(const std::string& url) {
    if (auto maker = testMaker()) return maker(url);
    return engineStreamPlayer(url, true);
}

void StreamPlayer::installEngine(EngineMaker maker) {
    std::lock_guard lock(streamSettings().mutex);
    installedEngine() = std::move(maker);
}

void StreamPlayer::setMakerForTesting(Maker maker) {
    std::lock_guard lock(streamSettings().mutex);
    streamSettings().maker = std::move(maker);
}

StreamPlayer::StreamPlayer(const std::string& url) : item_(std::make_shared<StreamPlayerItem>(url)) {}

std::unique_ptr<StreamObservation> StreamPlayer::observeTimeControlStatus(std::function<void()> handler) {
    sequence_.checkCalledOnValidSequence();
    return add(timeControlObservers_, std::move(handler));
}

std::unique_ptr<StreamObservation> StreamPlayer::observeItemStatus(std::function<void()> handler) {
    sequence_.checkCalledOnValidSequence();
    return add(statusObservers_, std::move(handler));
}

std::unique_ptr<StreamObservation> StreamPlayer::observeVideoFrame(std::function<void()> handler) {
    sequence_.checkCalledOnValidSequence();
    return add(frameObservers_, std::move(handler));
}

// The list and the observation share one flag. Invalidating just clears it; the entry itself, with
// whatever its handler captured, stays until the next notify on that list.
std::unique_ptr<StreamObservation> StreamPlayer::add(std::vector<Observer>& list, std::function<void()> handler) {
    auto live = std::make_shared<bool>(true);
    list.push_back({live, std::move(handler)});
    return std::unique_ptr<StreamObservation>(new StreamObservation(live));
}

void StreamPlayer::notify(std::vector<Observer>& list) {
    std::erase_if(list, [](const Observer& observer) { return !*observer.live; });
    // A handler may add or invalidate observations, or release this player.
    const auto snapshot = list;
    // The flag is read again for each entry because an earlier handler in this pass may have
    // cleared it. A handler added during the pass first runs at the next change.
    for (const auto& observer : snapshot)
        if (*observer.live) observer.handler();
}

void StreamPlayer::setTimeControlStatus(StreamTimeControlStatus status) {
    sequence_.checkCalledOnValidSequence();
    if (status == timeControlStatus_) return;
    timeControlStatus_ = status;
    // Holds the player, and so the list being notified, if a handler drops the last outside
    // reference. It needs a shared_ptr owner, so this cannot be called from a constructor or
    // destructor.
    auto keep = shared_from_this();
    notify(timeControlObservers_);
}

void StreamPlayer::setItemStatus(StreamItemStatus status, std::optional<Error> error) {
    sequence_.checkCalledOnValidSequence();
    // An unchanged status also discards the error passed with it: a second Failed keeps the first
    // error.
    if (status == item_->status_) return;
    item_->status_ = status;
    item_->error_ = std::move(error);
    auto keep = shared_from_this();
    notify(statusObservers_);
}

void StreamPlayer::setVideoFrame(std::shared_ptr<const VideoFrame> frame) {
    sequence_.checkCalledOnValidSequence();
    // Compares pointers, not pixels. Null clears the picture and is reported only if a frame was
    // showing.
    if (frame == videoFrame_) return;
    videoFrame_ = std::move(frame);
    auto keep = shared_from_this();
    notify(frameObservers_);
}

void StreamPlayer::postDidPlayToEnd() {
    auto keep = shared_from_this();
    NotificationCenter::defaultCenter().post(StreamPlayerItemDidPlayToEndTimeNotification, item_.get());
}

// Leaves the item's status and error as they are; the failure travels as text under "error".
void StreamPlayer::postFailedToPlayToEnd(Error error) {
    auto keep = shared_from_this();
    Dictionary info;
    info["error"] = Value(error.localizedDescription());
    NotificationCenter::defaultCenter().post(StreamPlayerItemFailedToPlayToEndTimeNotification, item_.get(), std::move(info));
}

} // namespace platform
