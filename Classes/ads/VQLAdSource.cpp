/*
 * Turns a screen's first request for an ad view into four waterfalls, one per ad type.
 * adViewForType makes the type sources once, then hands out a package set beforehand or fetches
 * one; both ways end in handOut. From then on reports run back through the typeSource methods to
 * the delegate and, for closing, size and navigation, to the banner host as well. A set fetcher_
 * means a fetch is under way, and the reply and the timeout compare against it before they act.
 * Targets, package and the deferral flags are read on that first request, so they have to be set
 * before it.
 */
#include "Classes/ads/VQLAdSource.h"

#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/analytics/LifeTimeValueManager.h"
#include "Classes/net/PeravoGrabber.h"
#include "Classes/net/VQDXMLDocumentFetcher.h"
#include "Classes/net/VQServerHosts.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

#include <cstdio>
#include <cstdlib>

using namespace platform;

namespace {

// Built on first use, so it does not depend on the order in which files initialise their statics.
// Until setHooks runs each hook is empty, so test a hook before calling it.
VQLAdSource::Hooks& adSourceHooks() {
    static VQLAdSource::Hooks hooks;
    return hooks;
}

// A bool goes out as 1 or 0, so a true target is sent as key=1. A value without a text form gives
// an empty string, and its pair is still sent as key=.
std::string adSourceValueText(const Value& value) {
    if (value.isString()) return value.string();
    if (value.isBool()) return value.boolValue() ? "1" : "0";
    if (value.isInteger()) return std::to_string(value.integerValue());
    return value.stringValue().value_or("");
}

// A query key or value: what may not stand in a URL, and what would end a pair or the query.
std::string adSourceQueryEncode(std::string_view text) {
    std::string out;
    // Works on text that is already encoded, so the percent signs in it stay as they are and
    // nothing is encoded twice. If a#b=c+d comes through unchanged, it becomes a%23b%3Dc%2Bd; a
    // bare plus is commonly read as a space.
    for (char c : urlFullEncode(text)) {
        if (c == '#')
            out += "%23";
        else if (c == '=')
            out += "%3D";
        else if (c == '+')
            out += "%2B";
        else
            out += c;
    }
    return out;
}

// The start of an API method's address on the secure API host.
std::string adSourceMethodURL(const std::string& methodAndParameters) {
    return VQServerHosts::secureAPIBaseURL() + "?method=" + methodAndParameters;
}

} // namespace

void VQLAdSource::setHooks(Hooks hooks) { adSourceHooks() = std::move(hooks); }
const VQLAdSource::Hooks& VQLAdSource::hooks() { return adSourceHooks(); }

VQLAdSource::VQLAdSource(std::weak_ptr<ViewController> owner) : owningViewController_(std::move(owner)) {}

VQLAdSource::~VQLAdSource() {
    if (fetcher_) fetcher_->cancel();
    for (auto& source : typeSources_)
        if (source) {
            source->setDelegate({});
            source->setOwningViewController({});
        }
}

std::shared_ptr<VQLAdSource> VQLAdSource::initWithOwningViewController(std::weak_ptr<ViewController> owner) {
    return std::make_shared<VQLAdSource>(std::move(owner));
}

void VQLAdSource::setUp() {
    sequence_.checkCalledOnValidSequence();
    isSetUp_ = true;
}

void VQLAdSource::setDown() {
    sequence_.checkCalledOnValidSequence();
    if (!isSetUp_) return;
    // The delegate goes after setDown, so what a type source reports while it shuts down can still
    // arrive here.
    for (auto& source : typeSources_)
        if (source) {
            source->setDown();
            source->setDelegate({});
        }
    typeSources_ = {};
    typeSourcesMade_ = false;
    if (fetcher_) {
        // Taken out of the member first: if cancel runs the completion, it finds fetcher_ changed
        // and hands nothing out.
        auto fetcher = std::move(fetcher_);
        fetcher->cancel();
    }
    // Removes the fetch timeout, which is scheduled with this object as its key.
    RunLoop::main().cancelPerforms(this);
    owningViewController_.reset();
    isSetUp_ = false;
}

