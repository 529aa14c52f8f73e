/*
 * Shows a video player above a one-line title and passes the player's events to the row's
 * delegate, which is held weakly. The player view is the only holder of the current video and
 * playback state; the accessors read them from there. setUp creates both views and has to run
 * before setVideo, the accessors or layout, which use them without a check.
 */
#include "Classes/cardkinds/feed/VQUPrimaryVideoCardRow.h"

#include "Classes/Model/PeravoVideo.h"
#include "Classes/cardkinds/item/VQUTagPlacement+VQFTag.h"
#include "Classes/cardkinds/sidescrolling/VQUYouTubePlayerView.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <cmath>

double VQUPrimaryVideoCardRow::estimatedHeight() {
    double width = platform::Screen::bounds().width();
    if (auto navigation = VQUCardPageHooks::navigationController())
        if (auto top = navigation->topViewController()) width = top->view()->bounds().width();
    // A page 320 points wide gives 160 + 21 = 181.
    return width / 2 + 21;
}

VQUPrimaryVideoCardRow::VQUPrimaryVideoCardRow(std::string reuseIdentifier) : VQUCardRow(std::move(reuseIdentifier)) {}

void VQUPrimaryVideoCardRow::setUp() {
    VQUCardRow::setUp();
    const auto font = VQUIAppearanceFactory::cardSystemFontListRowSmallTitle();
    auto attributes = std::make_shared<VQUSegmentedLabel::Attributes>(
        VQUSegmentedLabel::Attributes{std::make_shared<VQUSegmentedLabelAttributes>(font, 1, true, 0)});
    // The width is provisional, but the height is kept: layoutSubviews reads it back from the
    // frame. It is rounded up so that a fractional line height isn't cut off, and is 0 without a
    // font.
    labels_ = VQUSegmentedLabel::create({0, 0, 10, std::ceil(font ? font->lineHeight() : 0)}, attributes);
    if (auto title = titleLabel()) {
        title->setTextColor(VQUIAppearanceFactory::cardSystemColorListRowSmallTitle());
        title->setLineBreakMode(platform::LineBreakMode::ByTruncatingTail);
        title->setBackgroundColor(platform::Color::clearColor());
    }
    labels_->setBackgroundColor(platform::Color::clearColor());
    addSubview(labels_);

    youtubeView_ = VQUYouTubePlayerView::create({0, 0, bounds().width(), 10});
    youtubeView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    youtubeView_->setThumbnailContentMode(platform::ContentMode::ScaleToFill);
    // shared_from_this needs the row to be owned by a shared_ptr already, so this setup can't run
    // from the constructor. The pointer made from it shares the row's reference count and doesn't
    // start a second one.
    auto self = std::static_pointer_cast<VQUPrimaryVideoCardRow>(View::shared_from_this());
    youtubeView_->setDelegate(std::shared_ptr<VQUYouTubePlayerViewDelegate>(self, self.get()));
    youtubeView_->setBackgroundColor(platform::Color::clearColor());
    addSubview(youtubeView_);
}

std::shared_ptr<platform::Label> VQUPrimaryVideoCardRow::titleLabel() const { return labels_->labelAtIndex(0); }

const std::shared_ptr<PeravoVideo>& VQUPrimaryVideoCardRow::video() const { return youtubeView_->video(); }

void VQUPrimaryVideoCardRow::setVideo(const std::shared_ptr<PeravoVideo>& video) {
    // Compares pointers, not contents: another object for the same video is set afresh.
    if (video == youtubeView_->video()) return;
    youtubeView_->setVideo(video);
    if (auto title = titleLabel()) title->setText(video ? video->title().value_or("") : "");
    // Stays null without a video or a tag and is passed on even then; skipping the call would
    // leave the previous video's placement on the player.
    std::shared_ptr<VQUTagPlacement> placement;
    if (video && video->tag()) {
        placement = tagPlacementFromTag(*video->tag());
        placement->setCorner(VQUTagPlacement::BottomRight);
        placement->setInsets({});
    }
    setTagPlacement(*youtubeView_, placement);
}

long VQUPrimaryVideoCardRow::playbackState() const { return youtubeView_->playbackState(); }

bool VQUPrimaryVideoCardRow::stopVideoPlayback() { return youtubeView_->stopVideoPlayback(); }

void VQUPrimaryVideoCardRow::youtubePlayerViewDidTapPlay(VQUYouTubePlayerView& player) {
    // delegate() locks the weak pointer, so the listener lives through the call; if it is already
    // gone, the event is dropped.
    if (auto listener = delegate()) listener->primaryVideoCardRowDidSelectVideo(*this, player.video());
}

void VQUPrimaryVideoCardRow::youtubePlayerViewChangedToState(VQUYouTubePlayerView& player, long state) {
    if (auto listener = delegate()) listener->videoPlayerVideoChangedToState(*this, player.video(), state);
}

void VQUPrimaryVideoCardRow::layoutSubviews() {
    VQUCardRow::layoutSubviews();
    const auto size = bounds().size;
    const double labelHeight = labels_->frame().height();
    // The title is placed first because the player's height is taken from its top edge. In a row
    // of 320 by 200 with a 17 point label, the title starts at 178 and the player is 171 high.
    labels_->setFrame({8, size.height - 5 - labelHeight, size.width - 16, labelHeight});
    youtubeView_->setFrame({0, 0, size.width, labels_->frame().y() - 7});
}
