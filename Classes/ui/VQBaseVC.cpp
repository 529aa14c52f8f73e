/*
 * Shows a banner ad beside a screen's content and resizes the content around it. With ads enabled,
 * setUp gives the ad source its zone, targets and delegate and starts it; appearing on screen or
 * returning to the foreground leads to loadBannerIfNeeded, which gets a banner from the source and
 * passes it through addBannerView to presentBannerAdAnimated. Presenting takes space from the
 * content view and dismissing adds the same amounts back, with bannerOnScreen_ making the two
 * alternate. Once the ad view has been closed, dismissed_ stops further loading from the source.
 */
#include "Classes/ui/VQBaseVC.h"

#include "Classes/ui/VQUNavigationTabBar.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <cmath>

using namespace platform;

VQBaseVC::VQBaseVC() = default;

VQBaseVC::~VQBaseVC() {
    // A destructor sees only the base's answers: the source was set up only when ads were enabled.
    if (setupState_ && adSource_) adSource_->setDown();
    if (adSource_) {
        adSource_->setOwningViewController({});
        adSource_->setHostDelegate({});
    }
    companionAdId_.reset();
}

Size VQBaseVC::nominalBannerAdSize() const {
    // An unset isPad hook counts as not being a pad and gives the narrow size.
    auto hooks = VQUAdHooks::current();
    return hooks.isPad && hooks.isPad() ? Size{704, 50} : Size{320, 50};
}

double VQBaseVC::tabBarReserve() const {
    return reserveSpaceForTabBar() ? VQUNavigationTabBar::tabBarImageHeightWithoutDropShadow() : 0;
}

void VQBaseVC::makeAdSourceIfAllowed() {
    if (adSourceDecided_) return;
    // Marked before the checks, so a refusal is as final as a success: without a zone or with ads
    // disabled, later calls return at once and do not ask the hooks again.
    adSourceDecided_ = true;
    auto zone = adZone();
    if (!zone) return;
    auto hooks = VQUAdHooks::current();
    if (!hooks.adsAreEnabledForZone || !hooks.makeAdSource || !hooks.adsAreEnabledForZone(*zone)) return;
    setAdSource(hooks.makeAdSource());
}

void VQBaseVC::setAdSource(std::shared_ptr<VQUAdHost> source) {
    // The old source is detached first so that it no longer reports to this controller or refers
    // to it.
    if (adSource_) {
        adSource_->setOwningViewController({});
        adSource_->setHostDelegate({});
    }
    adSource_ = std::move(source);
    adSourceDecided_ = true;
    // weak_from_this is empty while no shared_ptr owns the controller, for example during
    // construction, and the delegate is then null. setUp sets it again for that reason.
    if (adSource_) adSource_->setHostDelegate(std::dynamic_pointer_cast<VQUAdHostDelegate>(weak_from_this().lock()));
}

bool VQBaseVC::setUp() {
    sequence_.checkCalledOnValidSequence();
    // Returns true only for the call that changes the state, so repeated calls do not start the
    // source twice. The state also becomes true when there is no ad to start.
    if (setupState_) return false;
    makeAdSourceIfAllowed();
    if (adEnabled() && adSource_) {
        adSource_->setZone(adZone());
        VQUAdHost::Targets targets;
        VQUAdHost::Targets own = adTargets();
        // The stored companion id is a default, placed first. If adTargets already has a
        // "companion" entry, that one is used and the stored id is left out, so the key is not
        // added twice.
        const bool ownCompanion = std::any_of(own.begin(), own.end(), [](const auto& p) { return p.first == "companion"; });
        if (companionAdId_ && !ownCompanion) targets.emplace_back("companion", Value(*companionAdId_));
        targets.insert(targets.end(), own.begin(), own.end());
        adSource_->setTargets(std::move(targets));
        // The option is compared as a masked field, so the close button is requested only when the
        // bits under the mask equal exactly AdOptionCloseButton.
        adSource_->setIncludeCloseButtonTopLeft((adOptions() & AdOptionCloseButtonMask) == AdOptionCloseButton);
        adSource_->setOwningViewController(weak_from_this());
        adSource_->setHostDelegate(std::dynamic_pointer_cast<VQUAdHostDelegate>(weak_from_this().lock()));
        adSource_->setUp();
    }
    setupState_ = true;
    return true;
}

