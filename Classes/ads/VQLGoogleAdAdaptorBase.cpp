/*
 * Drives an ad-layer agent for a banner the ad-serving kit requests and translates the agent's
 * callbacks into the kit's custom event calls. requestBannerAd finds the agent class in a registry
 * shared by all adaptors, so registerAgentClass must have run for that name first. It then makes,
 * wires and configures the agent and starts the load. The outcome comes back through the
 * sourceAgent methods, and the errors passed to the kit go through fail.
 */
#include "Classes/ads/VQLGoogleAdAdaptorBase.h"

#include "platform/foundation/ErrorKeys.h"
#include "platform/ui/ViewController.h"

#include <map>

using namespace platform;

namespace {

// Built on first use, so registration works even from another file's static initialisation.
std::map<std::string, VQLAdTypeSource::AgentClass>& adaptorAgentClasses() {
    static std::map<std::string, VQLAdTypeSource::AgentClass> classes;
    return classes;
}

// Empty parts are kept so that positions stay fixed: "a||b" gives "a", "", "b", and an empty
// string gives one empty part.
std::vector<std::string> adaptorSplit(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (true) {
        const std::size_t bar = text.find('|', at);
        parts.push_back(text.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos) return parts;
        at = bar + 1;
    }
}

} // namespace

// Takes the agent down first and only then cuts its links to the controller and the delegate.
VQLGoogleAdAdaptorBase::~VQLGoogleAdAdaptorBase() {
    if (!sourceAgent_) return;
    sourceAgent_->setDown();
    sourceAgent_->setOwningViewController({});
    sourceAgent_->setDelegate({});
}

std::string VQLGoogleAdAdaptorBase::localizedErrorReasonForCode(long code) {
    switch (code) {
    case UnsupportedType: return "The ad type (banner etc.) is not supported by this adaptor or ny the source agent it calls";
    case LoadNotStarted: return "Ad loading failed to start";
    case NoAd: return "The source agent did not return an ad";
    case UnreadableParameters: return "The server-side parameter string is in a form that was not understood";
    default: return "";
    }
}

Error VQLGoogleAdAdaptorBase::adaptorError(long code, const std::optional<Error>& underlying) {
    Dictionary info;
    const std::string reason = localizedErrorReasonForCode(code);
    if (!reason.empty()) info[kLocalizedDescriptionKey] = reason;
    if (underlying) info[kUnderlyingErrorKey] = errorValue(*underlying);
    return Error(kErrorDomain, code, reason, std::move(info));
}

void VQLGoogleAdAdaptorBase::registerAgentClass(const std::string& name, VQLAdTypeSource::AgentClass agentClass) {
    adaptorAgentClasses()[name] = std::move(agentClass);
}

std::optional<VQLAdTypeSource::AgentClass> VQLGoogleAdAdaptorBase::agentClassNamed(const std::string& name) {
    auto it = adaptorAgentClasses().find(name);
    if (it == adaptorAgentClasses().end()) return std::nullopt;
    return it->second;
}

void VQLGoogleAdAdaptorBase::fail(long code, const std::optional<Error>& underlying) {
    if (auto d = customEventDelegate()) d->customEventBannerDidFailAd(*this, adaptorError(code, underlying));
}

void VQLGoogleAdAdaptorBase::requestBannerAd(Size adSize, const std::string& parameter, const std::string&,
                                             const adserving::CustomEventRequest& request) {
    auto d = customEventDelegate();
    auto presenter = d ? d->viewControllerForPresentingModalView() : nullptr;
    if (!presenter) return;
    const auto parts = adaptorSplit(parameter);
    auto agentClass = agentClassNamed(sourceAgentClassName());
    if (!agentClass || !agentClass->make || !agentClass->capableOfProvidingType) return;
    // The medium rectangle maps to type 2 and every other size to type 0, and the class is asked
    // about that type before an agent is made.
    const std::size_t type = adSize == adserving::kMediumRectangleSize ? 2 : 0;
    if (!agentClass->capableOfProvidingType(type)) return fail(UnsupportedType);
    sourceAgent_ = agentClass->make(presenter, adSize, type);
    if (!sourceAgent_) return fail(UnsupportedType);
    // Set before setUp and loadAd, so a result the agent reports during either call still arrives.
    // Needs the adaptor to be owned by a shared_ptr.
    sourceAgent_->setDelegate(std::shared_ptr<VQLAdSourceAgentDelegate>(shared_from_this(), this));
    sourceAgent_->setUp();
    if (auto error = setUpAdaptorWithParameters(parts, request.additionalParameters)) return fail(UnreadableParameters, error);
    if (!sourceAgent_->loadAd()) fail(LoadNotStarted);
}

void VQLGoogleAdAdaptorBase::sourceAgentLoadedAdView(VQLAdSourceAgent&, const ViewPtr& view) {
    adView_ = view;
    if (auto d = customEventDelegate()) d->customEventBannerDidReceiveAd(*this, view);
}

void VQLGoogleAdAdaptorBase::sourceAgentFailedToLoadAdView(VQLAdSourceAgent&) { fail(NoAd); }

void VQLGoogleAdAdaptorBase::sourceAgentWillModallyCoverOwningViewController(VQLAdSourceAgent&) {
    // The adaptor handles no separate click event, so covering the screen is reported as the
    // click, ahead of the modal.
    if (auto d = customEventDelegate()) {
        d->customEventBannerWasClicked(*this);
        d->customEventBannerWillPresentModal(*this);
    }
}

void VQLGoogleAdAdaptorBase::sourceAgentWillModallyUncoverOwningViewController(VQLAdSourceAgent&) {
    // One uncover event stands for both ends of the dismissal, so the kit gets will and did in a
    // row.
    if (auto d = customEventDelegate()) {
        d->customEventBannerWillDismissModal(*this);
        d->customEventBannerDidDismissModal(*this);
    }
}

void VQLGoogleAdAdaptorBase::sourceAgentWillLeaveApplication(VQLAdSourceAgent&) {
    if (auto d = customEventDelegate()) d->customEventBannerWillLeaveApplication(*this);
}
