/*
 * Runs the waterfall for one ad type. Both adView and setAdList can start it: whichever comes
 * second does, and the time it records is the base of the delay checks. requestNextAd then walks
 * the list, and requestCurrentAd builds an agent for one spec and starts its load. The agent
 * answers through the sourceAgent callbacks, which either place the ad in the container or go on
 * to the next spec through tryNextAd. An ad that arrives sets adSatisfied_, and running out of
 * specs sets adListExhausted_.
 */
#include "Classes/ads/VQLAdTypeSource.h"

#include "Classes/ads/VQLAdSourceAgentAdMob.h"
#include "Classes/ads/VQLAdSourceAgentHouse.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"

#include <cmath>
#include <map>

using namespace platform;

namespace {

using AdTypeSourceAgentClasses = std::map<VQLAdTypeSource::AgentKind, VQLAdTypeSource::AgentClass>;

// The house agent for house ads, the ad-serving kit's agent for the kit's ads.
AdTypeSourceAgentClasses adTypeSourceDefaultAgentClasses() {
    return {{VQLAdTypeSource::AgentKind::House,
             {&VQLAdSourceAgentHouse::capableOfProvidingType,
              [](std::weak_ptr<ViewController> owner, Size size, std::size_t type) -> std::shared_ptr<VQLAdSourceAgent> {
                  return VQLAdSourceAgentHouse::make(std::move(owner), size, type);
              }}},
            {VQLAdTypeSource::AgentKind::SDK,
             {&VQLAdSourceAgentAdMob::capableOfProvidingType,
              [](std::weak_ptr<ViewController> owner, Size size, std::size_t type) -> std::shared_ptr<VQLAdSourceAgent> {
                  return VQLAdSourceAgentAdMob::make(std::move(owner), size, type);
              }}}};
}

// One table shared by all type sources and built on first use, so it doesn't depend on the order
// in which static objects are initialized.
AdTypeSourceAgentClasses& adTypeSourceAgentClasses() {
    static AdTypeSourceAgentClasses classes = adTypeSourceDefaultAgentClasses();
    return classes;
}

} // namespace

// Replaces or adds the entry. Agents already made stay as they are; the next requested spec sees
// the change.
void VQLAdTypeSource::setAgentClass(AgentKind kind, AgentClass agentClass) {
    adTypeSourceAgentClasses()[kind] = std::move(agentClass);
}

VQLAdTypeSource::AgentClass VQLAdTypeSource::agentClass(AgentKind kind) {
    auto it = adTypeSourceAgentClasses().find(kind);
    // An unregistered kind yields an AgentClass with empty functions, which requestCurrentAd
    // checks for before calling them.
    return it == adTypeSourceAgentClasses().end() ? AgentClass{} : it->second;
}

void VQLAdTypeSource::resetAgentClassesForTesting() { adTypeSourceAgentClasses() = adTypeSourceDefaultAgentClasses(); }

VQLAdTypeSource::VQLAdTypeSource(std::weak_ptr<ViewController> owner, Size nominalSize)
    : owningViewController_(std::move(owner)), nominalSize_(nominalSize) {}

// When this runs, the weak pointers to this object have expired, so an agent being set down can't
// call back through the delegate it was given.
VQLAdTypeSource::~VQLAdTypeSource() {
    if (isSetUp_ && sourceAgent_) sourceAgent_->setDown();
}

std::shared_ptr<VQLAdTypeSource> VQLAdTypeSource::typeSourceWithOwningViewController(std::weak_ptr<ViewController> owner,
                                                                                     Size nominalSize) {
    // Shared ownership is required: agents, log items and the close button receive
    // weak_from_this(), which would be empty for an object not held by a shared_ptr.
    return std::make_shared<VQLAdTypeSource>(std::move(owner), nominalSize);
}

