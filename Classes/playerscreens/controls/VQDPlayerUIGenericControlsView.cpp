/*
 * Builds and drives the compact strip for one queue entry. The maker creates a view, gives it its
 * item and calls updateForItem(), which finds the entry in the coordinator's queue, fills the
 * labels, starts a lyrics aligner and derives the blur and wave colours from the artwork.
 * Notifications then keep waves, spinner, artwork and badge current. Blur and colours arrive
 * asynchronously and are applied only if their generation is still the newest. Fonts, colours and
 * the full-screen player are reached through process-wide hooks.
 */
#include "Classes/playerscreens/controls/VQDPlayerUIGenericControlsView.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/Model/VQDPeravoLyricsAligner.h"
#include "Classes/playerscreens/controls/VQDPlayerUIGenericControlsViewAnimator.h"
#include "Classes/playerscreens/mini/VQDPlayerUI.h"
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayer.h"
#include "Classes/ui/VQAImageColorClusteringAlgorithm.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "Classes/ui/VQUIShapeGenerator.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUSegmentedLabelAttributes.h"
#include "Classes/ui/VQUTagPlacement.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerEventLog.h"
#include "PlayerSDK/VQDPlayerService.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "library/VQFoundation/NSDictionary+VQF.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/ui/ImageEffects.h"
#include "platform/ui/ShapeLayer.h"

#include <algorithm>
#include <cctype>

namespace {

// Allocated on first use and never freed, so the hooks stay usable during static initialisation
// and while other statics are being destroyed.
VQDPlayerUIGenericControlsView::Hooks& genericControlsViewHooks() {
    static auto* hooks = new VQDPlayerUIGenericControlsView::Hooks;
    return *hooks;
}
[[maybe_unused]] const bool kGenericControlsViewReset =
    platform::ResetRegistry::add(&VQDPlayerUIGenericControlsView::resetForTesting);

// A missing key and a value that is not a string both give nullopt, so callers need only one
// fallback.
std::optional<std::string> genericControlsNowPlayingText(const VQDNowPlayingDictionary& info, const char* key) {
    auto found = info.find(key);
    if (found == info.end()) return std::nullopt;
    if (auto text = std::get_if<std::string>(&found->second)) return *text;
    return std::nullopt;
}

// Returns null when the key is missing, holds another type or holds a null pointer; callers test
// just the pointer.
std::shared_ptr<const VQDNowPlayingArtwork> genericControlsArtwork(const VQDNowPlayingDictionary& info) {
    auto found = info.find(VQDNowPlayingPropertyArtwork);
    if (found == info.end()) return nullptr;
    auto artwork = std::get_if<std::shared_ptr<const VQDNowPlayingArtwork>>(&found->second);
    return artwork ? *artwork : nullptr;
}

} // namespace

void VQDPlayerUIGenericControlsView::setHooks(Hooks hooks) { genericControlsViewHooks() = std::move(hooks); }

void VQDPlayerUIGenericControlsView::resetForTesting() { genericControlsViewHooks() = {}; }

VQDPlayerUIFloatyPlayerUIConfigurationPtr VQDPlayerUIGenericControlsView::currentUIConfig() {
    const auto& hooks = genericControlsViewHooks();
    // The floating player's, made on first use, unless a host supplies its own.
    auto config = hooks.uiConfig ? hooks.uiConfig() : VQDPlayerUI::sharedInstance()->floatyPlayer()->uiConfig();
    // A hook may return null; a default configuration stands in, so callers can dereference the
    // result unchecked.
    return config ? config : std::make_shared<VQDPlayerUIFloatyPlayerUIConfiguration>();
}

// Construction takes two steps because setUp() calls shared_from_this(), which works only once a
// shared_ptr owns the view. Making the view with the constructor alone leaves its subviews null.
std::shared_ptr<VQDPlayerUIGenericControlsView>
VQDPlayerUIGenericControlsView::initWithPlaylistIndex(std::int64_t playerType, std::int64_t index, platform::Rect frame) {
    auto view = std::make_shared<VQDPlayerUIGenericControlsView>(frame);
    view->setPlayerType(playerType);
    view->setPlaylistIndex(index);
    view->setUp();
    return view;
}

