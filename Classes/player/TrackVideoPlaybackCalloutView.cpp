/*
 * Builds a small bubble that offers a track's video, lays it out under an arrow and starts the
 * video when its button is tapped. The factory makes the view transparent, wires it to itself as
 * touch delegate and button target, then queues the fade-in and the thumbnail request on the main
 * queue. Entering a superview stretches the view over it, so touches outside the bubble reach the
 * delegate method, which lets them through and queues the removal. A tap on play records the tap,
 * hands a one-item playlist to the player coordinator, and fades the view out before removing it.
 */
#include "Classes/player/TrackVideoPlaybackCalloutView.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/Model/VQDPlayerServiceType.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent2.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/playerscreens/mini/VQDPlayerUI.h"
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayer.h"
#include "Classes/ui/VQULocalizedString.h"
#include "PlayerSDK/PendingYouTubeDefaultPlayerOffer.h"
#include "PlayerSDK/VQDGenericPlaylist.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cstdio>

namespace {

// Points. Text starts at 76 + 8 = 84, right of the thumbnail, and ends 10 before the bubble's
// right edge.
constexpr double kThumbnailWidth = 76;
constexpr double kTextLeft = kThumbnailWidth + 8;
constexpr double kTextRight = 10;
constexpr double kRightMargin = 16;

} // namespace

// Create the view only through here: the subviews, the delegate and the button's target all need
// an owning shared pointer, which does not exist yet while the constructor runs.
std::shared_ptr<TrackVideoPlaybackCalloutView>
TrackVideoPlaybackCalloutView::initWithTrackAndVideo(std::shared_ptr<PeravoTrack> track, std::shared_ptr<PeravoVideo> video) {
    auto callout = std::make_shared<TrackVideoPlaybackCalloutView>(Private{}, std::move(track), std::move(video));
    // Added once the callout is owned: a subview added inside the constructor never learns its
    // superview, and the bubble would read every touch as outside.
    callout->addSubview(callout->containerView_);
    callout->addSubview(callout->upArrowImageView_);
    // The view is its own delegate, so its own allowTouchToPassThrough decides what happens to a
    // touch.
    callout->setDelegate(std::static_pointer_cast<TrackVideoPlaybackCalloutView>(callout->shared_from_this()));
    std::weak_ptr<TrackVideoPlaybackCalloutView> weak = callout;
    // The handler holds the view weakly: the view owns the button, and a strong capture stored
    // there would keep both alive for good.
    callout->playButton_->addTarget(
        callout.get(),
        [weak](platform::Control&) {
            if (auto self = weak.lock()) self->playButtonTapped();
        },
        platform::ControlEventTouchUpInside);
    // Runs on a later turn of the main queue, after the caller has had the chance to add the view
    // and set the arrow's point. A callout released before then is simply skipped.
    platform::DispatchQueue::main()->async([weak] {
        auto self = weak.lock();
        if (!self) return;
        platform::View::animateWithDuration(0.5, [&] { self->setAlpha(1); });
        // Both branches give a temporary vector, whose life the const reference extends to the end
        // of the block. With no video the list is empty and the image URL is set to none.
        const auto& thumbnails = self->video_ ? self->video_->thumbnails() : std::vector<std::string>{};
        self->videoThumbnailImageView_->setImageURL(thumbnails.empty() ? std::nullopt
                                                                       : std::optional<std::string>(thumbnails.front()),
                                                    std::int32_t(self->videoThumbnailImageView_->bounds().width()));
    });
    return callout;
}

// The parameters are moved from in the initializer list, so the body must read video_ and not
// video. A missing video or title gives an empty title, and a missing video reads "0:00".
TrackVideoPlaybackCalloutView::TrackVideoPlaybackCalloutView(Private, std::shared_ptr<PeravoTrack> track,
                                                             std::shared_ptr<PeravoVideo> video)
    : VQUTouchesInterceptorView(platform::Rect{}), track_(std::move(track)), video_(std::move(video)),
      upArrowImageView_(std::make_shared<platform::ImageView>(platform::Image::imageNamed("icCalloutTriangle"))),
      artistNameLabel_(std::make_shared<platform::Label>()), videoThumbnailImageView_(std::make_shared<VQUTransitionImageView>(
                                                                 platform::Rect{0, 0, kThumbnailWidth, kContainerViewHeight})),
      durationLabel_(std::make_shared<platform::Label>()), watchVideoLabel_(std::make_shared<platform::Label>()),
      playButton_(std::make_shared<platform::Button>(platform::Rect{0, 0, kThumbnailWidth, kContainerViewHeight})) {
    buildBubble();
    artistNameLabel_->setText(video_ && video_->title() ? *video_->title() : std::string());
    durationLabel_->setText(durationText(video_ ? video_->duration() : 0));
    watchVideoLabel_->setText(VQULocalizedString::trackPageWatchVideoCallout());
    // Starts invisible; the block queued by the factory fades it in.
    setAlpha(0);
}