void VQLAdTypeSource::setUp() {
    sequence_.checkCalledOnValidSequence();
    if (isSetUp_) return;
    // Rewinds to the head of the list but keeps adList_, so after a setDown and setUp the next
    // adView runs the same list again. The owner was dropped by setDown and has to be set anew.
    requestedAdIndex_ = VQLAdSpec::NotFound;
    adListExhausted_ = false;
    adSatisfied_ = false;
    if (sourceAgent_) sourceAgent_->setUp();
    isSetUp_ = true;
}

void VQLAdTypeSource::setDown() {
    sequence_.checkCalledOnValidSequence();
    if (!isSetUp_) return;
    // A modal ad may still hold navigation disabled. Its dismissal may not arrive after this
    // point, so the delegate is told here.
    if (navigationDisabled_)
        if (auto d = delegate()) d->typeSourceNavigationCanBeReenabled(*this);
    navigationDisabled_ = false;
    if (sourceAgent_) {
        // The agent itself is kept, and setUp starts it again if the source is reused.
        sourceAgent_->setDown();
        sourceAgent_->setOwningViewController({});
    }
    // adView and addCloseButton build their views only when these pointers are null, so clearing
    // them is what lets a reused source make fresh ones.
    adContainerView_.reset();
    contentView_.reset();
    internalAdView_.reset();
    closeButton_.reset();
    owningViewController_.reset();
    isSetUp_ = false;
}

std::shared_ptr<VQLAdView> VQLAdTypeSource::adView() {
    sequence_.checkCalledOnValidSequence();
    // Built once and then returned unchanged, so a screen can keep showing the container while
    // specs are tried behind it.
    if (!adContainerView_) {
        adContainerView_ = std::make_shared<VQLAdView>(Rect(0, 0, nominalSize_.width, nominalSize_.height));
        adContainerView_->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin |
                                              AutoresizingFlexibleTopMargin | AutoresizingFlexibleBottomMargin);
        contentView_ = std::make_shared<View>(adContainerView_->bounds());
        contentView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        // An ad larger than the nominal size is cut at the edges of the content view.
        contentView_->setClipsToBounds(true);
        adContainerView_->addSubview(contentView_);
        // An agent can be older than the container, for instance after setDown and setUp.
        if (sourceAgent_) adContainerView_->setSourceAgent(sourceAgent_);
        if (includeCloseButtonTopleft_) addCloseButton();
    }
    // Without a list the wish is only noted, and setAdList carries it out. With one, the waterfall
    // starts only while nothing has been requested, so repeated calls merely return the container:
    // at requestedAdIndex_ 1 neither branch runs.
    if (!adList_) {
        requestAdOnceListIsAvailable_ = true;
    } else if (!adSatisfied_ && !adListExhausted_ && requestedAdIndex_ == VQLAdSpec::NotFound) {
        referenceDate_ = Clock::current()->now();
        requestNextAd();
    }
    return adContainerView_;
}

void VQLAdTypeSource::setAdList(std::vector<std::shared_ptr<VQLAdSpec>> list) {
    sequence_.checkCalledOnValidSequence();
    // An empty vector also counts as a list. It blocks later ones, and the waterfall ends on it at
    // once with adListExhausted_ set.
    if (adList_) return;
    adList_ = std::move(list);
    if (requestAdOnceListIsAvailable_) {
        requestAdOnceListIsAvailable_ = false;
        referenceDate_ = Clock::current()->now();
        requestNextAd();
    }
}

void VQLAdTypeSource::adBecameVisible() {
    if (sourceAgent_ && sourceAgent_->respondsToVisibility()) sourceAgent_->adBecameVisible();
}

void VQLAdTypeSource::adBecameInvisible() {
    if (sourceAgent_ && sourceAgent_->respondsToVisibility()) sourceAgent_->adBecameInvisible();
}

void VQLAdTypeSource::closeAd() {
    // Only reports the tap. The container and the agent stay as they are until the delegate acts.
    if (auto d = delegate()) d->typeSourceAdViewWasClosed(*this);
}

