/*
 * Puts a mini player into a real window and drives it with simulated gestures. SetUp builds the
 * window, the player and an event sink, then lets queueOf load and start the tracks; playable
 * changes what the fake back ends accept, and pan steps the recognizer through its states. Tests
 * read the outcome from the player, the coordinator and the collected events.
 */
#pragma once

#include "Classes/PlayerSDK/PlayerCoordinatorFixture.h"
#include "Classes/playerscreens/controls/VQDPlayerUIGenericControlsView.h"
#include "Classes/playerscreens/mini/UIDirectionalPanGestureRecognizer.h"
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <functional>
#include <string>
#include <vector>

// The mini player resting in the lower right of a 375 × 667 host, over a queue of three tracks
// with the first playing.
class FloatyPlayerHostTest : public PlayerCoordinatorTest {
protected:
    void SetUp() override {
        PlayerCoordinatorTest::SetUp();
        // The screen bounds are global, so TearDown clears this override for the tests that
        // follow.
        platform::Screen::setBoundsForTesting(platform::Rect{0, 0, 375, 667});
        VQDPlayerUIGenericControlsView::installMaker();
        VQDPlayerEventLog::Sink sink;
        // The lambda captures this fixture, so the log must be reset before the fixture is
        // destroyed; TearDown does that.
        sink.playerUIEvent = [this](const VQDPlayerEventLog::PlayerUIEvent& event) { events.push_back(event.extraParams); };
        VQDPlayerEventLog::setSink(sink);
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
        // The player sets its own size, 206.25 wide here, so x = 168.75 puts its right edge at 375
        // and its centre at 271.875.
        floaty = VQDPlayerUIFloatyPlayer::initWithFrame({375 - 206.25, 500, 0, 0});
        presenter->view()->addSubview(floaty);
        floaty->setVcForFullScreenPlayerVCPresentation(presenter);
        queueOf(3);
    }
    void TearDown() override {
        VQDPlayerEventLog::resetForTesting();
        platform::Screen::setBoundsForTesting(std::nullopt);
        PlayerCoordinatorTest::TearDown();
    }
    // Track ids and titles count from 0, so the second entry has id "1". Recorded events are kept
    // across calls.
    void queueOf(std::size_t count, std::int64_t playing = 0) {
        std::vector<std::shared_ptr<VQDPlaylistItem>> queue;
        for (std::size_t i = 0; i < count; ++i) {
            auto entry =
                VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview, testsupport::makeTrack(std::to_string(i)));
            entry->setNowPlayingInfo(VQDNowPlayingDictionary{{VQDNowPlayingPropertyTitle, "Title " + std::to_string(i)}});
            queue.push_back(entry);
        }
        load(queue);
        play(playing);
        floaty->nowPlayingIndexChanged();
    }
    void playable(const std::function<bool(const VQDPlayerItem&)>& can) {
        for (auto& [type, service] : fakes.services) service->fake()->canPlay = can;
    }
    // One gesture: a movement by `by` (in the controls view) seen twice, as the first event only
    // decides the direction, then the release at `velocity`.
    void pan(platform::Point by, platform::Point velocity = {}, bool release = true) {
        auto& pan = *floaty->panGesture();
        pan.setLocation({50, 50});
        pan.setTranslation({0, 0});
        pan.setState(platform::GestureState::Began);
        pan.setLocation({50 + by.x, 50 + by.y});
        pan.setTranslation(by);
        pan.setState(platform::GestureState::Changed);
        pan.setState(platform::GestureState::Changed);
        // Without a release the finger stays down, so a test can look at the state in the middle
        // of a drag.
        if (!release) return;
        // The velocity has to be in place before Ended, the state change in which the release is
        // judged.
        pan.setVelocity(velocity);
        pan.setState(platform::GestureState::Ended);
        pan.setState(platform::GestureState::Possible);
        env.drain();
    }

    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
    std::shared_ptr<platform::ViewController> presenter = std::make_shared<platform::ViewController>();
    std::shared_ptr<VQDPlayerUIFloatyPlayer> floaty;
    std::vector<std::string> events;
};