bool VQBaseVC::setDown() {
    sequence_.checkCalledOnValidSequence();
    if (!setupState_) return false;
    setupState_ = false;
    if (adEnabled() && adSource_) adSource_->setDown();
    return true;
}

void VQBaseVC::viewDidLoad() {
    // A content view that already exists is kept. Otherwise a view 600 high with a tab bar reserve
    // of 49 gets content 551 high, and the max prevents a negative height.
    if (!contentView_) {
        Rect b = view()->bounds();
        b.size.height = std::max(0.0, b.height() - tabBarReserve());
        contentView_ = std::make_shared<View>(b);
        contentView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        view()->addSubview(contentView_);
    }
    if (includeShadows_ && !shadowContainerView_) {
        shadowContainerView_ = std::make_shared<View>(view()->bounds());
        shadowContainerView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        // The shadow container is added after the content view and covers it, so it must let
        // touches through.
        shadowContainerView_->setUserInteractionEnabled(false);
        view()->addSubview(shadowContainerView_);
    }
}

void VQBaseVC::viewWillAppear(bool) {
    if (!useCustomBannerAd_) loadBannerIfNeeded();
}

void VQBaseVC::setUseCustomBannerAd(bool use) {
    if (use == useCustomBannerAd_) return;
    useCustomBannerAd_ = use;
    // Switching to custom banners leaves the current banner in place until
    // loadCustomBannerAdWebContent supplies another; switching back loads from the source at once.
    if (!use) loadBannerIfNeeded();
}

void VQBaseVC::loadCustomBannerAdWebContent(const std::optional<std::string>& urlStr, const std::optional<std::string>& html) {
    sequence_.checkCalledOnValidSequence();
    const auto& make = VQUAdHooks::current().makeCustomBanner;
    if (!useCustomBannerAd_ || !make) return;
    if (auto banner = make(urlStr, html)) addBannerView(banner, false, false, 0);
}

void VQBaseVC::viewDidAppear(bool) {
    if (adSource_) adSource_->adBecameVisibleForType(0);
    auto hooks = VQUAdHooks::current();
    if (hooks.willEnterForegroundNotification.empty()) return;
    auto& center = NotificationCenter::defaultCenter();
    // The observer holds the controller weakly, so it does not keep a closed screen alive, and the
    // queued block checks again because the controller may be gone by then.
    foregroundObserver_ =
        ScopedObserver(center, center.addObserver(hooks.willEnterForegroundNotification, nullptr,
                                                  [weak = weak_from_this()](const Notification&) {
                                                      // The notification may come on any thread.
                                                      DispatchQueue::main()->async([weak] {
                                                          if (auto self = std::dynamic_pointer_cast<VQBaseVC>(weak.lock()))
                                                              self->loadBannerIfNeeded();
                                                      });
                                                  }));
}

// Ends the observation begun in viewDidAppear, so a hidden screen does not react to further
// foreground notifications.
void VQBaseVC::viewWillDisappear(bool) { foregroundObserver_.reset(); }

void VQBaseVC::viewDidDisappear(bool) {
    if (adSource_) adSource_->adBecameInvisibleForType(0);
}

void VQBaseVC::loadBannerIfNeeded() {
    sequence_.checkCalledOnValidSequence();
    makeAdSourceIfAllowed();
    if (!adEnabled() || !adSource_ || dismissed_) return;
    // An existing banner is reused: it is presented again if it was slid away, which does nothing
    // if it is on screen, and then asked for a new ad.
    if (bannerView_) {
        presentBannerAdAnimated(false, false, 0);
        bannerView_->reloadAd();
        return;
    }
    adSource_->setOwningViewController(weak_from_this());
    auto banner = adSource_->bannerViewForType(0, nominalBannerAdSize());
    if (banner) addBannerView(banner, false, false, 0);
}

void VQBaseVC::addBannerView(const std::shared_ptr<VQUAdBannerView>& banner, bool animated, bool fadeIn, double duration) {
    // The old banner has to be dismissed first, as this gives the content its space back and
    // clears bannerOnScreen_; otherwise the new banner would not be presented.
    if (bannerView_) removeBannerViewAnimated(false, false, 0);
    bannerView_ = banner;
    if (!bannerView_) return;
    bannerView_->setFrame(Rect(0, 0, view()->bounds().width(), bannerView_->bounds().height()));
    view()->addSubview(bannerView_);
    // With a hold option set the banner is only added to the view, and a later loadBannerIfNeeded
    // presents it.
    if ((adOptions() & AdOptionHoldPresentationMask) == 0) presentBannerAdAnimated(animated, fadeIn, duration);
}