void VQLAdSource::setOwningViewController(std::weak_ptr<ViewController> owner) {
    owningViewController_ = owner;
    for (auto& source : typeSources_)
        if (source) source->setOwningViewController(owner);
}

void VQLAdSource::setIncludeCloseButtonTopLeft(bool include) {
    if (include == includeCloseButtonTopLeft_) return;
    includeCloseButtonTopLeft_ = include;
    for (auto& source : typeSources_)
        if (source) source->setIncludeCloseButtonTopleft(include);
}

// nominalSize counts only on the call that makes the type sources, and then for all four types;
// later calls just ask the existing type source for its view. An unknown type gets null and starts
// nothing.
std::shared_ptr<VQLAdView> VQLAdSource::adViewForType(std::size_t type, Size nominalSize) {
    sequence_.checkCalledOnValidSequence();
    if (type >= kTypeCount) return nullptr;
    if (!typeSourcesMade_) {
        makeTypeSources(nominalSize);
        // A fetched package is not kept in adPackage_, so without a preset one the first request
        // after a setDown fetches again.
        if (adPackage_)
            handOut(adPackage_);
        else
            fetchPackage();
    }
    return typeSources_[type]->adView();
}

void VQLAdSource::makeTypeSources(Size nominalSize) {
    typeSourcesMade_ = true;
    for (std::size_t type = 0; type < kTypeCount; ++type) {
        auto source = VQLAdTypeSource::typeSourceWithOwningViewController(owningViewController_, nominalSize);
        // weak_from_this needs a shared owner; without one the link is empty and the reports are
        // lost.
        source->setDelegate(weak_from_this());
        source->setIncludeCloseButtonTopleft(includeCloseButtonTopLeft_);
        source->setUseDeferredDisplay(useDeferredDisplay_);
        source->setUseDeferredLoad(useDeferredLoad_);
        source->setUp();
        typeSources_[type] = std::move(source);
    }
}

bool VQLAdSource::isLoadingType(std::size_t type) const {
    if (fetcher_) return true;
    return type < kTypeCount && typeSources_[type] && typeSources_[type]->isLoading();
}

std::string VQLAdSource::fetchURL() const {
    char r[96];
    // Makes two fetches for the same zone differ, so a cache keyed by address does not answer with
    // an old reply. At 1700000000.25 with a random 42 the text is 1700000000.25000042, the two
    // numbers joined without a separator.
    std::snprintf(r, sizeof r, "%f%d", Clock::current()->now().timeIntervalSince1970(), std::rand());
    std::string url = adSourceMethodURL("getAdvertisements&zone=" + adSourceQueryEncode(zone_.value_or("")) + "&from=&r=" + r);
    for (const auto& [key, value] : targets_)
        url += "&" + adSourceQueryEncode(key) + "=" + adSourceQueryEncode(adSourceValueText(value));
    return url;
}

std::string VQLAdSource::logURL(const VQLAdLogItem& item) {
    std::string url = adSourceMethodURL("logAdvertisement");
    // Only the values are encoded; the keys go in as they stand and must already be fit for a URL.
    for (const auto& [key, value] : item.logParameters()) url += "&" + key + "=" + adSourceQueryEncode(value);
    return url;
}

