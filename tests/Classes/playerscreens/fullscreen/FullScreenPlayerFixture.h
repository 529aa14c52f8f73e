#pragma once

#include "Classes/PlayerSDK/PlayerCoordinatorFixture.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenViewController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <string>
#include <vector>

// The full-screen player on a 320 × 568 phone over a queue of catalogue tracks.
class FullScreenPlayerTest : public PlayerCoordinatorTest {
protected:
    void SetUp() override {
        PlayerCoordinatorTest::SetUp();
        platform::Screen::setBoundsForTesting(platform::Rect{0, 0, 320, 568});
    }
    void TearDown() override {
        platform::Screen::setBoundsForTesting(std::nullopt);
        PlayerCoordinatorTest::TearDown();
    }
    // A queue of catalogue tracks with titles, loaded, the first one playing.
    void loadTracks(std::size_t count) {
        std::vector<std::shared_ptr<VQDPlaylistItem>> queue;
        for (std::size_t i = 0; i < count; ++i) {
            auto entry =
                VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview, testsupport::makeTrack(std::to_string(i + 1)));
            entry->setNowPlayingInfo(VQDNowPlayingDictionary{{VQDNowPlayingPropertyTitle, "Title " + std::to_string(i)},
                                                             {VQDNowPlayingPropertyArtist, std::string("Artist")}});
            queue.push_back(entry);
        }
        load(queue);
        play(0);
    }
    // The screen in a 320 × 568 window, laid out.
    std::shared_ptr<VQUPlayerFullScreenViewController> showScreen() {
        auto screen = VQUPlayerFullScreenViewController::initWithNibName();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        screen->view()->setFrame({0, 0, 320, 568});
        screen->viewWillLayoutSubviews();
        env.drain();
        return screen;
    }
    // The screen presented over a plain screen, its coach mark already seen, so that it can be dismissed.
    std::shared_ptr<VQUPlayerFullScreenViewController> presentScreen() {
        defaults().setBool(true, VQUPlayerFullScreenViewController::kPlayerTutorialKey);
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
        auto screen = VQUPlayerFullScreenViewController::initWithNibName();
        presenter->presentViewController(screen, false);
        env.drain();
        screen->view()->setFrame({0, 0, 320, 568});
        screen->viewWillLayoutSubviews();
        env.drain();
        return screen;
    }
    testsupport::FakePlayer& activeFake() { return *fakes.player(VQDPlayerServiceTypePreview); }

    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>(platform::Rect{0, 0, 320, 568});
    testsupport::PlayerEventRecorder events;
    std::shared_ptr<platform::ViewController> presenter = std::make_shared<platform::ViewController>();
};

namespace testsupport {

// The logged elements, each with its destination after a colon when it has one.
// The logged extra parameters, in order.
inline std::vector<std::string> extras(const std::vector<VQDPlayerEventLog::PlayerUIEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.extraParams);
    return out;
}

inline std::vector<std::string> elements(const std::vector<VQDPlayerEventLog::PlayerUIEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.playerUIElement + (e.destination.empty() ? "" : ":" + e.destination));
    return out;
}

} // namespace testsupport
