/*
 * Stacks one scrub bar for each layout mode down a dark view and keeps the bars in the same order,
 * so that bars() can be read by position.
 */
#include "Classes/player/VQUScrubBarScreen.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

void VQUScrubBarScreen::loadView() {
    auto view = std::make_shared<platform::View>();
    view->setBackgroundColor(platform::Color::colorWithWhite(0.1, 1));
    const VQDPlayerUIScrubBar::LayoutMode modes[] = {VQDPlayerUIScrubBar::LayoutMode::allVisible,
                                                     VQDPlayerUIScrubBar::LayoutMode::labelsBelowScrubBar,
                                                     VQDPlayerUIScrubBar::LayoutMode::labelsInvisible};
    double y = 80;
    for (auto mode : modes) {
        // The mode with labels below its bar gets 16 points more than the others. With a gap of 40
        // after each bar, the tops fall at 80, 160 and 256.
        const double height = mode == VQDPlayerUIScrubBar::LayoutMode::labelsBelowScrubBar ? 56 : 40;
        auto bar = VQDPlayerUIScrubBar::initWithFrame({16, y, 343, height});
        bar->setLayoutMode(mode);
        for (const auto& label : {bar->timeElapsedLabel(), bar->timeRemainingLabel()}) {
            label->setFont(platform::Font::systemFontOfSize(12));
            label->setTextColor(platform::Color::colorWithWhite(0.8, 1));
        }
        view->addSubview(bar);
        bars_.push_back(bar);
        y += height + 40;
    }
    setView(view);
}
