/*
 * Loads a banner or an interstitial through the ad library and turns the library's callbacks into
 * agent reports. Types 0 and 2 take the banner path, type 1 the interstitial path. Callbacks are
 * moved to the main run loop by onMainForBanner or onMainForInterstitial, which drop those from a
 * view or ad that has been replaced or let go. A banner can also bring an app event with JSON;
 * customSlide then shows a custom view, and didReceiveCustomDFPEvent_ tells bannerReceived to keep
 * the banner hidden. With deferral on, loadAd only notes a banner load and sendDeferredLoad starts
 * it.
 */
#include "Classes/ads/VQLAdSourceAgentAdMob.h"

#include "Classes/ads/VQLAdSource.h"
#include "Classes/ads/VQLAdSourceAgentHouse.h"
#include "Classes/ads/VQLCustomDFPAdView.h"
#include "Classes/analytics/VQDLogHelper.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/URL.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

#include <cstdio>

using namespace platform;
namespace ads = platform::adserving;

namespace {

// Ads never take the status-bar tap or scroll inside their frame.
void adMobStopScrolling(const ViewPtr& view) {
    if (auto web = std::dynamic_pointer_cast<WebView>(view)) web->setScrollEnabled(false);
    if (auto scroll = std::dynamic_pointer_cast<ScrollView>(view)) scroll->setScrollEnabled(false);
    // Goes through the whole tree, since a scrolling view may sit at any depth. The view must not
    // be null.
    for (const auto& child : view->subviews()) adMobStopScrolling(child);
}

// Gives six decimals: 52.5 becomes 52.500000.
std::string adMobFormat(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%lf", value);
    return text;
}

void adMobEnterURL(const std::string& text) {
    if (auto url = URL::URLWithString(text)) VQDLogHelper::sharedVQDLogHelper()->enterURL(url);
}

} // namespace

VQLAdSourceAgentAdMob::VQLAdSourceAgentAdMob(std::weak_ptr<ViewController> owner, Size nominalSize, std::size_t type)
    : VQLAdSourceAgent(std::move(owner), nominalSize, type) {}

VQLAdSourceAgentAdMob::~VQLAdSourceAgentAdMob() { RunLoop::main().cancelPerforms(this); }

std::shared_ptr<VQLAdSourceAgentAdMob> VQLAdSourceAgentAdMob::make(std::weak_ptr<ViewController> owner, Size nominalSize,
                                                                   std::size_t type) {
    // The load methods call shared_from_this, so the agent has to be owned by a shared_ptr.
    return std::make_shared<VQLAdSourceAgentAdMob>(std::move(owner), nominalSize, type);
}

// A full banner must fit in both directions and is tried first, so it wins where a medium
// rectangle would fit as well. The rectangle is tested by height alone, and whatever passes
// neither test gets the standard banner.
Size VQLAdSourceAgentAdMob::compatibleSize(Size nominal) {
    if (nominal.width >= ads::kFullBannerSize.width && nominal.height >= ads::kFullBannerSize.height) return ads::kFullBannerSize;
    if (nominal.height >= ads::kMediumRectangleSize.height) return ads::kMediumRectangleSize;
    return ads::kBannerSize;
}

void VQLAdSourceAgentAdMob::setOwningViewController(std::weak_ptr<ViewController> owner) {
    VQLAdSourceAgent::setOwningViewController(owner);
    if (adMobView_ && adMobView_->rootViewController() != owningViewController()) adMobView_->setRootViewController(owner);
}

const Dictionary& VQLAdSourceAgentAdMob::extraParameters() const {
    static const Dictionary kNone;
    auto it = attributes_.find(VQLAdSpec::kExtraParametersKey);
    // The reference can point into attributes_, so use it only until the attributes are replaced.
    return it != attributes_.end() && it->second.isDictionary() ? it->second.dictionary() : kNone;
}

void VQLAdSourceAgentAdMob::setDown() {
    sequence_.checkCalledOnValidSequence();
    // Posted before the owner is released, because the owner is the notification's object.
    NotificationCenter::defaultCenter().post(VQLAdSourceAgentHouse::kSettingDownNotification, owningViewController().get());
    owningViewController_.reset();
    if (adMobView_) {
        // A superview may keep the banner alive after the reset, so its links to this agent and
        // the screen are cut first.
        adMobView_->setRootViewController({});
        adMobView_->setAppEventDelegate({});
        adMobView_->setAdSizeDelegate({});
        adMobView_->setDelegate({});
        adMobView_.reset();
    }
    if (customDFPAdView_) {
        customDFPAdView_->setDelegate({});
        customDFPAdView_.reset();
    }
}

