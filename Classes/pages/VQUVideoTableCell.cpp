/*
 * Plays a video inside its row and shows title, length, views and stars beside it. setupSubviews()
 * builds the player and the labels, setItem() fills them, and doSubviewLayout() places the texts
 * and stars relative to the player's frame. Off the pad a spinner lies over the player after a new
 * video is set; a timer, a finished load or the next item ends it through stopSpinner(). The
 * player reports its state to the row, which turns starts and ends into log events.
 */
#include "Classes/pages/VQUVideoTableCell.h"

#include "Classes/Model/PeravoVideo.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/analytics/VQDLogHelper.h"
#include "Classes/cardkinds/sidescrolling/VQUYouTubePlayerView.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/ui/VQViewController.h"
#include "library/VQFoundation/NSNumberFormatter+VQF.h"

#include "platform/foundation/RunLoop.h"
#include "platform/system/Device.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"

#include <cmath>

using namespace platform;

namespace {

bool videoRowOnPad() { return Device::userInterfaceIdiom() == UserInterfaceIdiom::Pad; }

std::shared_ptr<Label> videoRowLabel(double size, double white) {
    auto label = std::make_shared<Label>();
    label->setFont(Font::systemFontOfSize(size));
    label->setTextColor(Color::colorWithWhite(white, 1));
    label->setBackgroundColor(Color::clearColor());
    label->setTextAlignment(TextAlignment::Center);
    label->setAutoresizingMask(AutoresizingFlexibleWidth);
    return label;
}

} // namespace

VQUVideoTableCell::VQUVideoTableCell(std::weak_ptr<PeravoItemListHost> host, std::string reuseIdentifier)
    : VQUPeravoTableCell(std::move(host), std::move(reuseIdentifier)) {
    setAutoresizingMask(AutoresizingFlexibleWidth);
}

// The spinner's timer captures a bare this, so it must be cancelled before the row is gone.
VQUVideoTableCell::~VQUVideoTableCell() { RunLoop::main().cancelPerforms(this); }

double VQUVideoTableCell::preferredHeightForIdiom() { return videoRowOnPad() ? 330 : 120; }

void VQUVideoTableCell::registerRowKind() {
    registerCellMaker(
        kClassName,
        [](const std::weak_ptr<PeravoItemListHost>& host) -> std::shared_ptr<VQUPeravoTableCell> {
            return initWithItemListHost(host, kClassName);
        },
        preferredHeightForIdiom());
}

void VQUVideoTableCell::setup() {
    VQUPeravoTableCell::setup();
    setIsLabelSupportedAtSetup(false);
    setSelectionStyle(TableViewCellSelectionStyle::None);
}

void VQUVideoTableCell::setupSubviews() {
    VQUPeravoTableCell::setupSubviews();
    const double h = preferredHeight();
    // The player's size follows from the row height: 120 gives floor(192) - 20 = 172 by 100, and
    // 330 gives 508 by 310, with a margin of 10 above and below.
    youtubeWebView_ = VQUYouTubePlayerView::create({10, 10, std::floor(1.6 * h) - 20, h - 20});
    auto self = std::static_pointer_cast<VQUVideoTableCell>(shared_from_this());
    // This pointer shares ownership with the row but points at its delegate base. It needs a row
    // already owned by a shared_ptr, so this can't run from the constructor.
    youtubeWebView_->setDelegate(std::shared_ptr<VQUYouTubePlayerViewDelegate>(self, this));
    contentView()->addSubview(youtubeWebView_);
    titleLabel_ = videoRowLabel(12, 0.9);
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setLineBreakMode(LineBreakMode::ByWordWrapping);
    contentView()->addSubview(titleLabel_);
    durationLabel_ = videoRowLabel(10, 0.6);
    contentView()->addSubview(durationLabel_);
    ratingView_ = std::make_shared<ImageView>();
    ratingView_->setAutoresizingMask(AutoresizingFlexibleLeftMargin);
    contentView()->addSubview(ratingView_);
}

std::optional<std::string> VQUVideoTableCell::ratingImageName(double rating) {
    long entry = 0;
    // Ratings are rounded to half stars, and the image number counts halves: 3.7 gives floor(7.9)
    // = 7, while 0.2 gives floor(0.9) = 0 and so no image. Anything above 5 is held at 10.
    if (rating > 5)
        entry = 10;
    else if (rating >= 0)
        entry = long(std::floor(rating * 2 + 0.5));
    if (entry <= 0) return std::nullopt;
    return "rating-star-" + std::to_string(entry);
}

std::string VQUVideoTableCell::durationText(std::int64_t seconds, std::int64_t views) {
    char time[32];
    // Minutes aren't split into hours: 125 seconds read "2:05" and 3725 read "62:05".
    std::snprintf(time, sizeof time, "%ld:%02ld", long(seconds / 60), long(seconds % 60));
    if (views == 0) return time;
    return std::string(time) + " - " + vqf_decimalNumberFormatterWithLocale().stringFromNumber(double(views)) + " views";
}