// Order matters here: the button has the same frame as the thumbnail and is added after it, so it
// lies on top and takes the touches.
void TrackVideoPlaybackCalloutView::buildBubble() {
    containerView_ = std::make_shared<platform::View>();
    // Lighter than the cards it floats over, in the arrow's grey, with rounded corners.
    containerView_->setBackgroundColor(platform::Color::colorWithWhite(56.0 / 255, 1));
    containerView_->setCornerRadius(4);
    containerView_->setClipsToBounds(true);
    // The video's tile: black until its thumbnail comes.
    videoThumbnailImageView_->setBackgroundColor(platform::Color::blackColor());
    containerView_->addSubview(videoThumbnailImageView_);
    playButton_->setImage(platform::Image::imageNamed("icPlayVideo"), platform::ControlStateNormal);
    containerView_->addSubview(playButton_);
    artistNameLabel_->setFont(platform::Font::fontWithName("HelveticaNeue", 13));
    artistNameLabel_->setTextColor(platform::Color::whiteColor());
    durationLabel_->setFont(platform::Font::fontWithName("HelveticaNeue-Light", 11));
    durationLabel_->setTextColor(platform::Color::colorWithWhite(0.7, 1));
    watchVideoLabel_->setFont(platform::Font::fontWithName("HelveticaNeue-Bold", 11));
    watchVideoLabel_->setTextColor(platform::Color::colorWithRed(0.98, 0.6, 0.2, 1));
    for (const auto& label : {artistNameLabel_, durationLabel_, watchVideoLabel_}) containerView_->addSubview(label);
}

// Minutes are not split into hours: 3725 seconds give 62 and 5, shown as "62:05".
std::string TrackVideoPlaybackCalloutView::durationText(std::int64_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%.2d", int(seconds / 60), int(seconds % 60));
    return text;
}

// Each label is measured with practically unlimited width, so no line wraps or is cut. With a
// widest line of 100 the result is 84 + 100 + 10 = 194. The labels' texts must be set before this
// is called.
double TrackVideoPlaybackCalloutView::containerViewWidth() const {
    // The bubble's fitting width: the thumbnail and the widest of its lines.
    double text = 0;
    for (const auto& label : {artistNameLabel_, durationLabel_, watchVideoLabel_})
        text = std::max(text, label->sizeThatFits({10000, kContainerViewHeight}).width);
    return kTextLeft + text + kTextRight;
}

// A null superview means the view is being removed, and its frame is then left alone.
void TrackVideoPlaybackCalloutView::willMoveToSuperview(platform::View* superview) {
    if (!superview) return;
    setFrame(superview->bounds());
    setNeedsLayout();
}

// Places the arrow first, because the bubble hangs from its lower edge. For a point at y 100 and
// an arrow 10 high, the arrow's top is 100 + 10 - 5 = 105 and the bubble starts at 115. Without an
// image the arrow has no size and the bubble starts at the point itself.
void TrackVideoPlaybackCalloutView::layoutSubviews() {
    VQUTouchesInterceptorView::layoutSubviews();
    const auto image = upArrowImageView_->image();
    const platform::Size arrow = image ? image->size() : platform::Size{};
    upArrowImageView_->setFrame(
        {upArrowPointsTo_.x - arrow.width / 2, upArrowPointsTo_.y + arrow.height - arrow.height / 2, arrow.width, arrow.height});
    // The bubble keeps to the right edge whatever the arrow's x: in a view 320 wide, a bubble of
    // 194 starts at 320 - 194 - 16 = 110.
    const double width = containerViewWidth();
    containerView_->setFrame(
        {bounds().width() - width - kRightMargin, upArrowImageView_->frame().maxY(), width, kContainerViewHeight});
    // A third of 57 is 19, so the lines start at 2, 21 and 38, and the last, 17 high, ends at 55,
    // inside the bubble.
    const double lineHeight = kContainerViewHeight / 3;
    const double textWidth = width - kTextLeft - kTextRight;
    artistNameLabel_->setFrame({kTextLeft, 2, textWidth, lineHeight});
    durationLabel_->setFrame({kTextLeft, 2 + lineHeight, textWidth, lineHeight - 2});
    watchVideoLabel_->setFrame({kTextLeft, 2 * lineHeight, textWidth, lineHeight - 2});
}

// The point comes in the coordinates of the given view and is converted before the test. False
// keeps the touch for the bubble, and so for the play button; true passes it on.
bool TrackVideoPlaybackCalloutView::allowTouchToPassThrough(platform::Point point, VQUTouchesInterceptorView& view) {
    const platform::Point inBubble = containerView_->convertPointFromView(point, &view);
    if (containerView_->pointInside(inBubble)) return false;
    // Removed once the hit test has returned: leaving the tree inside it would pull the view
    // out from under the search that is still walking it.
    std::weak_ptr<platform::View> weak = shared_from_this();
    platform::DispatchQueue::main()->async([weak] {
        if (auto self = weak.lock()) self->removeFromSuperview();
    });
    return true;
}

void TrackVideoPlaybackCalloutView::playButtonTapped() {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // Remembers across launches that the callout has been used, and is synchronized at once.
    defaults.setBool(true, kCalloutTappedOnceKey);
    (void)defaults.synchronize();
    setPendingYouTubeDefaultPlayerOffer(true);
    auto item = VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypeYouTube,
                                                  VQDPlayerItem(std::static_pointer_cast<PeravoItem>(video_)));
    auto playlist = VQDGenericPlaylist::initWithPlaylistItems({item}, std::nullopt);
    // Set before the playlist is loaded, so that the request for full screen is already in place
    // when the load begins.
    VQDPlayerUI::sharedInstance()->floatyPlayer()->setPlayerShouldGoFullScreen(true);
    VQDPlayerCoordinator::sharedInstance()->loadPlaylist(playlist, false, true, nullptr);
    using platform::Value;
    // A missing track or track id is logged as an empty string.
    LOG_GAEvent_UiEvent2::logPageName(Value("track"), Value("watchVideo"), Value("tap"), Value("track"),
                                      Value(track_ && track_->trackId() ? *track_->trackId() : ""));
    std::weak_ptr<platform::View> weak = shared_from_this();
    // The view stays in the tree until the fade ends. The completion holds it weakly, so a view
    // already released by then needs no removal.
    platform::View::animateWithDuration(
        0.5, [this] { setAlpha(0); },
        [weak](bool) {
            if (auto self = weak.lock()) self->removeFromSuperview();
        });
}