void VQDPlayerUIGenericControlsView::installMaker() {
    VQDPlayerService::setGenericControlsViewMaker(
        [](std::int64_t playerType, std::int64_t index) -> std::shared_ptr<VQDPlayerUIControlsView> {
            const auto& queue = VQDPlayerCoordinator::sharedInstance()->queue();
            // The index is checked against the queue as it is at this moment; no queue or an index
            // outside it yields no view. With three entries, 0 to 2 pass.
            if (!queue || index < 0 || index >= static_cast<std::int64_t>(queue->size())) return nullptr;
            auto view = initWithPlaylistIndex(playerType, index, {0, 0, 50, 50});
            // The item must be set before updateForItem(), which returns at once without one.
            view->setItem((*queue)[static_cast<std::size_t>(index)]->item());
            view->updateForItem();
            return view;
        });
}

VQDPlayerUIGenericControlsView::VQDPlayerUIGenericControlsView(platform::Rect frame) : VQDPlayerUIControlsView(frame) {}

// The aligner is shared and may outlive this view, so its run is ended here explicitly.
VQDPlayerUIGenericControlsView::~VQDPlayerUIGenericControlsView() {
    if (lyricsAligner_) lyricsAligner_->stop();
}

// Creates the subviews and hooks up taps and notifications; it must run once per view, since a
// second call would add a second set of observers. Content comes later, from updateForItem().
void VQDPlayerUIGenericControlsView::setUp() {
    const auto config = currentUIConfig();
    activityIndicator_ = VQUActivityIndicatorView::activityIndicatorWithStyle(7, 0, nullptr);
    playButton_ = std::make_shared<platform::Button>(platform::Rect{}, platform::ButtonType::Custom);
    playButton_->setAlpha(0);
    blurImageView_ = std::make_shared<VQUTransitionImageView>();
    blurImageView_->setResizeAndAlignImage(true);
    artworkImgView_ = std::make_shared<VQUTransitionImageView>();
    const auto noArt = platform::Image::imageNamed("ios7_no-album-art-cardalbum");
    artworkImgView_->setImage(noArt);
    artworkImgView_->setFallbackImage(noArt);
    artworkImgView_->setResizeAndAlignImage(true);
    // The artwork view is transparent here, so the waves inserted beneath it show through. Its
    // frame still matters: the spinner, the labels and the wave mask are all placed from it.
    artworkImgView_->setAlpha(0);
    auto segment = [](const platform::FontPtr& font, double gap) {
        return std::make_shared<VQUSegmentedLabelAttributes>(font, platform::EdgeInsets{}, 1u, 1L, true, gap);
    };
    // Segment 0 is the title and segment 1 the artist, set 3 points apart; updateForItem()
    // addresses them by these indices.
    segmentedLabel_ =
        VQUSegmentedLabel::create({}, std::make_shared<const VQUSegmentedLabel::Attributes>(VQUSegmentedLabel::Attributes{
                                          segment(config->titleFont, 0), segment(config->subtitleFont, 3)}));
    auto versefall = platform::Image::imageNamed("ic_versefall_tag");
    versefallImgView_ =
        std::make_shared<platform::ImageView>(platform::Rect{{0, 0}, versefall ? versefall->size() : platform::Size{}});
    versefallImgView_->setImage(versefall);

    setBackgroundColor(config->backgroundColor);
    addSubview(blurImageView_);
    addSubview(artworkImgView_);
    addSubview(playButton_);
    addSubview(segmentedLabel_);
    playButton_->setImage(platform::Image::imageNamed("ic_btn_player_play_small"), platform::ControlStateNormal);
    // The callbacks below hold the view weakly. The button and recogniser belong to the view, so a
    // strong capture would form a cycle, and one in an observer would keep the view alive as long
    // as it is registered.
    std::weak_ptr<VQDPlayerUIGenericControlsView> weak =
        std::static_pointer_cast<VQDPlayerUIGenericControlsView>(shared_from_this());
    playButton_->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto self = weak.lock()) self->playButtonTapped();
        },
        platform::ControlEventTouchUpInside);
    segmentedLabel_->labelAtIndex(0)->setTextColor(config->titleColor);
    segmentedLabel_->labelAtIndex(1)->setTextColor(config->subtitleColor);

    tapGesture_ = std::make_shared<platform::GestureRecognizer>(platform::GestureKind::Tap, weak);
    tapGesture_->setAction([weak](platform::GestureRecognizer& recognizer) {
        if (auto self = weak.lock(); self && recognizer.state() == platform::GestureState::Ended) self->viewTapped();
    });
    addGestureRecognizer(tapGesture_);

    auto& center = platform::NotificationCenter::defaultCenter();
    observers_.emplace_back(
        center, center.addObserver(kVQDPlayerStateChangedNotification, nullptr, [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->playerStateChanged();
        }));
    observers_.emplace_back(center, center.addObserver(kVQDPlaylistItemNowPlayingInfoChangedNotification, nullptr,
                                                       [weak](const platform::Notification& notification) {
                                                           if (auto self = weak.lock())
                                                               self->playlistItemNowPlayingInfoChanged(notification);
                                                       }));
    // Listens to every container and filters by identity inside the callback, because
    // updateForItem() replaces mediaContainer_ and an observer tied to one object would miss its
    // successor.
    observers_.emplace_back(center, center.addObserver(kVQDMediaContainerTrackDidUpdateNotification, nullptr,
                                                       [weak](const platform::Notification& notification) {
                                                           auto self = weak.lock();
                                                           if (!self || !self->mediaContainer_ ||
                                                               notification.object != self->mediaContainer_.get())
                                                               return;
                                                           self->updateLyricsBadge();
                                                       }));
}

