/*
 * Lays out a video tile from the bottom up: the title line is measured and placed first, and the
 * player takes the height left above it. The create function runs the setup, so a cell made any
 * other way has neither view.
 */
#include "Classes/cardkinds/feed/VQUVideoListCollectionCell.h"

#include "Classes/cardkinds/sidescrolling/VQUYouTubePlayerView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"

std::shared_ptr<VQUVideoListCollectionCell> VQUVideoListCollectionCell::create(platform::Rect frame) {
    auto cell = std::make_shared<VQUVideoListCollectionCell>(frame);
    cell->setUp();
    return cell;
}

// The segmented label is built with a single attribute entry, so index 0 is the title.
std::shared_ptr<platform::Label> VQUVideoListCollectionCell::titleLabel() const { return labels_->labelAtIndex(0); }

void VQUVideoListCollectionCell::setUp() {
    const auto& content = cellContentView();
    const double width = content->bounds().width();
    const double height = content->bounds().height();
    auto attributes = std::make_shared<VQUSegmentedLabel::Attributes>(VQUSegmentedLabel::Attributes{
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFontColorClass::font(0, 7), 1, true, 0)});
    // Measures a sample letter, not the real title, so every tile reserves the same single line
    // whatever text comes later.
    const double lineHeight =
        VQUSegmentedLabel::requiredHeightWithArrayOfLabelAttributes(*attributes, {std::string("A")}, width - 10);
    labels_ = VQUSegmentedLabel::create({5, height - lineHeight, width - 10, lineHeight}, attributes);
    labels_->setAutoresizingMask(platform::AutoresizingFlexibleWidth);
    labels_->setBackgroundColor(content->backgroundColor());
    if (auto title = titleLabel()) {
        title->setBackgroundColor(content->backgroundColor());
        title->setTextColor(VQUIAppearanceFactory::cardSystemColorListRowSmallTitle());
        title->setLineBreakMode(platform::LineBreakMode::ByTruncatingTail);
    }
    // On the tile itself, so the title keeps its place whatever the content view does.
    addSubview(labels_);

    // Depends on the label's frame being set. In a content height of 120 with a 15-point line, the
    // label starts at 105 and the player is 100 high, leaving a 5-point gap.
    youtubePlayer_ = VQUYouTubePlayerView::create({0, 0, width, labels_->frame().y() - 5}, 1);
    youtubePlayer_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    youtubePlayer_->setBackgroundColor(content->backgroundColor());
    content->addSubview(youtubePlayer_);
}
