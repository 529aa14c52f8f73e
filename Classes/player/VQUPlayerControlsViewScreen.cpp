/*
 * Lays out a scrolling-free column of compact controls views for the coordinator's queue, asking
 * the coordinator for each by index and keeping the ones it returns in controlsViews_. A null
 * result is skipped and takes up no vertical space.
 */
#include "Classes/player/VQUPlayerControlsViewScreen.h"

#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "platform/ui/Color.h"

void VQUPlayerControlsViewScreen::loadView() {
    auto view = std::make_shared<platform::View>();
    view->setBackgroundColor(platform::Color::colorWithWhite(0.1, 1));
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    const auto& queue = coordinator->queue();
    const std::size_t count = queue ? queue->size() : 0;
    // The floating player's size on a phone: 0.55 of the 375-point side, at 16:9.
    const platform::Size floaty{375 * 0.55, 375 * 0.55 / (16.0 / 9.0)};
    double y = 60;
    // One pass more than the queue is long: with 3 entries, indexes 0 to 2 are floating-size views
    // and index 3 is the strip, made again from item 0. An empty queue still asks for that strip.
    for (std::size_t index = 0; index <= count; ++index) {
        const bool strip = index == count;
        auto controls = coordinator->controlsViewForItemAtIndex(strip ? 0 : static_cast<std::int64_t>(index), nullptr);
        if (!controls) continue;
        const platform::Size size = strip ? platform::Size{375, 70} : floaty;
        controls->setFrame({strip ? 0 : 375 - size.width - 8, y, size.width, size.height});
        view->addSubview(controls);
        controlsViews_.push_back(controls);
        y += size.height + 16;
    }
    setView(view);
}