void VQLAdTypeSource::setOwningViewController(std::weak_ptr<ViewController> owner) {
    // weak_ptr has no equality operator, so two pointers count as the same owner when neither is
    // ordered before the other. This works for expired pointers too, where comparing lock()
    // results would see only nulls.
    if (!owner.owner_before(owningViewController_) && !owningViewController_.owner_before(owner)) return;
    owningViewController_ = owner;
    if (sourceAgent_) sourceAgent_->setOwningViewController(std::move(owner));
}

void VQLAdTypeSource::setIncludeCloseButtonTopleft(bool include) {
    if (include == includeCloseButtonTopleft_) return;
    includeCloseButtonTopleft_ = include;
    // Before the container exists only the wish is stored, and adView adds the button when it
    // builds the container.
    if (!adContainerView_) return;
    if (include)
        addCloseButton();
    else
        removeCloseButton();
}

void VQLAdTypeSource::addCloseButton() {
    if (closeButton_ || !adContainerView_) return;
    auto image = Image::imageNamed("ad-close");
    // A missing image counts as 0 by 0, which leaves a button of 10 by 10.
    const Size imageSize = image ? image->size() : Size{};
    closeButton_ = std::make_shared<Button>(Rect(0, 0, imageSize.width + 10, imageSize.height + 10));
    closeButton_->setImage(image, ControlStateNormal);
    closeButton_->setAutoresizingMask(AutoresizingFlexibleRightMargin | AutoresizingFlexibleBottomMargin);
    // The button belongs to this object, so capturing a shared_ptr here would make a cycle that
    // keeps both alive.
    closeButton_->addTarget(
        this,
        [weak = weak_from_this()](Control&) {
            if (auto self = weak.lock()) self->closeAd();
        },
        ControlEventTouchUpInside);
    // Without an ad there is nothing to close. sourceAgentLoadedAdView reveals the button later.
    closeButton_->setHidden(!internalAdView_);
    // Half the button's height, rounded down. With an image 20 high the button is 30 and h is 15:
    // a container of 50 grows to 65, the content starts at 15, and the button straddles the ad's
    // top edge.
    const double h = std::floor((imageSize.height + 10) / 2);
    // The content keeps its height: the ad moves down by h, the container grows by h.
    Rect content = contentView_->frame();
    Rect frame = adContainerView_->frame();
    frame.size.height += h;
    // The content view has a flexible height and can be stretched by this resize. Its frame was
    // therefore read beforehand and is written back afterwards.
    adContainerView_->setFrame(frame);
    content.origin.y += h;
    contentView_->setFrame(content);
    adContainerView_->setContentOffset({adContainerView_->contentOffset().x, h});
    // The button goes into the container, not the content view, whose clipping would cut off the
    // part above the ad.
    adContainerView_->addSubview(closeButton_);
}

void VQLAdTypeSource::removeCloseButton() {
    if (!closeButton_) return;
    closeButton_->removeFromSuperview();
    closeButton_.reset();
    // addCloseButton stored its shift as the vertical content offset, so the same amount is taken
    // back without measuring the image again: 65 minus 15 gives 50.
    const double h = adContainerView_->contentOffset().y;
    Rect content = contentView_->frame();
    Rect frame = adContainerView_->frame();
    frame.size.height -= h;
    adContainerView_->setFrame(frame);
    content.origin.y -= h;
    contentView_->setFrame(content);
    adContainerView_->setContentOffset({adContainerView_->contentOffset().x, 0});
}

bool VQLAdTypeSource::tooEarlyToShow() const {
    // Without a start time, a list or a current spec no limit applies. The index test also covers
    // NotFound and the position after the last spec.
    if (!referenceDate_ || !adList_ || requestedAdIndex_ >= adList_->size()) return false;
    const double minimum = (*adList_)[requestedAdIndex_]->minimumDelay();
    return minimum != 0 && Clock::current()->now().timeIntervalSince(*referenceDate_) < minimum;
}

