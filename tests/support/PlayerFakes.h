#pragma once

// Scriptable players and services for the player coordinator's tests, and the small stand-ins
// they need: reachability, a notification recorder and an event-log recorder. Header-only, so
// only the application's tests compile it.

#include "Classes/Model/PeravoTrack.h"
#include "Classes/net/VQDNetworkCenter.h"
#include "PlayerSDK/VQDAudioPlayerBase.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerEventLog.h"
#include "PlayerSDK/VQDPlayerService.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "PlayerSDK/VQDReverseLookupID.h"
#include "PlayerSDK/VQDVideoPlayerViewProvider.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/net/NetworkReachability.h"
#include "platform/net/ReachabilityFlags.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

// A player whose answers the test scripts. With holdCompletions, stop, load and play completions
// wait in `held` until release(); otherwise they run at once. It lends `hostView` as its video
// view (none unless a test sets one).
class FakePlayer : public VQDAudioPlayerBase, public VQDVideoPlayerViewProvider {
public:
    explicit FakePlayer(std::int64_t type) : type_(type) {}

    std::shared_ptr<platform::View> videoHostView() override { return hostView; }
    std::shared_ptr<platform::View> hostView;

    std::int64_t type() const override { return type_; }
    std::int64_t state() const override { return state_; }
    double playbackDuration() const override { return duration; }
    double currentPlaybackTime() const override { return time; }
    void setCurrentPlaybackTime(double seconds) override {
        time = seconds;

        calls.push_back("seek");
    }
    std::optional<VQDPlayerItem> playableItemForItem(const VQDPlayerItem& item) const override {
        if (canPlay && canPlay(item)) return item;
        return std::nullopt;
    }
    void loadItem(const VQDPlayerItem& item, LoadCompletion completion) override {
        calls.push_back("load");
        loaded.push_back(item);
        const bool ok = !loadSucceeds || loadSucceeds(item);
        if (ok) setItem(item);
        finish([completion, ok] {
            if (completion) completion(ok);
        });
    }
    void play(Completion completion) override {
        calls.push_back("play");
        state_ = VQDAudioPlayerStatePlaying;
        finish([completion] {
            if (completion) completion();
        });
    }
    void pause(Completion completion) override {
        calls.push_back("pause");
        state_ = VQDAudioPlayerStatePaused;
        finish([completion] {
            if (completion) completion();
        });
    }
    void stop(Completion completion) override {
        calls.push_back("stop");
        state_ = VQDAudioPlayerStateStopped;
        finish([completion] {
            if (completion) completion();
        });
    }

    // Runs the held completions, oldest first, including ones they hold in turn.
    void release() {
        while (!held.empty()) {
            auto next = std::move(held.front());
            held.pop_front();
            next();
        }
    }
    void setState(std::int64_t state) { state_ = state; }
    void reportEnd(bool failed) {
        if (auto d = delegate()) d->audioPlayerDidFinishPlaying(item(), type_, failed);
    }
    void reportState() {
        if (auto d = delegate()) d->audioPlayerStateChanged(type_);
    }
    std::size_t count(const std::string& call) const {
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
    }

    std::function<bool(const VQDPlayerItem&)> canPlay = [](const VQDPlayerItem&) { return true; };
    std::function<bool(const VQDPlayerItem&)> loadSucceeds;
    bool holdCompletions = false;
    std::deque<std::function<void()>> held;
    std::vector<std::string> calls;
    std::vector<VQDPlayerItem> loaded;
    double duration = 0;
    double time = 0;

private:
    void finish(std::function<void()> f) {
        if (holdCompletions)
            held.push_back(std::move(f));
        else
            f();
    }
    std::int64_t type_;
    std::int64_t state_ = VQDAudioPlayerStateIdle;
};