// Places everything from the circle. The asset height is 50 * 1.1 = 55 and the margin 9 * 1.1 =
// 9.9, so the circle is 60.5 wide and starts at x = 10.89. In a strip 320 wide it ends at 71.39;
// the labels start at 81.29 and are 228.81 wide, which leaves 9.9 free on the right.
void VQDPlayerUIGenericControlsView::layoutSubviews() {
    VQDPlayerUIControlsView::layoutSubviews();
    const auto b = bounds();
    blurImageView_->setFrame(b);
    const double assetHeight = kDefaultAssetHeight * kScaleFactor;
    const double margin = kDefaultMargin * kScaleFactor;
    // The circle is drawn a further scale step larger than the artwork asked of the system.
    const double side = assetHeight * kScaleFactor;
    const platform::Rect artwork{margin * kScaleFactor, (b.height() - side) / 2, side, side};
    artworkImgView_->setFrame(artwork);
    artworkImgView_->maskRoundCorners(VQURectCornerAllCorners, side / 2);
    if (activityIndicator_) activityIndicator_->setCenter({artwork.midX(), artwork.midY()});
    segmentedLabel_->setFrame({artwork.maxX() + margin, 0, b.width() - (artwork.maxX() + 2 * margin), b.height()});
    // The mask is a fixed path, so it has to be rebuilt whenever the artwork frame moves.
    maskVisualizerToArtwork();
}

// The artwork frame can serve directly as the mask's oval because the wrapper is created with this
// view's bounds, so both share one coordinate space. Does nothing until a wrapper exists.
void VQDPlayerUIGenericControlsView::maskVisualizerToArtwork() {
    if (!visualizerWrapper_) return;
    auto mask = std::make_shared<platform::ShapeLayer>();
    mask->setPath(platform::BezierPath::pathWithOvalInRect(artworkImgView_->frame()));
    visualizerWrapper_->setMaskLayer(mask);
}