bool VQLAdTypeSource::tooLateToShow() const {
    if (!referenceDate_ || !adList_ || requestedAdIndex_ >= adList_->size()) return false;
    const double maximum = (*adList_)[requestedAdIndex_]->maximumDelay();
    // The maximum itself is already too late, whereas the minimum itself is no longer too early.
    // With a maximum of 10, an elapsed 9.9 passes and 10 does not.
    return maximum != 0 && Clock::current()->now().timeIntervalSince(*referenceDate_) >= maximum;
}

void VQLAdTypeSource::requestNextAd() {
    if (!adList_) return;
    // Specs that are refused at once are skipped in this loop; it stops at the first one whose
    // agent starts loading. For an interstitial followed by a house ad that loads, index 0 is
    // refused and the method returns with the index at 1.
    while (true) {
        if (requestedAdIndex_ == VQLAdSpec::NotFound) {
            if (adList_->empty()) {
                adListExhausted_ = true;
                return;
            }
            requestedAdIndex_ = 0;
        } else {
            ++requestedAdIndex_;
            // After the last spec the index equals the list size and stays there until setUp
            // rewinds it.
            if (requestedAdIndex_ >= adList_->size()) {
                adListExhausted_ = true;
                return;
            }
        }
        if (requestCurrentAd()) return;
    }
}

// False means this spec can't be used and the caller should go on. True means an agent has started
// and its answer will come through the delegate callbacks.
bool VQLAdTypeSource::requestCurrentAd() {
    const auto& spec = (*adList_)[requestedAdIndex_];
    if (spec->type() == VQLAdSpec::Interstitial) return false;
    // Relies on requestedAdIndex_ already pointing at this spec. One whose time has passed is
    // refused before any agent is made.
    if (tooLateToShow()) return false;
    // Stays empty when no branch below matches, as for an SDK ad from AmazonSDK, and the check of
    // its functions then refuses the spec.
    AgentClass agentClass;
    const std::size_t format = spec->format();
    if (format == VQLAdSpec::FormatHouse)
        agentClass = VQLAdTypeSource::agentClass(AgentKind::House);
    else if (format == VQLAdSpec::FormatSDK && (spec->source() == VQLAdSpec::AdMobSDK || spec->source() == VQLAdSpec::DFPSDK))
        agentClass = VQLAdTypeSource::agentClass(AgentKind::SDK);
    if (!agentClass.make || !agentClass.capableOfProvidingType || !agentClass.capableOfProvidingType(spec->type())) return false;

    // The previous agent loses its delegate before its successor exists, so the two never report
    // side by side.
    dropAgent();
    sourceAgent_ = agentClass.make(owningViewController_, nominalSize_, spec->type());
    if (!sourceAgent_) return false;
    if (adContainerView_) adContainerView_->setSourceAgent(sourceAgent_);
    // Everything the agent needs is handed over before loadAd, and sourceAgent_ is already
    // assigned because isCurrent compares callbacks against it.
    sourceAgent_->setDelegate(weak_from_this());
    sourceAgent_->setUseDeferredDisplay(useDeferredDisplay_);
    sourceAgent_->setUseDeferredLoad(useDeferredLoad_);
    sourceAgent_->setAttributes(spec->attributes());
    sourceAgent_->setUp();
    // Each attempt has its own log item, while the cumulative reference date is shared by all
    // attempts of one waterfall.
    logItem_ = VQLAdLogItem::logItem();
    if (referenceDate_) logItem_->setCumulativeReferenceDate(*referenceDate_);
    logItem_->setDelegate(weak_from_this());
    // House ads are logged under their source text, SDK ads under the source number.
    if (format == VQLAdSpec::FormatHouse)
        logItem_->setSourceString(spec->sourceString());
    else
        logItem_->setSource(spec->source());
    logItem_->setIdentifier(spec->identifier());
    logItem_->setType(spec->type());
    sourceAgent_->setLogItem(logItem_);
    if (sourceAgent_->loadAd()) return true;
    dropAgent();
    return false;
}