void VQLAdSource::fetchPackage() {
    const std::string url = fetchURL();
    if (observer_.fetchStarted) observer_.fetchStarted(url);
    fetcher_ = VQDXMLDocumentFetcher::fetcher();
    // This copy identifies the fetch: completion and timeout compare it with fetcher_, so neither
    // acts for a fetch that has been dropped or replaced.
    auto fetcher = fetcher_;
    // The request keeps the source alive until it ends.
    fetcher->fetchDocumentFromURLString(
        url, [self = shared_from_this(), fetcher](std::shared_ptr<VQDDataDocument> document, std::optional<Error>) {
            if (self->fetcher_ != fetcher) return; // set down meanwhile
            // Cleared before anything is handed out, so isLoadingType no longer counts the fetch
            // if a delegate asks.
            self->fetcher_.reset();
            RunLoop::main().cancelPerforms(self.get());
            if (self->observer_.fetchEnded) self->observer_.fetchEnded(document != nullptr);
            if (document) {
                self->handOut(VQLAdPackage::initWithDataDocument(*document));
                return;
            }
            // No package: every waterfall ends empty, and a type whose container is shown hears so.
            std::array<bool, kTypeCount> waiting{};
            // Read before handOut, as the empty lists can change what these tests answer; the
            // delegate is told only after the type sources have their lists.
            for (std::size_t type = 0; type < kTypeCount; ++type)
                waiting[type] = self->typeSources_[type] && !self->typeSources_[type]->adListExhausted() &&
                                self->typeSources_[type]->contentView() != nullptr;
            self->handOut(nullptr);
            for (std::size_t type = 0; type < kTypeCount; ++type)
                if (waiting[type])
                    if (auto d = self->delegate()) d->adSourceDidErrorForType(*self, type);
        });
    // The weak pointer keeps the timer from holding the source. fetcher_ stays set here, so a
    // completion run by cancel passes its own check and takes the path without a document.
    RunLoop::main().schedule(
        kFetchTimeout,
        [weak = weak_from_this(), fetcher] {
            auto self = weak.lock();
            if (self && self->fetcher_ == fetcher) fetcher->cancel();
        },
        0, this);
}

void VQLAdSource::handOut(const std::shared_ptr<VQLAdPackage>& package) {
    for (std::size_t type = 0; type < kTypeCount; ++type) {
        // A copy keeps the type source alive if a report made during setAdList leads to setDown,
        // which empties typeSources_.
        auto source = typeSources_[type];
        if (!source) continue;
        std::optional<VQLAdPackage::Specs> specs = package ? package->adsForType(type) : std::nullopt;
        // A missing package and a bad one both end here as an empty list.
        source->setAdList(specs.value_or(VQLAdPackage::Specs{}));
    }
}

void VQLAdSource::adBecameVisibleForType(std::size_t type) {
    if (type < kTypeCount && typeSources_[type]) typeSources_[type]->adBecameVisible();
}

void VQLAdSource::adBecameInvisibleForType(std::size_t type) {
    if (type < kTypeCount && typeSources_[type]) typeSources_[type]->adBecameInvisible();
}

// Waiting agents are released first, then the flag falls in the type sources and here, so type
// sources made later start without deferral.
void VQLAdSource::sendDeferredLoad() {
    for (auto& source : typeSources_) {
        if (!source) continue;
        if (source->sourceAgent()) source->sourceAgent()->sendDeferredLoad();
        source->setUseDeferredLoad(false);
    }
    useDeferredLoad_ = false;
}

void VQLAdSource::sendDeferredDisplay() {
    for (auto& source : typeSources_)
        if (source && source->sourceAgent()) source->sourceAgent()->sendDeferredDisplay();
}

// The first agent in type order that has the member decides, even if its answer is none.
std::optional<Dictionary> VQLAdSource::getDFPJsonDict() const {
    for (const auto& source : typeSources_)
        if (source && source->sourceAgent() && source->sourceAgent()->respondsToGetDFPJsonDict())
            return source->sourceAgent()->getDFPJsonDict();
    return std::nullopt;
}

void VQLAdSource::simulateDFPTap() {
    for (auto& source : typeSources_)
        if (source && source->sourceAgent() && source->sourceAgent()->respondsToSimulateDFPTap())
            source->sourceAgent()->simulateDFPTap();
}

std::size_t VQLAdSource::typeOf(const VQLAdTypeSource& source) const {
    for (std::size_t type = 0; type < kTypeCount; ++type)
        if (typeSources_[type].get() == &source) return type;
    // A delegate method that takes a type can therefore receive NotFound and must not use it as an
    // index unchecked.
    return VQLAdSpec::NotFound;
}

void VQLAdSource::typeSourceWillLoadAd(VQLAdTypeSource& source) {
    if (auto d = delegate()) d->adSourceWillChangeAdForType(*this, typeOf(source));
}

void VQLAdSource::typeSourceDidLoadAd(VQLAdTypeSource& source) {
    if (auto d = delegate()) d->adSourceDidChangeAdForType(*this, typeOf(source));
}