bool VQLAdSourceAgentAdMob::loadAd() {
    sequence_.checkCalledOnValidSequence();
    // Otherwise an event from the previous load would keep the next banner hidden.
    didReceiveCustomDFPEvent_ = false;
    // False means that no report will follow. The load methods rely on this test, since they read
    // publisher_id with at(), which throws when the key is absent.
    if (attributeIsEmpty(attributes_, "publisher_id")) return false;
    if (type_ == 0 || type_ == 2) {
        if (useDeferredLoad_) {
            readyToLoad_ = true;
            return true;
        }
        loadBanner();
        return true;
    }
    if (type_ == 1) return loadInterstitialAd();
    return false;
}

ads::Request VQLAdSourceAgentAdMob::interstitialRequest() const {
    ads::Request request;
    const Dictionary& extras = extraParameters();
    auto gender = extras.find("gender");
    const std::string g = gender == extras.end() ? "" : gender->second.stringValue().value_or("");
    // Only exactly m or f counts; a missing value or another text gives Unknown.
    request.gender = g == "m" ? ads::Gender::Male : g == "f" ? ads::Gender::Female : ads::Gender::Unknown;
    auto keywords = extras.find("keywords");
    if (keywords != extras.end()) {
        std::string text = keywords->second.stringValue().value_or("");
        for (char& c : text)
            if (c == '+') c = ' ';
        std::size_t at = 0;
        while (true) {
            const std::size_t comma = text.find(',', at);
            // Empty parts are kept: a,,b gives three keywords, and an empty text gives one empty
            // keyword. With the plus signs already turned into spaces, new+cars,vans gives "new
            // cars" and "vans".
            request.keywords.push_back(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
    }
    return request;
}

ads::Request VQLAdSourceAgentAdMob::bannerRequest() const {
    ads::Request request = interstitialRequest();
    request.publisher = true;
    const Dictionary& extras = extraParameters();
    std::optional<Location> location;
    if (const auto& provider = VQLAdSource::hooks().adLocation) location = provider();
    if (location) request.location = ads::Location{location->latitude, location->longitude, location->horizontalAccuracy};
    request.customTargeting = extras;
    // A copy, so that the position goes only into the first partner's extras; custom targeting and
    // the second partner get the extras unchanged.
    Dictionary first = extras;
    if (location) {
        first["latitude"] = adMobFormat(location->latitude);
        first["longitude"] = adMobFormat(location->longitude);
        // For 52.5 and 13.4 this is 52.500000,13.400000.
        first["geolocation"] = adMobFormat(location->latitude) + "," + adMobFormat(location->longitude);
    }
    request.registerAdNetworkExtras(kFirstPartnerExtrasLabel, std::move(first));
    request.registerAdNetworkExtras(kSecondPartnerExtrasLabel, extras);
    return request;
}

void VQLAdSourceAgentAdMob::loadBanner() {
    // Read before adMobView_ is replaced, so that the new banner can join the superview of the old
    // one.
    ViewPtr superview = adMobView_ ? adMobView_->superview() : nullptr;
    const Size size = compatibleSize(nominalSize_);
    adMobView_ = std::make_shared<ads::BannerView>(Rect(0, 0, size.width, size.height));
    // Hidden until bannerReceived knows whether the banner or the custom view is to be seen.
    adMobView_->setHidden(true);
    adMobView_->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin);
    // A banner below the fold counts its impression only when it is shown.
    if (useDeferredDisplay_ && size != ads::kBannerSize) adMobView_->setEnableManualImpressions(true);
    auto self = shared_from_this();
    // Shares the agent's reference count while pointing at one of its interfaces.
    adMobView_->setDelegate(std::shared_ptr<ads::BannerViewDelegate>(self, this));
    adMobView_->setAppEventDelegate(std::shared_ptr<ads::AppEventDelegate>(self, this));
    adMobView_->setAdUnitID(attributes_.at("publisher_id").stringValue().value_or(""));
    adMobView_->setRootViewController(owningViewController_);
    if (superview) superview->addSubview(adMobView_);
    bannerLoading_ = true;
    adMobView_->loadRequest(bannerRequest());
}

bool VQLAdSourceAgentAdMob::loadInterstitialAd() {
    // One request at a time: a second load is refused until the first has been received or has
    // failed.
    if (interstitialRequested_) return false;
    interstitialAd_ = std::make_shared<ads::Interstitial>();
    interstitialAd_->setAdUnitID(attributes_.at("publisher_id").stringValue().value_or(""));
    interstitialAd_->setDelegate(std::shared_ptr<ads::InterstitialDelegate>(shared_from_this(), this));
    interstitialRequested_ = true;
    interstitialAd_->loadRequest(interstitialRequest());
    return true;
}

// The banner pointer is only compared, never dereferenced, so it does not matter if the view is
// gone by then. A step can rely on adMobView_ being set when it starts.
void VQLAdSourceAgentAdMob::onMainForBanner(const void* banner, std::function<void(VQLAdSourceAgentAdMob&)> step) {
    RunLoop::main().perform(
        [weak = weak_from_this(), banner, step = std::move(step)] {
            auto self = std::static_pointer_cast<VQLAdSourceAgentAdMob>(weak.lock());
            if (self && self->adMobView_ && self->adMobView_.get() == banner) step(*self);
        },
        this);
}

void VQLAdSourceAgentAdMob::onMainForInterstitial(const void* ad, std::function<void(VQLAdSourceAgentAdMob&)> step) {
    RunLoop::main().perform(
        [weak = weak_from_this(), ad, step = std::move(step)] {
            auto self = std::static_pointer_cast<VQLAdSourceAgentAdMob>(weak.lock());
            if (self && self->interstitialAd_ && self->interstitialAd_.get() == ad) step(*self);
        },
        this);
}

// Makes no check on the view or ad, so it also serves for reports sent after these have been
// dropped.
void VQLAdSourceAgentAdMob::later(std::function<void(VQLAdSourceAgentAdMob&)> step) {
    RunLoop::main().perform(
        [weak = weak_from_this(), step = std::move(step)] {
            if (auto self = std::static_pointer_cast<VQLAdSourceAgentAdMob>(weak.lock())) step(*self);
        },
        this);
}

void VQLAdSourceAgentAdMob::adViewDidReceiveAd(ads::BannerView& view) {
    onMainForBanner(&view, [](VQLAdSourceAgentAdMob& self) { self.bannerReceived(); });
}

void VQLAdSourceAgentAdMob::bannerReceived() {
    bannerLoading_ = false;
    // True when the app event came before this callback; the banner then stays hidden.
    isUsingCustomDFPAd_ = didReceiveCustomDFPEvent_;
    adMobView_->setHidden(isUsingCustomDFPAd_);
    // Keeps the banner alive if a delegate call leads to setDown, which clears adMobView_.
    auto banner = adMobView_;
    if (!isUsingCustomDFPAd_) {
        if (customDFPAdView_) customDFPAdView_->removeFromSuperview();
        // For a new ad the display can be counted again and a deferred load can be sent again.
        didSendDisplayLogging_ = false;
        didSendLoad_ = false;
        if (auto d = delegate()) d->sourceAgentWillDisplayNonDeferredAd(*this);
    }
    adMobStopScrolling(banner);
    if (logItem_) logItem_->logGet();
    // With a custom ad nothing is reported here, as customSlide has already reported the view.
    if (!isUsingCustomDFPAd_)
        if (auto d = delegate()) d->sourceAgentLoadedAdView(*this, banner);
    // From now on a failed load leaves the ad in place and sendDeferredDisplay can act.
    hasLoadedOnce_ = true;
    if (!isUsingCustomDFPAd_)
        if (auto d = delegate()) d->sourceAgentAdViewDidResize(*this, banner->bounds().size);
}

void VQLAdSourceAgentAdMob::adViewDidFailToReceiveAd(ads::BannerView& view, const Error&) {
    onMainForBanner(&view, [](VQLAdSourceAgentAdMob& self) { self.bannerFailed(); });
}

void VQLAdSourceAgentAdMob::bannerFailed() {
    // An ad already shown stays.
    if (hasLoadedOnce_) {
        bannerLoading_ = false;
        return;
    }
    adMobView_->setRootViewController({});
    adMobView_->setDelegate({});
    adMobView_->setAppEventDelegate({});
    adMobView_.reset();
    if (logItem_) logItem_->logError();
    // Reported in a later turn, so a delegate that drops this agent does not do so in the middle
    // of this method. bannerLoading_ stays up until then, so isLoading has no gap.
    later([](VQLAdSourceAgentAdMob& self) {
        self.bannerLoading_ = false;
        if (auto d = self.delegate()) d->sourceAgentFailedToLoadAdView(self);
    });
}

void VQLAdSourceAgentAdMob::adViewDidReceiveAppEvent(ads::BannerView& view, const std::string& name,
                                                     const std::optional<std::string>& info) {
    if (name != kCustomSlideEvent) return;
    onMainForBanner(&view, [info](VQLAdSourceAgentAdMob& self) { self.customSlide(info); });
}

void VQLAdSourceAgentAdMob::customSlide(const std::optional<std::string>& info) {
    std::optional<Dictionary> dictionary;
    // The size is checked before parsing. No info, too much of it, text that is not a JSON object
    // and an invalid ad all go to bannerFailed.
    if (info && info->size() <= kMaximumEventInfoBytes) {
        auto json = JSONSerialization::JSONObjectWithData(Data(info->begin(), info->end()));
        if (json && json->isDictionary()) dictionary = json->dictionary();
    }
    if (!dictionary || !VQLCustomDFPAdView::jsonDictionaryIsValidAd(*dictionary)) {
        bannerFailed();
        return;
    }
    auto self = std::static_pointer_cast<VQLAdSourceAgentAdMob>(shared_from_this());
    // Made once and reused by later events until setDown, so the frame and deferral flag are those
    // of the first event.
    if (!customDFPAdView_) {
        customDFPAdView_ = VQLCustomDFPAdView::initWithFrame(adMobView_->frame());
        customDFPAdView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        customDFPAdView_->setDelegate(std::shared_ptr<VQLCustomDFPAdViewDelegate>(self, this));
        customDFPAdView_->setSourceAgent(self);
        customDFPAdView_->setUseDeferredDisplay(useDeferredDisplay_);
    }
    if (auto d = delegate()) {
        // On a first load the banner is reported too, so it can get a superview for the step
        // below.
        if (!hasLoadedOnce_) d->sourceAgentLoadedAdView(*this, adMobView_);
        d->sourceAgentLoadedAdView(*this, customDFPAdView_);
    }
    if (adMobView_ && adMobView_->superview() && !customDFPAdView_->superview())
        adMobView_->superview()->addSubview(customDFPAdView_);
    didReceiveCustomDFPEvent_ = true;
    isUsingCustomDFPAd_ = true;
    didSendDisplayLogging_ = false;
    didSendLoad_ = false;
    // Comes last, so that calls back from the view find the flags already set for the new ad.
    customDFPAdView_->displayWithJSONDictionary(*dictionary);
}

// Does nothing unless the flag is up, so leaving the application without a covering screen reports
// no uncovering.
void VQLAdSourceAgentAdMob::uncoverIfCovering(bool& covers) {
    if (!covers) return;
    if (auto d = delegate()) d->sourceAgentWillModallyUncoverOwningViewController(*this);
    covers = false;
}

void VQLAdSourceAgentAdMob::adViewWillPresentScreen(ads::BannerView& view) {
    onMainForBanner(&view, [](VQLAdSourceAgentAdMob& self) {
        if (auto d = self.delegate()) d->sourceAgentWillModallyCoverOwningViewController(self);
        if (self.logItem_) self.logItem_->logClick();
        self.bannerCovers_ = true;
    });
}

void VQLAdSourceAgentAdMob::adViewDidDismissScreen(ads::BannerView& view) {
    onMainForBanner(&view, [](VQLAdSourceAgentAdMob& self) {
        if (auto d = self.delegate()) d->sourceAgentWillModallyUncoverOwningViewController(self);
        self.bannerCovers_ = false;
    });
}

void VQLAdSourceAgentAdMob::adViewWillLeaveApplication(ads::BannerView& view) {
    onMainForBanner(&view, [](VQLAdSourceAgentAdMob& self) {
        self.uncoverIfCovering(self.bannerCovers_);
        if (auto d = self.delegate()) d->sourceAgentWillLeaveApplication(self);
        if (self.logItem_) self.logItem_->logClick();
        adMobEnterURL("gad://" + self.adMobView_->adUnitID());
    });
}

void VQLAdSourceAgentAdMob::interstitialDidReceiveAd(ads::Interstitial& ad) {
    onMainForInterstitial(&ad, [](VQLAdSourceAgentAdMob& self) {
        self.interstitialRequested_ = false;
        self.later([](VQLAdSourceAgentAdMob& again) {
            if (auto d = again.delegate()) d->sourceAgentCanModallyCoverOwningViewController(again);
        });
    });
}

void VQLAdSourceAgentAdMob::interstitialDidFailToReceiveAd(ads::Interstitial& ad, const Error&) {
    onMainForInterstitial(&ad, [](VQLAdSourceAgentAdMob& self) {
        self.interstitialRequested_ = false;
        self.didSendLoad_ = false;
        self.interstitialAd_->setDelegate({});
        // With the ad gone canModallyCover is false. The report below has to use later, since
        // onMainForInterstitial would drop a step without an ad.
        self.interstitialAd_.reset();
        self.later([](VQLAdSourceAgentAdMob& again) {
            if (auto d = again.delegate()) d->sourceAgentCannotModallyCoverOwningViewController(again);
        });
    });
}

void VQLAdSourceAgentAdMob::interstitialWillPresentScreen(ads::Interstitial& ad) {
    onMainForInterstitial(&ad, [](VQLAdSourceAgentAdMob& self) {
        // The ad opens through modallyCoverWithAd, so unlike the banner's screen this is not
        // logged as a click.
        if (auto d = self.delegate()) d->sourceAgentWillModallyCoverOwningViewController(self);
        self.interstitialCovers_ = true;
    });
}

void VQLAdSourceAgentAdMob::interstitialDidDismissScreen(ads::Interstitial& ad) {
    onMainForInterstitial(&ad, [](VQLAdSourceAgentAdMob& self) {
        if (auto d = self.delegate()) d->sourceAgentWillModallyUncoverOwningViewController(self);
        self.interstitialCovers_ = false;
    });
}

void VQLAdSourceAgentAdMob::interstitialWillLeaveApplication(ads::Interstitial& ad) {
    onMainForInterstitial(&ad, [](VQLAdSourceAgentAdMob& self) {
        self.uncoverIfCovering(self.interstitialCovers_);
        if (auto d = self.delegate()) d->sourceAgentWillLeaveApplication(self);
        adMobEnterURL(self.interstitialAd_->adNetworkClassName() + "://" + self.interstitialAd_->adUnitID());
    });
}

bool VQLAdSourceAgentAdMob::isLoading() const {
    // A deferred load does not count, since bannerLoading_ goes up only in loadBanner; the custom
    // view counts while it has an image request.
    return bannerLoading_ || interstitialRequested_ || (customDFPAdView_ && customDFPAdView_->imageRequest());
}

bool VQLAdSourceAgentAdMob::canModallyCover() const { return interstitialAd_ && interstitialAd_->isReady(); }

void VQLAdSourceAgentAdMob::modallyCoverWithAd() {
    // Checks only that an ad exists; whether it is ready is for canModallyCover to say, so ask
    // that first.
    if (interstitialAd_) interstitialAd_->presentFromRootViewController(owningViewController());
}

void VQLAdSourceAgentAdMob::sendDeferredDisplay() {
    sequence_.checkCalledOnValidSequence();
    // Acts once per ad: bannerReceived and customSlide lower the mark for a new one. Before the
    // first banner is received there is nothing to count.
    if (didSendDisplayLogging_ || !hasLoadedOnce_) return;
    if (isUsingCustomDFPAd_ && customDFPAdView_) customDFPAdView_->sendDeferredDisplay();
    if (useDeferredDisplay_) {
        if (adMobView_) adMobView_->recordImpression();
        if (auto d = delegate()) d->sourceAgentWillDisplayDeferredAd(*this);
    }
    didSendDisplayLogging_ = true;
}

void VQLAdSourceAgentAdMob::sendDeferredLoad() {
    sequence_.checkCalledOnValidSequence();
    // Called before loadAd, this only turns deferral off, so the coming loadAd loads at once.
    // Called after a deferred loadAd, it starts the waiting load, and a second call does nothing
    // until didSendLoad_ is lowered again.
    if (!readyToLoad_) {
        useDeferredLoad_ = false;
        return;
    }
    if (didSendLoad_) return;
    didSendLoad_ = true;
    loadBanner();
}

std::optional<Dictionary> VQLAdSourceAgentAdMob::getDFPJsonDict() const {
    // While an ordinary banner is shown the answer is none, even if an earlier custom view still
    // exists.
    if (isUsingCustomDFPAd_ && customDFPAdView_) return customDFPAdView_->jsonDict();
    return std::nullopt;
}

void VQLAdSourceAgentAdMob::simulateDFPTap() {
    if (isUsingCustomDFPAd_ && customDFPAdView_) customDFPAdView_->simulateTap();
}

void VQLAdSourceAgentAdMob::dfpAdViewDidFinishLoading(VQLCustomDFPAdView&) {
    if (auto d = delegate()) d->adViewCustomDFPDidFinishLoading(*this);
}

void VQLAdSourceAgentAdMob::dfpAdViewDidResize(VQLCustomDFPAdView&, Size size) {
    if (auto d = delegate()) d->sourceAgentAdViewDidResize(*this, size);
}

void VQLAdSourceAgentAdMob::dfpAdViewRequestsOpenURL(VQLCustomDFPAdView&, const std::string& url, bool externally) {
    if (auto d = delegate()) d->sourceAgentRequestsOpenURL(*this, url, externally);
}