void VQLAdTypeSource::dropAgent() {
    if (!sourceAgent_) return;
    // Cleared before setDown, so that anything the agent would report while stopping can't start
    // another request.
    sourceAgent_->setDelegate({});
    sourceAgent_->setDown();
    sourceAgent_.reset();
}

void VQLAdTypeSource::tryNextAd() {
    if (sourceAgent_) sourceAgent_->setDown();
    if (!adListExhausted_) requestNextAd();
    // Checked again because requestNextAd may just have reached the end. The delegate thus hears
    // of one failure for the whole list, not one for each spec.
    if (adListExhausted_)
        if (auto d = delegate()) d->typeSourceFailedToLoadAd(*this);
}

void VQLAdTypeSource::sourceAgentLoadedAdView(VQLAdSourceAgent&, const ViewPtr& view) {
    sequence_.checkCalledOnValidSequence();
    internalAdView_ = view;
    // A further view is remembered but neither placed nor announced again.
    if (adSatisfied_) return;
    // Must precede the adView call below, which would otherwise be free to start a request when
    // none has been made.
    adSatisfied_ = true;
    if (closeButton_) closeButton_->setHidden(false);
    auto d = delegate();
    if (d) d->typeSourceWillLoadAd(*this);
    // Called for its side effect: contentView_ has to exist before the ad is measured against it.
    adView();
    // A null view still counts as loaded: nothing is placed, but the delegate gets both calls.
    if (view) {
        const Size content = contentView_->bounds().size;
        const Size ad = view->bounds().size;
        // Centres the ad on whole coordinates: in a content view of 320 by 50, an ad of 300 by 50
        // lands at x 10, y 0. A wider ad gets a negative x and is clipped evenly on both sides.
        view->setFrame(
            Rect(std::floor((content.width - ad.width) / 2), std::floor((content.height - ad.height) / 2), ad.width, ad.height));
        contentView_->addSubview(view);
    }
    if (closeButton_) adContainerView_->bringSubviewToFront(closeButton_);
    if (d) d->typeSourceDidLoadAd(*this);
}

void VQLAdTypeSource::sourceAgentFailedToLoadAdView(VQLAdSourceAgent& agent) {
    sequence_.checkCalledOnValidSequence();
    // An answer from an agent that has been replaced must not advance the waterfall.
    if (!isCurrent(agent)) return;
    // The agent is still inside its own call to this method, so this reference keeps it alive
    // after sourceAgent_ is cleared.
    auto keep = sourceAgent_;
    keep->setDelegate({});
    sourceAgent_.reset();
    internalAdView_.reset();
    keep->setDown();
    tryNextAd();
}

void VQLAdTypeSource::sourceAgentAdViewDidResize(VQLAdSourceAgent&, Size size) {
    if (adContainerView_) {
        Rect frame = adContainerView_->frame();
        frame.size = size;
        adContainerView_->setFrame(frame);
        if (internalAdView_) internalAdView_->setFrame(adContainerView_->bounds());
    }
    if (auto d = delegate()) d->typeSourceDidResizeAd(*this);
}

void VQLAdTypeSource::adViewCustomDFPDidFinishLoading(VQLAdSourceAgent&) {
    if (auto d = delegate()) d->typeSourceCustomDFPDidFinishLoading(*this);
}

// The plain forwarding callbacks make no isCurrent check; an agent removed through dropAgent has
// already lost its delegate.
void VQLAdTypeSource::sourceAgentWillModallyCoverOwningViewController(VQLAdSourceAgent&) {
    if (auto d = delegate()) d->typeSourceWillModallyCoverOwningViewController(*this);
}

void VQLAdTypeSource::sourceAgentWillModallyUncoverOwningViewController(VQLAdSourceAgent&) {
    if (auto d = delegate()) d->typeSourceWillModallyUncoverOwningViewController(*this);
}