void VQDPlayerUIGenericControlsView::updateForItem() {
    mainSequence_.checkCalledOnValidSequence();
    // Drops calls still scheduled for this view and stops the previous item's aligner before the
    // early returns, so neither carries on for an old item.
    platform::RunLoop::main().cancelPerforms(this);
    if (lyricsAligner_) lyricsAligner_->stop();
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    const auto& queue = coordinator->queue();
    if (!queue || !item()) return;
    // Looks the entry up by item rather than by playlistIndex(), so a queue whose order has
    // changed still matches. If the item is queued twice, the first entry supplies the info.
    auto entry = std::find_if(queue->begin(), queue->end(),
                              [&](const auto& candidate) { return VQDPlayerItemIsSame(candidate->item(), *item()); });
    // Without an entry or its info the labels, artwork and badge keep what they showed before.
    if (entry == queue->end() || !(*entry)->nowPlayingInfo()) return;
    const auto& info = *(*entry)->nowPlayingInfo();
    // Only a non-null PeravoItem gets a media container; other kinds of item have none, and so no
    // plain lyrics in lyricsType().
    auto peravo = std::get_if<std::shared_ptr<PeravoItem>>(&*item());
    mediaContainer_ = peravo && *peravo ? VQDMediaContainer::initWithItem(*peravo) : nullptr;
    lyricsAligner_ = coordinator->activePlayer()
                         ? coordinator->playerServiceOfType(playerType())->lyricsAlignerForMediaContainer(mediaContainer_)
                         : nullptr;
    if (lyricsAligner_) {
        // The listener is added before run(), so that a state change reported during the start is
        // not missed.
        lyricsAligner_->addListener(std::static_pointer_cast<VQDPlayerUIGenericControlsView>(shared_from_this()));
        lyricsAligner_->run();
    }
    updateLyricsBadge();
    segmentedLabel_->labelAtIndex(0)->setText(genericControlsNowPlayingText(info, VQDNowPlayingPropertyTitle).value_or(""));
    segmentedLabel_->labelAtIndex(1)->setText(genericControlsNowPlayingText(info, VQDNowPlayingPropertyArtist).value_or(""));
    std::shared_ptr<const platform::Image> image;
    if (auto artwork = genericControlsArtwork(info)) {
        const double side = kDefaultAssetHeight * kScaleFactor;
        image = artwork->imageWithSize({side, side});
        artworkImgView_->setImage(image);
    }
    // The placeholder feeds only the blur and the wave colours; without artwork in the info,
    // artworkImgView_ keeps its present image.
    showArtworkDerivedLooks(image ? image : platform::Image::imageNamed("ic_player_no_img_album"), true);
}

// Starts two independent jobs for one image: the blurred background and the wave colours. With
// checkFullScreen set, the colours are skipped while the full-screen player is up, but the blur is
// still made.
void VQDPlayerUIGenericControlsView::showArtworkDerivedLooks(std::shared_ptr<const platform::Image> image, bool checkFullScreen) {
    // Each call takes a new number, and results carrying an older one are ignored. If call 1's
    // blur arrives after call 2 has raised the counter to 2, then 1 != 2 and it is dropped.
    const auto generation = ++looksGeneration_;
    std::weak_ptr<VQDPlayerUIGenericControlsView> weak =
        std::static_pointer_cast<VQDPlayerUIGenericControlsView>(shared_from_this());
    if (image) {
        // The blur is computed off the main thread. The worker only passes the weak pointer along
        // and locks it back on the main queue, so the views are not touched from the background.
        platform::DispatchQueue::global()->async([weak, image, generation] {
            std::shared_ptr<const platform::Image> blurred;
            // An image under one point in either direction is not blurred; the result stays null
            // and the background keeps its current picture.
            if (image->size().width >= 1 && image->size().height >= 1) blurred = platform::ImageEffects::applyDarkEffect(*image);
            platform::DispatchQueue::main()->async([weak, blurred, generation] {
                // A newer item's looks were asked for since: this one is no longer shown.
                if (auto self = weak.lock(); self && self->looksGeneration_ == generation && blurred)
                    self->blurImageView_->setImage(blurred);
            });
        });
    }
    const auto& hooks = genericControlsViewHooks();
    if (checkFullScreen && hooks.isFullScreenPlayerPresented && hooks.isFullScreenPlayerPresented()) return;
    VQAImageColorClusteringAlgorithm::dominantColorsForImage(
        image, 3, [weak, generation](std::vector<platform::ColorPtr> colors) {
            if (auto self = weak.lock(); self && self->looksGeneration_ == generation) self->rebuildVisualizer(colors, true);
        });
}

