/*
 * Builds a tip row around a square video thumbnail, with the texts placed relative to the player's
 * vertical centre. The player and labels are made on first use, so measuring a label can itself
 * create the player. The title is laid out first, and the subtitle then either fits on one line
 * beneath it or makes both labels move up. Player state changes are passed on to the row's
 * delegate.
 */
#include "Classes/cardkinds/sidescrolling/VQUVideoTipCardRow.h"

#include "Classes/cardkinds/sidescrolling/VQUYouTubePlayerView.h"
#include "platform/ui/Font.h"
#include "platform/ui/ShapeLayer.h"

namespace {
// The thumbnail's side: the row less its margins.
constexpr double kVideoTipSide = VQUVideoTipCardRow::kPreferredHeight - 32;

// The named font may be unavailable, in which case the system font of the same size stands in.
platform::FontPtr videoTipLightFont(double size) {
    auto font = platform::Font::fontWithName("HelveticaNeue-Light", size);
    return font ? font : platform::Font::systemFontOfSize(size);
}
} // namespace

platform::FontPtr VQUVideoTipCardRow::titleFont() { return videoTipLightFont(16); }
platform::FontPtr VQUVideoTipCardRow::subtitleFont() { return videoTipLightFont(12); }
platform::ColorPtr VQUVideoTipCardRow::titleColor() { return platform::Color::colorWithWhite(0.8, 1); }
platform::ColorPtr VQUVideoTipCardRow::subtitleColor() { return platform::Color::colorWithWhite(0.6, 1); }

void VQUVideoTipCardRow::setUp() {
    VQULargeTitleSubtitleCardRow::setUp();
    horizontalSpacing_ = {static_cast<unsigned long>(kPreferredHeight), 0, 0};
}

const std::shared_ptr<platform::Label>& VQUVideoTipCardRow::title() {
    if (!title_) title_ = std::make_shared<platform::Label>();
    return title_;
}

const std::shared_ptr<platform::Label>& VQUVideoTipCardRow::subtitle() {
    if (!subtitle_) subtitle_ = std::make_shared<platform::Label>();
    return subtitle_;
}

const std::shared_ptr<VQUYouTubePlayerView>& VQUVideoTipCardRow::videoPlayer() {
    if (videoPlayer_) return videoPlayer_;
    // A 16:9 player whose mask shows only its middle square, at 16, 16 in the row.
    const double a = kVideoTipSide;
    // With a = 50 the player is 88.9 wide and 19.4 is hidden on each side, since (16a/9 - a) / 2 =
    // 7a/18. Its left edge is therefore at 16 - 19.4 = -3.4, which puts the visible square at x =
    // 16.
    videoPlayer_ = VQUYouTubePlayerView::create({16 - 7 * a / 18, 16, 16 * a / 9, a}, kPlayButtonScale);
    auto mask = std::make_shared<platform::ShapeLayer>();
    // The mask's frame is in the player's coordinates, while the path below is in the mask's own
    // and so starts at 0, 0.
    mask->setFrame({7 * a / 18, 0, a, a});
    mask->setPath(platform::BezierPath::pathWithRect({0, 0, a, a}));
    videoPlayer_->setMaskLayer(mask);
    // Requires the row to be owned by a shared_ptr, so the player cannot be made from the
    // constructor.
    auto self = std::static_pointer_cast<VQUVideoTipCardRow>(View::shared_from_this());
    videoPlayer_->setDelegate(std::shared_ptr<VQUYouTubePlayerViewDelegate>(self, self.get()));
    addSubview(videoPlayer_);
    return videoPlayer_;
}

double VQUVideoTipCardRow::playerCenterY() {
    const auto frame = videoPlayer()->frame();
    // For the player's frame this is 16 + 50 / 2 = 41, half the row's height of 82.
    return frame.y() + frame.height() / 2;
}

void VQUVideoTipCardRow::addTitle(const std::string& text) {
    const auto& label = title();
    label->setText(text);
    label->setTextColor(titleColor());
    label->setFont(titleFont());
    const auto size = label->sizeThatFits({1000, 100});
    // The title's bottom edge ends 2 above the centre: a title 19 high starts at 41 - 2 - 19 = 20.
    label->setFrame({kExpandingRowHeight, playerCenterY() - 2 - size.height, size.width, size.height});
    addSubview(label);
}

// The width is counted from the player's full right edge, about 85.4, not from the visible
// square's at 66. A row 320 wide leaves 320 - 32 - 85.4 = 202.6 for the subtitle.
platform::Size VQUVideoTipCardRow::labelSize() { return {bounds().width() - 32 - videoPlayer()->frame().maxX(), 100}; }

void VQUVideoTipCardRow::addSubtitle(const std::string& text) {
    const auto& label = subtitle();
    label->setText(text);
    label->setTextColor(subtitleColor());
    label->setFont(subtitleFont());
    // Zero means no limit on lines; otherwise the text would be cut off instead of wrapping.
    label->setNumberOfLines(0);
    const auto fitting = label->sizeThatFits(labelSize());
    label->setFrame({kExpandingRowHeight, playerCenterY() + 4, fitting.width, fitting.height});
    addSubview(label);
    // Measured again at a width of 1000, a short text takes one line, so a different height means
    // that it wrapped. The frame must be set before this, because reframeLabels() only changes the
    // origin of the existing one.
    if (label->sizeThatFits({1000, 100}).height != fitting.height) reframeLabels();
}

void VQUVideoTipCardRow::reframeLabels() {
    const auto player = videoPlayer()->frame();
    auto titleFrame = title()->frame();
    titleFrame.origin.y = player.y();
    title_->setFrame(titleFrame);
    auto subtitleFrame = subtitle()->frame();
    // The subtitle moves from 45 up to 39, making room for its further lines.
    subtitleFrame.origin.y = playerCenterY() - 2;
    subtitle_->setFrame(subtitleFrame);
}

void VQUVideoTipCardRow::centerTitle() {
    auto frame = title()->frame();
    // Uses the height that addTitle() measured: a title 19 high goes to (83 - 19) / 2 = 32.
    frame.origin.y = (kExpandingRowHeight - frame.height()) / 2;
    title_->setFrame(frame);
}

void VQUVideoTipCardRow::setVideo(const std::shared_ptr<PeravoVideo>& video) {
    video_ = video;
    const auto& player = videoPlayer();
    player->setVideo(video);
    // playVideo() fades this shade out, so it is put back whenever a video is set.
    if (const auto& button = player->playButton())
        if (auto view = button->view()) view->setBackgroundColor(platform::Color::colorWithWhite(0, 0.5));
}

void VQUVideoTipCardRow::playVideo() {
    const auto& player = videoPlayer();
    player->startPlayingVideo();
    const auto& button = player->playButton();
    auto view = button ? button->view() : nullptr;
    if (!view) return;
    // The closure holds the view by shared pointer, so it outlives this call if need be.
    platform::View::animateWithDuration(0.2, [view] { view->setBackgroundColor(platform::Color::colorWithWhite(0, 0)); });
}

void VQUVideoTipCardRow::youtubePlayerViewChangedToState(VQUYouTubePlayerView& player, long state) {
    // The delegate is held weakly; once it is gone, the change is dropped.
    if (auto listener = delegate()) listener->youtubePlayerViewChangedToState(player, state);
}