void VQLAdTypeSource::sourceAgentWillLeaveApplication(VQLAdSourceAgent&) {
    if (auto d = delegate()) d->typeSourceWillLeaveApplication(*this);
}

void VQLAdTypeSource::sourceAgentWillDisplayDeferredAd(VQLAdSourceAgent&) {
    if (auto d = delegate()) d->typeSourceWillDisplayDeferredAd(*this);
}

void VQLAdTypeSource::sourceAgentWillDisplayNonDeferredAd(VQLAdSourceAgent&) {
    if (auto d = delegate()) d->typeSourceWillDisplayNonDeferredAd(*this);
}

void VQLAdTypeSource::sourceAgentCanModallyCoverOwningViewController(VQLAdSourceAgent& agent) {
    if (!isCurrent(agent)) return;
    auto d = delegate();
    // No delegate counts as consent. A refusal leaves the agent in place and does not move on to
    // the next spec.
    if (d && !d->typeSourceShouldModallyCoverOwningViewController(*this)) return;
    if (tooLateToShow()) return;
    // Set before the minimum delay is tested, so an ad that is ready too early also counts as
    // found, although it isn't presented from here.
    adSatisfied_ = true;
    if (tooEarlyToShow()) return;
    agent.modallyCoverWithAd();
}

void VQLAdTypeSource::sourceAgentCannotModallyCoverOwningViewController(VQLAdSourceAgent& agent) {
    if (!isCurrent(agent)) return;
    sourceAgent_->setDelegate({});
    sourceAgent_.reset();
    tryNextAd();
}

void VQLAdTypeSource::sourceAgentRequestsModalPresentationForView(VQLAdSourceAgent& agent, const ViewPtr& view) {
    // Only one view is presented at a time, and a new one displaces the old.
    if (modallyPresentedView_) modallyPresentedView_->removeFromSuperview();
    auto owner = owningViewController();
    if (owner && view) {
        const Size root = owner->view()->bounds().size;
        const Size size = view->bounds().size;
        // Centred across the controller's view and flush with its top: a root width of 320 and a
        // view of 300 give x 10, y 0.
        view->setFrame(Rect(std::floor((root.width - size.width) / 2), 0, size.width, size.height));
        owner->view()->addSubview(view);
    }
    modallyPresentedView_ = view;
    (void)agent;
    if (auto d = delegate()) d->typeSourceNeedsNavigationDisabled(*this);
    // Remembered so that setDown can release navigation if the ad is never dismissed.
    navigationDisabled_ = true;
}

void VQLAdTypeSource::sourceAgentDismissesModallyPresentedView(VQLAdSourceAgent&) {
    if (modallyPresentedView_) {
        modallyPresentedView_->removeFromSuperview();
        // The presented view may be the ad view itself, which then left the content view. It is
        // put back here, centred horizontally at the top.
        if (internalAdView_ && contentView_ && internalAdView_->superview() != contentView_) {
            const Size content = contentView_->bounds().size;
            const Size ad = internalAdView_->bounds().size;
            internalAdView_->setFrame(Rect(std::floor((content.width - ad.width) / 2), 0, ad.width, ad.height));
            contentView_->addSubview(internalAdView_);
        }
    }
    modallyPresentedView_.reset();
    if (auto d = delegate()) d->typeSourceNavigationCanBeReenabled(*this);
    navigationDisabled_ = false;
}

void VQLAdTypeSource::sourceAgentRequestsOpenURL(VQLAdSourceAgent&, const std::string& url, bool externally) {
    if (auto d = delegate()) d->typeSourceRequestsOpenURL(*this, url, externally);
}

void VQLAdTypeSource::logItemDidLog(const std::shared_ptr<VQLAdLogItem>& item) {
    if (auto d = delegate()) d->typeSourceDidLogItem(*this, item);
}