// Replaces the whole wrapper instead of recolouring it. The old one leaves the view first,
// otherwise two sets of waves would overlap.
void VQDPlayerUIGenericControlsView::rebuildVisualizer(const std::vector<platform::ColorPtr>& colors, bool start) {
    if (visualizerWrapper_) visualizerWrapper_->removeFromSuperview();
    auto configurations =
        VQPlayerWaveConfiguration::defaultConfigurationsForBaselinePeriod(VQPlayerWaveConfiguration::defaultBaselinePeriod());
    // Colours are matched to waves by position, and a null colour counts as missing. Given two
    // colours, waves 0 and 1 use them and any later wave is red.
    for (std::size_t i = 0; i < configurations.size(); ++i)
        configurations[i]->setColor(i < colors.size() && colors[i] ? colors[i] : platform::Color::colorWithRed(1, 0, 0, 1));
    visualizerWrapper_ = VQPlayerWaveViewWrapperView::initWithConfigurations(configurations, bounds(),
                                                                             currentUIConfig()->visualizerBackgroundColor);
    visualizerWrapper_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    // Must follow the assignment of visualizerWrapper_, since the mask is applied to that member;
    // the new wrapper starts without the circle.
    maskVisualizerToArtwork();
    // Directly beneath the artwork view means above the blurred background, which was added first.
    insertSubviewBelow(visualizerWrapper_, artworkImgView_);
    if (start && visualizerWrapper_->visualizer()) visualizerWrapper_->visualizer()->startAnimating();
}

std::shared_ptr<VQUTagPlacement> VQDPlayerUIGenericControlsView::lyricsTag() {
    std::string title = " " + VQULocalizedString::lyricsRowLyricsTitle() + " ";
    // The lambda takes unsigned char because toupper is undefined for negative values, which bytes
    // of non-ASCII text can be where char is signed. The added spaces pad the tag's text.
    std::transform(title.begin(), title.end(), title.begin(), [](unsigned char c) { return std::toupper(c); });
    auto tag = std::make_shared<VQUTagPlacement>(title, appearanceColorCache()->colorWithRGBAHex("333333"),
                                                 VQUIAppearanceFontColorClass::font(6, 7),
                                                 appearanceColorCache()->colorWithRGBAHex("bababa"));
    tag->setCorner(VQUTagPlacement::TopRight);
    return tag;
}

// Aligned lyrics win over plain ones, so a track with both gives 2. A full text that is present
// but empty counts as none. viewTapped() uses the result as an array index, so a new value needs a
// new name there.
std::int64_t VQDPlayerUIGenericControlsView::lyricsType() const {
    if (lyricsAligner_ && lyricsAligner_->alignmentState() == VQDPeravoLyricsAligner::kAlignmentAligned) return 2;
    if (mediaContainer_ && mediaContainer_->track()) {
        auto lyrics = mediaContainer_->track()->lyricsFull();
        if (lyrics && !lyrics->empty()) return 1;
    }
    return 0;
}

// The text tag and the image badge share the top right corner, so showing one first takes the
// other away.
void VQDPlayerUIGenericControlsView::updateLyricsBadge() {
    const auto type = lyricsType();
    if (type == 1) {
        versefallImgView_->removeFromSuperview();
        setTagPlacement(*this, lyricsTag());
    } else if (type == 2) {
        // Alignment has been reached, so the aligner has no more work to do for the badge.
        if (lyricsAligner_) lyricsAligner_->stop();
        setTagPlacement(*this, nullptr);
        const auto size = versefallImgView_->frame().size;
        // Flush with the right edge: a badge 40 wide in a strip 320 wide starts at x = 280. The
        // flexible left and bottom margins hold it in that corner when the strip is resized.
        versefallImgView_->setFrame({bounds().width() - size.width, 0, size.width, size.height});
        versefallImgView_->setAutoresizingMask(platform::AutoresizingFlexibleLeftMargin |
                                               platform::AutoresizingFlexibleBottomMargin);
        addSubview(versefallImgView_);
    }
}

// Other alignment states are ignored, as only the aligned one can raise the badge to type 2.
void VQDPlayerUIGenericControlsView::lyricsAlignerAlignmentStateDidChange(VQDPeravoLyricsAligner&, std::int64_t alignmentState) {
    if (alignmentState == VQDPeravoLyricsAligner::kAlignmentAligned) updateLyricsBadge();
}

