/*
 * Turns page changes and errors into analytics events. enterPage drives page tracking: it closes
 * the current page through exitToPage, which logs the exit and the flow, then records and logs the
 * new one. enterURL leaves an address and campaign for the next page change to pick up, while the
 * background and foreground calls are page changes to and from a pseudo page outside the app. Page
 * state belongs to one sequence, which the methods check; the two replaceable callbacks are shared
 * under a mutex.
 */
#include "Classes/analytics/VQDLogHelper.h"

#include "Classes/analytics/LOG_GAEvent_OnEnterPage.h"
#include "Classes/analytics/LOG_GAEvent_OnExitPage.h"
#include "Classes/analytics/LOG_GAEvent_PageFlow.h"
#include "Classes/analytics/LOG_GAEvent_SystemError.h"
#include "Classes/analytics/VQInAppAnalytics.h"
#include "Classes/net/VQDAPIErrorReporter.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/net/URLError.h"

#include <cmath>
#include <cstdint>
#include <mutex>

namespace {
// Guards both callbacks below. Their accessors do not lock, so callers must hold it.
std::mutex gProviderMutex;
VQDLogHelper::FrontPageProvider& frontPageProvider() {
    static VQDLogHelper::FrontPageProvider provider;
    return provider;
}

VQDLogHelper::ErrorConverter& accountErrorConverter() {
    static VQDLogHelper::ErrorConverter converter;
    return converter;
}

platform::Value optionalText(const std::optional<std::string>& text) { return text ? platform::Value(*text) : platform::Value(); }

// The scheme of a URL ("https" of "https://..."), nothing when it has none.
platform::Value schemeOf(const std::optional<platform::URL>& url) {
    if (!url) return {};
    const std::string& text = url->absoluteString();
    auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    for (std::size_t i = 0; i < colon; ++i) {
        char c = text[i];
        // A colon after any other character belongs to something else: "a/b:c" has no scheme.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    }
    return text.substr(0, colon);
}

platform::Value absoluteText(const std::optional<platform::URL>& url) {
    return url ? platform::Value(url->absoluteString()) : platform::Value();
}

// Whole seconds since 1970, fraction cut off; 64 bits so dates after 2038 stay right.
std::int64_t unixSeconds(platform::Date date) { return static_cast<std::int64_t>(std::trunc(date.timeIntervalSince1970())); }
} // namespace

std::shared_ptr<VQDLogHelper> VQDLogHelper::sharedVQDLogHelper() { return platform::SharedInstance<VQDLogHelper>::get(); }

void VQDLogHelper::setFrontPageProvider(FrontPageProvider provider) {
    std::lock_guard lock(gProviderMutex);
    frontPageProvider() = std::move(provider);
}

void VQDLogHelper::resetForTesting() {
    platform::SharedInstance<VQDLogHelper>::reset();
    setFrontPageProvider(nullptr);
    setAccountErrorConverter(nullptr);
}

void VQDLogHelper::logOMRError(const std::string& info) {
    LOG_GAEvent_SystemError::logErrorType("omrConnectionFail", "displayed", info);
}

void VQDLogHelper::logAPIError(const platform::Error& error, bool displayedToUser) {
    // Being offline is logged only if the user saw the error. The domain is compared too, because
    // a code has meaning only within its domain.
    if (!displayedToUser && error.domain == platform::URLError::kDomain &&
        error.code == platform::URLError::NotConnectedToInternet)
        return;
    ErrorConverter convert;
    {
        std::lock_guard lock(gProviderMutex);
        // Copied under the lock and called outside it, so a converter that sets another one does
        // not deadlock on the mutex.
        convert = accountErrorConverter();
    }
    const platform::Error logged = convert ? convert(error) : error;
    LOG_GAEvent_SystemError::logErrorType("apiConnectionFail", displayedToUser ? "displayed" : "notDisplayed",
                                          logged.localizedDescription());
}

void VQDLogHelper::setAccountErrorConverter(ErrorConverter converter) {
    std::lock_guard lock(gProviderMutex);
    accountErrorConverter() = std::move(converter);
}

void VQDLogHelper::logAPIErrorUserMessage(const std::string& message) {
    LOG_GAEvent_SystemError::logErrorType("apiConnectionFail", "displayed", message);
}

void VQDLogHelper::installAPIErrorReporting() { VQDAPIErrorReporter::setReporter(&VQDLogHelper::logAPIError); }

// Two absent texts are equal, but an absent and an empty one are not.
bool VQDLogHelper::isString(const std::optional<std::string>& a, const std::optional<std::string>& b) { return a == b; }

std::string VQDLogHelper::loggingChartsTypeForChartID(const std::optional<std::string>& chartID) {
    // "top" gives "chart_top"; no ID gives plain "chart".
    return chartID ? "chart_" + *chartID : "chart";
}

void VQDLogHelper::enterPage(const std::optional<std::string>& name, const std::optional<std::string>& itemID,
                             const std::optional<std::string>& itemIDType, const std::optional<platform::URL>& url,
                             const std::optional<std::string>& campaignName) {
    mainThread_.checkCalledOnValidSequence();
    // An address given by the caller wins over the one left by enterURL; the campaign is chosen
    // the same way, on its own.
    std::optional<platform::URL> entryURL = url ? url : activeURL_;
    std::optional<std::string> campaign = campaignName ? campaignName : activeCampaignName_;
    std::string type = itemIDType && !itemIDType->empty() ? *itemIDType : "none";

    // The campaign is not compared, so a new campaign alone does not count as a new page. This
    // return also leaves a pending address and campaign in place.
    if (pageInfo_ && pageInfo_->name == name && pageInfo_->itemID == itemID && pageInfo_->itemIDType == type &&
        pageInfo_->URL == entryURL)
        return; // the same page reported again

    // Used up by this page, so they are not credited to the next one as well.
    activeURL_.reset();
    activeCampaignName_.reset();
    // Has to be read before exitToPage, which clears pageInfo_.
    std::optional<std::string> previous = pageInfo_ ? pageInfo_->name : std::nullopt;
    exitToPage(name, entryURL, campaign);

    pageInfo_ = VQDPageInfo{name, previous, platform::Date::now(), itemID, type, entryURL, campaign};
    LOG_GAEvent_OnEnterPage::logPageName(optionalText(name), optionalText(itemID), type);
    VQInAppAnalytics::tagScreen(name.value_or(""));
    // The outside page is not remembered, so enterForeground can return to the page shown before
    // it.
    if (name != kOutsideApp) lastAppPageInfo_ = pageInfo_;
}

void VQDLogHelper::enterURL(const std::optional<platform::URL>& url, const std::optional<std::string>& campaignName) {
    mainThread_.checkCalledOnValidSequence();
    // Replaces both values, so passing nothing clears what was pending.
    activeURL_ = url;
    activeCampaignName_ = campaignName;
}

void VQDLogHelper::enterFrontPage() {
    mainThread_.checkCalledOnValidSequence();
    FrontPageProvider provider;
    {
        std::lock_guard lock(gProviderMutex);
        provider = frontPageProvider();
    }
    // Called without the lock, so the provider may replace itself. Without a provider or a page,
    // the current page stays.
    auto front = provider ? provider() : std::nullopt;
    if (front) enterPage(front->name, front->itemID, front->itemIDType);
}

void VQDLogHelper::enterBackground() { enterPage(std::string(kOutsideApp)); }

void VQDLogHelper::enterForeground() {
    mainThread_.checkCalledOnValidSequence();
    if (!lastAppPageInfo_) return;
    // A copy, because enterPage takes references and overwrites lastAppPageInfo_ itself.
    VQDPageInfo last = *lastAppPageInfo_;
    // The old campaign is not passed on; one left by enterURL is used instead. A pending address
    // counts only if the remembered page had none.
    enterPage(last.name, last.itemID, last.itemIDType, last.URL);
}

void VQDLogHelper::exitToPage(const std::optional<std::string>& name, const std::optional<platform::URL>& url,
                              const std::optional<std::string>& campaignName) {
    mainThread_.checkCalledOnValidSequence();
    // Nothing to close on the first page, or when the last one was already closed.
    if (!pageInfo_) return;
    const VQDPageInfo& page = *pageInfo_;
    LOG_GAEvent_OnExitPage::logPageName(optionalText(page.name), schemeOf(url), absoluteText(url), optionalText(campaignName));
    // Going from A to B to C, leaving B logs B with A as its origin and C as its target. The first
    // page has no origin and gets the fallback text.
    std::string fromPage = page.previousName && !page.previousName->empty() ? *page.previousName : std::string("errorNotDefined");
    LOG_GAEvent_PageFlow::logPageName(optionalText(page.name), fromPage, optionalText(name), unixSeconds(page.enterDate),
                                      unixSeconds(platform::Date::now()), schemeOf(url), absoluteText(url),
                                      optionalText(page.itemID), page.itemIDType, optionalText(campaignName));
    // Must come last, since page refers into pageInfo_.
    pageInfo_.reset();
}