// A service around a fake player, named as the real one of its type.
class FakeService : public VQDPlayerService {
public:
    explicit FakeService(std::int64_t type)
        : type_(type), player_(std::make_shared<FakePlayer>(type)),
          menu_(VQDAudioPlayerPopupMenuItemConfig::initWithMenuImages(type, {}, std::nullopt, std::nullopt, false)) {}
    std::int64_t playerType() const override { return type_; }
    std::string playerTypeString() const override {
        return VQDPlayerCoordinator::playerTypeStringFromPlayerType(type_).value_or("");
    }
    const VQDAudioPlayerPopupMenuItemConfigPtr& menuItemConfig() const override { return menu_; }
    std::shared_ptr<VQDAudioPlayer> player() const override { return player_; }
    const std::shared_ptr<FakePlayer>& fake() const { return player_; }

private:
    std::int64_t type_;
    std::shared_ptr<FakePlayer> player_;
    VQDAudioPlayerPopupMenuItemConfigPtr menu_;
};

// Installs a fake service for every type; players[t] is the fake player of type t.
struct FakeServices {
    std::map<std::int64_t, std::shared_ptr<FakeService>> services;
    std::shared_ptr<FakePlayer> player(std::int64_t type) { return services.at(type)->fake(); }

    static FakeServices install() {
        FakeServices fakes;
        for (std::int64_t type = 1; type <= 6; ++type) {
            auto service = std::make_shared<FakeService>(type);
            fakes.services[type] = service;
            VQDPlayerCoordinator::setPlayerServiceMaker(type, [service] { return service; });
        }
        return fakes;
    }
};

// A streaming service's own track object.
class FakeStreamingTrack : public VQDPlayerObject, public VQDReverseLookupID {
public:
    explicit FakeStreamingTrack(std::optional<std::string> id) : id_(std::move(id)) {}
    std::string reverseLookupIDType() const override { return "spotify"; }
    std::optional<std::string> reverseLookupID() const override { return id_; }

private:
    std::optional<std::string> id_;
};

// Makes the API host reachable (or not) through the network centre, as the platform reports it.
inline void setNetworkReachable(platform::TestEnvironment& env, bool reachable) {
    platform::NetworkReachability::setFlagsForTesting(
        "player.test", reachable ? static_cast<std::uint32_t>(platform::kReachabilityFlagsReachable) : 0u);
    auto& center = VQDNetworkCenter::sharedVQDNetworkCenter();
    if (!center.isNetworkStarted()) {
        center.setDefaultTrackingHostName("player.test");
        center.startNetwork();
    }
    env.drain();
}

// Records the named notifications in order.
class NotificationRecorder {
public:
    struct Entry {
        std::string name;
        const void* object;
        platform::Dictionary userInfo;
    };
    explicit NotificationRecorder(std::vector<std::string> names) {
        auto& center = platform::NotificationCenter::defaultCenter();
        for (auto& name : names)
            observers_.emplace_back(center, center.addObserver(name, nullptr, [this](const platform::Notification& n) {
                entries.push_back({n.name, n.object, n.userInfo});
            }));
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& e : entries) out.push_back(e.name);
        return out;
    }
    std::size_t count(const std::string& name) const {
        std::size_t n = 0;
        for (auto& e : entries) n += e.name == name;
        return n;
    }
    void clear() { entries.clear(); }
    std::vector<Entry> entries;

private:
    std::vector<platform::ScopedObserver> observers_;
};

// Installs itself as the player's analytics sink.
struct PlayerEventRecorder {
    std::vector<VQDPlayerEventLog::TrackEvent> played, ended;
    std::vector<VQDPlayerEventLog::PlayerUIEvent> uiEvents;
    std::map<std::string, std::int64_t> increments;
    std::vector<std::string> dateAttributes;

    PlayerEventRecorder() {
        VQDPlayerEventLog::setSink({
            [this](const auto& e) { played.push_back(e); },
            [this](const auto& e) { ended.push_back(e); },
            [this](const auto& e) { uiEvents.push_back(e); },
            [this](std::int64_t amount, const std::string& name) { increments[name] += amount; },
            [this](platform::Date, const std::string& name) { dateAttributes.push_back(name); },
        });
    }
    ~PlayerEventRecorder() { VQDPlayerEventLog::setSink({}); }
};

inline std::shared_ptr<PeravoTrack> makeTrack(const std::string& id, const std::string& title = "Song") {
    return PeravoTrack::initWithTrackId(id, title, std::string("Artist"), std::string("Album"), std::nullopt, std::nullopt,
                                        std::nullopt);
}

} // namespace testsupport