void VQLAdSource::typeSourceFailedToLoadAd(VQLAdTypeSource& source) {
    if (auto d = delegate()) d->adSourceDidErrorForType(*this, typeOf(source));
}

void VQLAdSource::typeSourceDidResizeAd(VQLAdTypeSource&) {
    if (auto d = delegate()) d->adSourceAdViewDidResize(*this);
    if (auto host = hostDelegate_.lock()) host->adHostAdViewDidResize(*this);
}

void VQLAdSource::typeSourceAdViewWasClosed(VQLAdTypeSource&) {
    if (auto d = delegate()) d->adSourceAdViewWasClosed(*this);
    if (auto host = hostDelegate_.lock()) host->adHostAdViewWasClosed(*this);
}

void VQLAdSource::typeSourceCustomDFPDidFinishLoading(VQLAdTypeSource&) {
    if (auto d = delegate()) d->adCustomDFPDidFinishLoading(*this);
}

void VQLAdSource::typeSourceNeedsNavigationDisabled(VQLAdTypeSource&) {
    if (auto d = delegate()) d->adSourceNeedsNavigationDisabled(*this);
    if (auto host = hostDelegate_.lock()) host->adHostNeedsNavigationDisabled(*this);
}

void VQLAdSource::typeSourceNavigationCanBeReenabled(VQLAdTypeSource&) {
    if (auto d = delegate()) d->adSourceNavigationCanBeReenabled(*this);
    if (auto host = hostDelegate_.lock()) host->adHostNavigationCanBeReenabled(*this);
}

void VQLAdSource::typeSourceWillModallyCoverOwningViewController(VQLAdTypeSource&) {
    coveredByAd_ = true;
    if (auto d = delegate()) d->adSourceWillPresentAdModallyForType(*this, 0);
}

void VQLAdSource::typeSourceWillModallyUncoverOwningViewController(VQLAdTypeSource&) { coveredByAd_ = false; }

// One flag serves all four types: while an ad of one type covers the screen, further covering is
// refused until the uncover report.
bool VQLAdSource::typeSourceShouldModallyCoverOwningViewController(VQLAdTypeSource&) { return !coveredByAd_; }

void VQLAdSource::typeSourceWillDisplayDeferredAd(VQLAdTypeSource&) { recordImpression(); }
void VQLAdSource::typeSourceWillDisplayNonDeferredAd(VQLAdTypeSource&) { recordImpression(); }

void VQLAdSource::recordImpression() {
    using LTV = LifeTimeValueManager;
    const auto value = LTV::sharedInstance()->LTValue(LTV::LTVType::ad, "dfpsdk", LTV::LTVAction::d);
    const Dictionary extra{{"value", Value(static_cast<long long>(value))}};
    LOG_GAEvent_UiEvent::logPageName(Value(zone_.value_or("")), Value("adImpression"), Value("display"), Value("none"), {}, {},
                                     {}, {}, {}, {}, {}, {}, {}, {}, {}, &extra);
}

void VQLAdSource::typeSourceDidLogItem(VQLAdTypeSource&, const std::shared_ptr<VQLAdLogItem>& item) {
    // The zone goes in first because logURL builds the address from the item.
    item->setZone(zone_);
    const std::string url = logURL(*item);
    if (observer_.logSent) observer_.logSent(url);
    // No delegate: the grabber keeps itself alive until its request ends; the reply is not read.
    if (auto grabber = PeravoGrabber::initWithUrl(url, nullptr)) grabber->arcRetainHack();
}

// The application's own links win, even for an address asked to open externally. An external
// address that canOpenExternally refuses is dropped and does not fall back to the web page.
void VQLAdSource::typeSourceRequestsOpenURL(VQLAdTypeSource&, const std::string& url, bool externally) {
    const Hooks& h = hooks();
    if (h.handleAppURL && h.handleAppURL(url)) return;
    if (externally) {
        if (h.canOpenExternally && h.canOpenExternally(url) && h.openExternally) h.openExternally(url);
        return;
    }
    if (h.pushWebPage) h.pushWebPage(owningViewController(), url);
}
