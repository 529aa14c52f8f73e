#pragma once

#include "PlayerSDK/VQDGenericPlaylist.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "support/PlayerFakes.h"

#include <gtest/gtest.h>

// A coordinator over fake services, on the test clock, with the network reachable.
class PlayerCoordinatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::setNetworkReachable(env, true);
        // The application registers these at launch; the full-song chooser is not in the way.
        defaults().registerDefaults({{"song_playback_default_player", platform::Value(1)},
                                     {"listen_full_song_selection_shown_once", platform::Value(true)}});
        coordinator = VQDPlayerCoordinator::sharedInstance();
        // The catalogue lookup answers at once; tests that need it waiting replace this.
        auto hooks = coordinator->hooks();
        hooks.runTrackLookup = [this](const std::shared_ptr<PeravoTrack>& track, std::function<void()> done) {
            lookedUp.push_back(track);
            done();
        };
        coordinator->setHooks(hooks);
    }
    void TearDown() override { coordinator.reset(); }

    static platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }

    // Items of the given type (fixed), each its own track.
    std::vector<std::shared_ptr<VQDPlaylistItem>> items(std::size_t count, std::int64_t type = VQDPlayerServiceTypePreview) {
        std::vector<std::shared_ptr<VQDPlaylistItem>> out;
        for (std::size_t i = 0; i < count; ++i)
            out.push_back(VQDPlaylistItem::initWithItemType(type, std::string("item") + std::to_string(i)));
        return out;
    }
    // Loads a queue without playing.
    void load(std::vector<std::shared_ptr<VQDPlaylistItem>> queue) {
        coordinator->loadPlaylist(VQDGenericPlaylist::initWithPlaylistItems(std::move(queue), "Mix"), false, false, nullptr);
        env.drain();
    }
    // Plays an index and returns the completions' values.
    std::vector<bool> play(std::int64_t index) {
        auto results = std::make_shared<std::vector<bool>>();
        coordinator->playItemAtIndex(index, [results](bool played) { results->push_back(played); });
        env.drain();
        return *results;
    }
    // Makes the shuffle draw the given values in turn.
    void scriptDraws(std::vector<std::uint32_t> draws) {
        auto hooks = coordinator->hooks();
        auto next = std::make_shared<std::size_t>(0);
        hooks.randomUniform = [draws, next](std::uint32_t) { return draws.at((*next)++); };
        coordinator->setHooks(hooks);
    }

    std::vector<std::shared_ptr<PeravoTrack>> lookedUp;
    platform::TestEnvironment env;
    testsupport::FakeServices fakes = testsupport::FakeServices::install();
    std::shared_ptr<VQDPlayerCoordinator> coordinator;
};