void VQUVideoTableCell::setItem(const std::shared_ptr<PeravoItem>& item) {
    // Setting the same object again must not restart the player or the spinner.
    if (item == this->item()) return;
    VQUPeravoTableCell::setItem(item);
    auto video = std::dynamic_pointer_cast<PeravoVideo>(item);
    titleLabel_->setText(video ? video->title().value_or("") : "");
    durationLabel_->setText(video ? durationText(video->duration(), video->viewCount()) : "");
    ratingImage_ = video ? ratingImageName(video->rating()) : std::nullopt;
    ratingView_->setImage(ratingImage_ ? Image::imageNamed(*ratingImage_) : nullptr);
    // Ends the former video's spinner and timer first; otherwise the old timer could take away the
    // new spinner early.
    stopSpinner();
    if (video && !videoRowOnPad()) {
        auto spinner = std::make_shared<VQUBusyStateView::Spinner>();
        spinner->setFrame({(youtubeWebView_->frame().width() - 30) / 2 + 5, (preferredHeight() - 30) / 2, 30, 30});
        spinner->startAnimating();
        contentView()->addSubview(spinner);
        progress_ = spinner;
        // The last argument tags the timer with this row, which is how cancelPerforms(this) finds
        // it. The timer bounds the spinner's life even if no finished load is ever reported.
        RunLoop::main().schedule(
            kSpinnerLifetime, [this] { stopSpinner(); }, 0, this);
    }
    youtubeWebView_->setVideo(video);
    setNeedsSubviewLayout();
}

void VQUVideoTableCell::stopSpinner() {
    // Cancelling comes first, so a spinner ended early leaves no timer behind. Calling this
    // without a spinner is harmless.
    RunLoop::main().cancelPerforms(this);
    if (progress_) progress_->removeFromSuperview();
    progress_.reset();
}

void VQUVideoTableCell::webViewDidFinishLoad() { stopSpinner(); }

void VQUVideoTableCell::doSubviewLayout() {
    VQUPeravoTableCell::doSubviewLayout();
    const Rect player = youtubeWebView_->frame();
    const double w = bounds().width();
    // One star image serves as the measure for all ratings, so the layout doesn't depend on the
    // rating shown. If it can't be loaded, the size is zero.
    const auto star = Image::imageNamed("rating-star-1");
    const Size starSize = star ? star->size() : Size{};
    const double x = player.maxX() + 6;
    titleLabel_->setFrame({x, player.y(), w - 6 - x, 60});
    const double ratingY = player.maxY() - starSize.height;
    // The stars are centred between x and the right edge. With a row 320 wide, x = 188 and stars
    // 60 wide, the offset is floor(72 / 2) = 36, so they start at 224. The duration, 15 high, sits
    // 17 above them and leaves a gap of 2.
    ratingView_->setFrame({x + std::floor((w - starSize.width - x) / 2), ratingY, starSize.width, starSize.height});
    durationLabel_->setFrame({x, ratingY - 17, titleLabel_->frame().width(), 15});
    mainImageView()->setHidden(true);
}

void VQUVideoTableCell::logVideoEvent(const char* action) {
    auto video = std::dynamic_pointer_cast<PeravoVideo>(item());
    auto navigation = VQUCardPageHooks::navigationController();
    auto top = std::dynamic_pointer_cast<VQViewController>(navigation ? navigation->topViewController() : nullptr);
    // The page name comes from whichever controller is on top when the event happens; it stays
    // empty if that isn't a VQViewController.
    const auto page = top ? top->logGAEventPageIdentity() : std::nullopt;
    auto text = [](const std::optional<std::string>& value) { return value ? Value(*value) : Value(); };
    const Dictionary extra{{"videoAction", Value(std::string(action))},
                           {"videoSource", text(video ? video->provider() : std::nullopt)},
                           {"videoID", text(video ? video->videoID() : std::nullopt)}};
    // The position is logged counting from 1, so the first row, index 0, is sent as 1.
    LOG_GAEvent_UiEvent::logPageName(text(page), "videoItem", "display", text(logGAEventItemIDType()), text(logGAEventItemID()),
                                     {}, {}, {}, {}, Value(std::int64_t(index() + 1)), 0, {}, {}, 0, {}, &extra);
}

// State 0 is the end of the video and 1 is playing; the other states are not logged.
void VQUVideoTableCell::youtubePlayerViewChangedToState(VQUYouTubePlayerView&, long state) {
    if (state == 0) return logVideoEvent("videoCompleted");
    if (state != 1) return;
    // Off the pad, playing also counts as entering a page of its own, which is logged before the
    // start event.
    if (!videoRowOnPad())
        VQDLogHelper::sharedVQDLogHelper()->enterPage("video_player_page", logGAEventItemID(), logGAEventItemIDType());
    logVideoEvent("videoStarted");
}