// The slide happens at once: only the end states matter to what is shown.
void VQBaseVC::presentBannerAdAnimated(bool, bool, double) {
    // Presenting twice would add a second shadow strip, so a banner on screen is left as it is.
    if (bannerOnScreen_ || !bannerView_) return;
    const Rect bounds = view()->bounds();
    const double Wv = bounds.width(), Hv = bounds.height();
    const double w = bannerView_->bounds().width(), h = bannerView_->bounds().height();
    const double cs = bannerView_->contentSize().height, co = bannerView_->contentOffset().y;
    const double T = tabBarReserve();
    const bool bottom = adOptions() & AdOptionBottom;
    const bool overlay = adOptions() & AdOptionOverlay;
    Rect R = bounds;
    Point target;
    std::shared_ptr<ImageView> strip;
    const double stripWidth = shadowContainerView_ ? shadowContainerView_->bounds().width() : Wv;
    if (bottom) {
        bannerView_->setFrame(Rect((Wv - w) / 2, Hv, w, h));
        bannerView_->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin |
                                         AutoresizingFlexibleTopMargin);
        // With a view 600 high, a banner of 50, no content offset and a reserve of 49, R is 550
        // high and the content ends at 501 once the reserve is taken off below. That is also the
        // banner's top edge, 600 - 50 - 49. An overlay banner leaves R at full size.
        if (!overlay) R.size.height = Hv - h + co;
        if (includeShadows_ && shadowContainerView_) {
            strip = std::make_shared<ImageView>(Image::imageNamed("content-gradient-bottom"));
            strip->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleTopMargin);
            strip->setFrame(Rect(0, Hv + co - h - T - 5, stripWidth, 5));
        }
        target = {(Wv - w) / 2, Hv - h - T};
    } else {
        // A view laid out under the navigation bar has its banner, and its content, below the bar.
        const double top = topLayoutGuideLength();
        bannerView_->setFrame(Rect(0, top - h, w, h));
        bannerView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleBottomMargin);
        if (!overlay) {
            // With a top inset of 64, a banner content height of 50 and no offset, the content
            // starts at 114. In a view 600 high with a reserve of 49 it becomes 437 high and still
            // ends at 551.
            R.origin.y = bounds.y() + top + cs + co;
            R.size.height = Hv - top - cs - co;
        }
        if (includeShadows_ && shadowContainerView_) {
            strip = std::make_shared<ImageView>(Image::imageNamed("content-gradient-top"));
            strip->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleBottomMargin);
            strip->setFrame(Rect(0, top + cs + co, stripWidth, 5));
        }
        target = {0, top};
    }
    if (strip) {
        strip->setContentMode(ContentMode::ScaleToFill);
        strip->setUserInteractionEnabled(false);
        shadowContainerView_->addSubview(strip);
        shadowView_ = strip;
    }
    view()->bringSubviewToFront(bannerView_);
    if (shadowContainerView_) shadowContainerView_->setAlpha(0);
    // R is passed by address before it is used, so a change made to it here reaches the content
    // frame. The tab bar reserve is taken off afterwards.
    adjustContentFrameForAdLoad(&R);
    bannerView_->setFrame(Rect(target, bannerView_->bounds().size));
    if (contentView_) contentView_->setFrame(Rect(R.x(), R.y(), R.width(), R.height() - T));
    if (shadowContainerView_) shadowContainerView_->setAlpha(1);
    if (bottom) updateInnerContentWithFrame(R);
    bannerOnScreen_ = true;
}