// Each call makes a fresh animator and replaces the stored one, which transitionAnimator() then
// returns; before the first call that method gives null.
VQDPlayerUIControlsView::Animator VQDPlayerUIGenericControlsView::makeTransitionAnimator() {
    currentAnimator_ = std::make_shared<VQDPlayerUIGenericControlsViewAnimator>(
        std::static_pointer_cast<VQDPlayerUIGenericControlsView>(shared_from_this()));
    return currentAnimator_;
}

VQDPlayerUIControlsView::Animator VQDPlayerUIGenericControlsView::transitionAnimator() const { return currentAnimator_; }

// Also takes the spinner out of the view, which is why the loading branch of playerStateChanged()
// adds it again each time.
void VQDPlayerUIGenericControlsView::hideSpinner() {
    if (!activityIndicator_) return;
    activityIndicator_->stopAnimating();
    activityIndicator_->removeFromSuperview();
}

// Mirrors the active player's state in the waves and spinner, treating no player as idle. While
// the full-screen player is presented the strip is left as it is. States without a branch, such as
// idle, change nothing.
void VQDPlayerUIGenericControlsView::playerStateChanged() {
    const auto& hooks = genericControlsViewHooks();
    if (hooks.isFullScreenPlayerPresented && hooks.isFullScreenPlayerPresented()) return;
    const auto& player = VQDPlayerCoordinator::sharedInstance()->activePlayer();
    const auto state = player ? player->state() : VQDAudioPlayerStateIdle;
    auto visualizer = visualizerWrapper_ ? visualizerWrapper_->visualizer() : nullptr;
    if (state == VQDAudioPlayerStatePaused) {
        if (visualizer) visualizer->pauseAnimating();
        hideSpinner();
    } else if (state == VQDAudioPlayerStatePlaying) {
        if (visualizerWrapper_) visualizerWrapper_->startAnimating();
        hideSpinner();
    } else if (state == VQDAudioPlayerStateLoading && activityIndicator_) {
        addSubview(activityIndicator_);
        activityIndicator_->startAnimating();
    }
}

// The notification arrives for any playlist entry, so it is matched against this view's item. The
// cast is unchecked: whoever posts it must pass a VQDPlaylistItem or null as the object.
void VQDPlayerUIGenericControlsView::playlistItemNowPlayingInfoChanged(const platform::Notification& notification) {
    const auto* entry = static_cast<const VQDPlaylistItem*>(notification.object);
    if (!entry || !item() || !VQDPlayerItemIsSame(entry->item(), *item())) return;
    // Runs before the info check, so the badge is refreshed even when the entry has no now-playing
    // info.
    updateLyricsBadge();
    if (!entry->nowPlayingInfo()) return;
    if (auto artwork = genericControlsArtwork(*entry->nowPlayingInfo())) {
        const double side = kDefaultAssetHeight * kScaleFactor;
        artworkImgView_->setImage(artwork->imageWithSize({side, side}));
        // Passes false so that the waves are recoloured for the new artwork even behind the
        // full-screen player.
        showArtworkDerivedLooks(artworkImgView_->image(), false);
    }
}

void VQDPlayerUIGenericControlsView::viewTapped() {
    hideSpinner();
    // Indexed by lyricsType(), so the order must stay 0 none, 1 plain, 2 synchronised.
    static const char* const kLyricsTypes[] = {"nolyrics", "staticLyrics", "versefall"};
    auto event = VQDPlayerUIFloatyPlayer::floatyUIEvent(
        "tap", loggingCompatibleString({{"lyricsType", platform::Value(std::string(kLyricsTypes[lyricsType()]))}}));
    VQDPlayerEventLog::logPlayerUIEvent(event);
    // With no hook installed, a tap still hides the spinner and is logged, but opens nothing.
    if (const auto& present = genericControlsViewHooks().presentFullScreenPlayer) present();
}

void VQDPlayerUIGenericControlsView::playButtonTapped() { VQDPlayerCoordinator::sharedInstance()->resume(nullptr); }
