/*
 * Builds a fixed-size picture view in code and places its parts by tag. loadFromLayout creates the
 * subviews without frames; layoutSubviews finds them again by tags 1, 2 and 3, so both methods
 * must agree on the numbers. trackTopConstraint is read at each layout, so a new value shows after
 * the next one.
 */
#include "Classes/social/SnapchatPhotoSnapView.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

std::shared_ptr<SnapchatPhotoSnapView> SnapchatPhotoSnapView::loadFromLayout() {
    auto view = std::make_shared<SnapchatPhotoSnapView>();
    auto artwork = std::make_shared<platform::ImageView>();
    artwork->setTag(1);
    artwork->setContentMode(platform::ContentMode::ScaleAspectFill);
    view->addSubview(artwork);
    auto title = std::make_shared<platform::Label>();
    title->setTag(2);
    title->setFont(platform::Font::boldSystemFontOfSize(24));
    title->setTextColor(platform::Color::colorWithWhite(1, 1));
    title->setTextAlignment(platform::TextAlignment::Center);
    title->setNumberOfLines(2);
    view->addSubview(title);
    auto artist = std::make_shared<platform::Label>();
    artist->setTag(3);
    artist->setFont(platform::Font::systemFontOfSize(17));
    artist->setTextColor(platform::Color::colorWithWhite(0.8, 1));
    artist->setTextAlignment(platform::TextAlignment::Center);
    view->addSubview(artist);
    return view;
}

SnapchatPhotoSnapView::SnapchatPhotoSnapView() : platform::View({{0, 0}, {kWidth, kHeight}}) {
    setBackgroundColor(platform::Color::colorWithRed(0.13, 0.13, 0.15, 1));
}

void SnapchatPhotoSnapView::layoutSubviews() {
    const double width = bounds().size.width;
    const double height = bounds().size.height;
    // At the default width of 375 the side is min(315, 275) = 275, which leaves 50 at the left and
    // right; at 320 it would be 260.
    const double side = std::min(width - 60, 275.0);
    if (auto artwork = viewWithTag(1)) artwork->setFrame({{(width - side) / 2, 80}, {side, side}});
    // With the default values this is 667 - 90 - 100 = 477. A title 58 high then puts the artist
    // at 477 + 58 + 6 = 541; without a title the artist starts at 477.
    double top = height - kStickerBand - trackTopConstraint;
    if (auto title = std::dynamic_pointer_cast<platform::Label>(viewWithTag(2))) {
        const double fitted = title->sizeThatFits({width - 40, 1000}).height;
        title->setFrame({{20, top}, {width - 40, fitted}});
        top += fitted + 6;
    }
    if (auto artist = std::dynamic_pointer_cast<platform::Label>(viewWithTag(3))) {
        const double fitted = artist->sizeThatFits({width - 40, 1000}).height;
        artist->setFrame({{20, top}, {width - 40, fitted}});
    }
}