// Reverses presentBannerAdAnimated and must be called with a banner present, which both callers
// check. The banner and strip are only moved here; the callers decide what is removed.
void VQBaseVC::dismissBanner(bool, bool fadeOut, bool resizeContent, double) {
    const double Hv = view()->bounds().height();
    const double w = bannerView_->bounds().width(), h = bannerView_->bounds().height();
    const double cs = bannerView_->contentSize().height, co = bannerView_->contentOffset().y;
    const bool bottom = adOptions() & AdOptionBottom;
    const bool overlay = adOptions() & AdOptionOverlay;
    // Works from the current frames and adds differences, so an adjustment made to the content
    // frame while presenting is carried over.
    Rect Q = contentView_ ? contentView_->frame() : Rect();
    Rect S = shadowView_ ? shadowView_->frame() : Rect();
    double targetY;
    if (bottom) {
        targetY = Hv;
        S.origin.y += h;
        // In the example of a 50 high banner, the content grows from 501 back to 551, the full
        // height less the reserve.
        if (!overlay) Q.size.height += h - co;
    } else {
        const double top = topLayoutGuideLength(); // as when it was presented
        targetY = top - h;
        S.origin.y -= h;
        if (!overlay) {
            // Here 437 + 114 gives 551 again and the origin returns from 114 to 0.
            Q.size.height += top + cs + co;
            Q.origin.y -= top + cs + co;
        }
    }
    bannerView_->setFrame(Rect(0, targetY, w, h));
    if (resizeContent && contentView_) contentView_->setFrame(Q);
    if (shadowView_) shadowView_->setFrame(S);
    if (shadowContainerView_) shadowContainerView_->setAlpha(0);
    if (fadeOut) bannerView_->setAlpha(0);
    bannerOnScreen_ = false;
}

void VQBaseVC::dismissBannerAdAnimated(bool animated, bool fadeOut, double duration) {
    if (!bannerOnScreen_ || !bannerView_) return;
    dismissBanner(animated, fadeOut, true, duration);
    // When the slide stops: the strip goes, the banner stays for a later presentation.
    if (shadowContainerView_ && !shadowContainerView_->subviews().empty())
        shadowContainerView_->subviews().back()->removeFromSuperview();
    shadowView_.reset();
}

void VQBaseVC::removeBannerViewAnimated(bool animated, bool fadeOut, double duration) {
    if (bannerView_) dismissBannerAdAnimated(animated, fadeOut, duration);
}

void VQBaseVC::adHostAdViewWasClosed(VQUAdHost& source) {
    if (!isOwnSource(source)) return;
    // Set before the check for a visible banner, so a close reported while the banner is off
    // screen still stops later loading.
    dismissed_ = true;
    if (!bannerOnScreen_ || !bannerView_) return;
    dismissBanner(true, false, true, 0.3);
    bannerView_->removeFromSuperview();
    // Unlike dismissBannerAdAnimated, which keeps the banner for reuse, a close lets go of it
    // entirely.
    bannerView_.reset();
    if (shadowView_) shadowView_->removeFromSuperview();
    shadowView_.reset();
}

void VQBaseVC::adHostNeedsNavigationDisabled(VQUAdHost& source) {
    if (!isOwnSource(source)) return;
    // Does nothing outside a navigation controller. The bar is dimmed and blocked until
    // adHostNavigationCanBeReenabled restores both settings.
    if (auto navigation = navigationController()) {
        navigation->navigationBar()->setUserInteractionEnabled(false);
        navigation->navigationBar()->setAlpha(0.5);
    }
}

void VQBaseVC::adHostNavigationCanBeReenabled(VQUAdHost& source) {
    if (!isOwnSource(source)) return;
    if (auto navigation = navigationController()) {
        navigation->navigationBar()->setUserInteractionEnabled(true);
        navigation->navigationBar()->setAlpha(1.0);
    }
}

void VQBaseVC::adHostAdViewDidResize(VQUAdHost& source) {
    if (!isOwnSource(source) || !bannerView_) return;
    Rect frame = bannerView_->frame();
    // Recentres the banner and leaves its height and vertical position alone: 704 wide in a view
    // of 768 gives x = 32.
    frame.origin.x = (view()->bounds().width() - frame.width()) / 2;
    bannerView_->setFrame(frame);
}

void runOnMainThreadSync(const std::function<void()>& block) {
    // Waiting on the main queue from the main thread would never return, so the block runs
    // directly there. Either way it has finished when this function returns, so it may refer to
    // the caller's local variables.
    if (RunLoop::isMainThread()) {
        block();
        return;
    }
    DispatchQueue::main()->sync(block);
}
