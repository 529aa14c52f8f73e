/*
 * Turns the command's parameters into a check that both opens the listening screen and tells when
 * it has settled. open() only validates and touches no screen; the work happens in the returned
 * closure, which has to be called repeatedly until it answers true. A shared Progress carries it
 * from one call to the next: present the screen, post the state once, then wait for the ring, the
 * animations and the expected content.
 */
#include "Classes/app/VQListeningScreenOpener.h"

#include "Classes/app/VarnelloController.h"
#include "QuilloSDK/QuilloListeningViewController.h"
#include "QuilloSDK/QuilloSolidRingLayer.h"
#include "QuilloSDK/Quillonet.h"
#include "QuilloSDK/QuillonetStyle.h"
#include "QuilloSDK/VarnelloQuillonet.h"
#include "VQQuillo/VQAudioRecordingManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <cstdlib>
#include <memory>

namespace {

std::shared_ptr<QuillonetStyle> customListeningStyle(const std::shared_ptr<void>& helpTarget) {
    auto style = std::make_shared<QuillonetStyle>();
    style->setBackgroundColor(platform::Color::colorWithRed(0.16, 0.12, 0.30, 1));
    // White 0 with alpha 0.35 is black at 35 percent, which darkens the background.
    style->setBackgroundOverlayColor(platform::Color::colorWithWhite(0, 0.35));
    style->setTextColor(platform::Color::colorWithRed(1, 0.95, 0.85, 1));
    style->setButtonTintColor(platform::Color::colorWithRed(1, 0.76, 0.03, 1));
    style->setRingColor(platform::Color::colorWithRed(1, 0.60, 0.20, 1));
    style->setUseWhiteAttribution(true);
    style->setHelpTarget(helpTarget);
    style->setHelpSelector([] {});
    style->setTitleText("Listening");
    style->setSubtitleText("Ask for a song, an artist or the lyrics");
    // The ready check compares the status title with this very text, so the two have to change
    // together.
    style->setHintTitleText("Try saying");
    style->setHintSubtitleText("\"What was the song playing this morning?\"");
    return style;
}

} // namespace

// Returns nothing for a malformed value. Missing parameters mean state 0, no level and the default
// style.
std::optional<VQUScreenCatalogue::ReadyCheck> VQListeningScreenOpener::open(const VQUScreenCatalogue::Parameters& parameters) {
    long state = 0;
    if (auto it = parameters.find("state"); it != parameters.end()) {
        char* end = nullptr;
        state = std::strtol(it->second.c_str(), &end, 10);
        // The end pointer catches trailing characters: "3x" stops at the x and is refused. An
        // empty string leaves it at the terminator, hence the separate test. An overflowing number
        // is clamped by strtol and fails the upper bound.
        if (it->second.empty() || *end || state < 0 || state > 4) return std::nullopt;
    }
    std::optional<double> level;
    if (auto it = parameters.find("level"); it != parameters.end()) {
        char* end = nullptr;
        level = std::strtod(it->second.c_str(), &end);
        if (it->second.empty() || *end || *level < 0 || *level > 1) return std::nullopt;
    }
    const bool custom = parameters.count("style") && parameters.at("style") == "custom";
    if (parameters.count("style") && !custom) return std::nullopt;

    // Held by shared pointer so that the flags outlast each call and copies of the check see the
    // same progress.
    struct Progress {
        bool presented = false;
        bool statePosted = false;
        // A placeholder object: the help action is empty, so nothing reads the number.
        std::shared_ptr<void> helpTarget = std::make_shared<int>(0);
    };
    auto progress = std::make_shared<Progress>();
    return VQUScreenCatalogue::ReadyCheck([progress, state, level, custom] {
        auto& center = platform::NotificationCenter::defaultCenter();
        if (!progress->presented) {
            auto navigation = VarnelloController::sharedInstance()->navigationController();
            auto window = platform::Window::keyWindow();
            // Nothing is marked yet, so the next call tries again until the window and navigation
            // are up and no other screen is presented.
            if (!navigation || navigation->presentedViewController() || !window || !window->rootViewController()) return false;
            auto root = window->rootViewController();
            const platform::Rect bounds = root->view()->bounds();
            auto style = custom ? customListeningStyle(progress->helpTarget) : QuilloListeningViewController::defaultStyle();
            // The starting point is in the root view's bounds: 390 x 844 at origin 0 gives (195,
            // 844).
            VarnelloQuillonet::instance()->presentListeningViewControllerInViewControllerFromPoint(
                root, {bounds.midX(), bounds.maxY()}, style, std::nullopt, QuilloVoiceSearchDefaultEndpoint,
                [](const std::optional<platform::Error>&, const QuilloVoiceSearchResponse&, const std::optional<platform::Value>&,
                   const std::optional<platform::Dictionary>&) {});
            // Set whatever the completion reports, so the screen is not presented twice. The
            // answer is still false, as the button is examined from the next call on.
            progress->presented = true;
            return false;
        }
        auto screen = Quillonet::instance()->listeningViewController();
        if (!screen || !screen->buttonPresented()) return false;
        if (!progress->statePosted) {
            center.post(QuilloVoiceSearchStateChangeNotification, nullptr,
                        {{"state", platform::Value(static_cast<long long>(state))}});
            progress->statePosted = true;
        }
        auto button = screen->searchButton();
        // Unlike the state, the level is posted again on each call that gets this far, until the
        // check succeeds.
        if (level)
            center.post(QuilloVoiceSearchAudioLevelNotification, nullptr, {{VQNotificationObjectKey, platform::Value(*level)}});
        // Only a recording ring is waited for, to within half a point of its target. With a base
        // radius of 40, a maximum of 80 and level 0.5, the target is 60 and the wait ends at 59.5.
        if (level && state == QuilloVoiceSearchStateRecording &&
            button->solidRingLayer()->currentRadius() <
                QuilloSearchButton::kBaseRadius + *level * (button->maximumRadius() - QuilloSearchButton::kBaseRadius) - 0.5)
            return false;
        // Queued animations count too, since the button can be still between two of them.
        if (button->isAnimating() || button->queuedAnimationCount() > 0) return false;
        auto shown = button->ringImageView()->image();
        const char* expected = state == QuilloVoiceSearchStateSearching ? "btn_search_loader" : "btn_search_listening";
        // A missing image does not hold the check up; only one with another name does.
        if (shown && shown->name() != expected) return false;
        if (custom && screen->statusView()->titleLabel()->text() != "Try saying") return false;
        return true;
    });
}
