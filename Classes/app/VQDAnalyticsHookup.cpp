/*
 * Wires the logging classes to the app's session, pages, player and location manager, then follows
 * the app's life cycle with the in-app analytics service. startLoggerSession comes first: it
 * installs the hooks, sets the log centre's switches, observes session refreshes and opens the log
 * session. A refresh leads to startInAppAnalyticsIfKeyed, which integrates the service once user
 * defaults hold its key. The life cycle methods after that open or close the service's session and
 * upload, and skip the service while it is not integrated.
 */
#include "Classes/app/VQDAnalyticsHookup.h"

#include "Classes/app/VarnelloController.h"

#include "Classes/account/VQAccountControllerError.h"
#include "Classes/account/VQAccountServiceError.h"
#include "Classes/account/VQAccountsManager.h"
#include "Classes/account/VQVarnelloAccountService.h"
#include "Classes/analytics/LOG_Common_Components_PlatformEvent_PlayerUIEvent.h"
#include "Classes/analytics/LOG_Common_Components_PlatformEvent_TrackEnded.h"
#include "Classes/analytics/LOG_Common_Components_PlatformEvent_TrackPlayed.h"
#include "Classes/analytics/LOG_GAEvent_LifeCycle.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent2.h"
#include "Classes/analytics/VQDLogHelper.h"
#include "Classes/analytics/VQInAppAnalytics.h"
#include "Classes/app/PRVAppSession.h"
#include "Classes/app/PRVLocationManager.h"
#include "Classes/app/VQSession.h"
#include "Classes/cards/VQAdTrackingManager.h"
#include "Classes/logging/VQDLogCenter.h"
#include "Classes/logging/VQDLogReporter.h"
#include "Classes/logging/VQDLogSessionSettings.h"
#include "Classes/logging/VQDLogStore.h"
#include "Classes/logging/VQDLogger.h"
#include "Classes/net/VQDUserAgent.h"
#include "Classes/ui/VQUPageLogging.h"
#include "Classes/ui/VQViewController.h"
#include "PlayerSDK/VQDPlayerEventLog.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

namespace {
platform::UserDefaults& hookupDefaults() { return platform::UserDefaults::standardUserDefaults(); }

// No flag is kept here: the service itself says whether it has been integrated, so life cycle
// calls that arrive before the key leave it alone.
bool serviceStarted() { return VQInAppAnalytics::isIntegrated(); }

// Called anew by the provider in installHooks each time the logger asks, so values from a
// refreshed session are picked up without installing anything again.
VQDLogSessionSettings sessionSettings(const PRVAppSession& session) {
    VQDLogSessionSettings s;
    s.logServerURLString = session.logServerURLString();
    s.logToken = session.logToken();
    s.logMaxBufferTime = session.logMaxBufferTime();
    s.logMaxBufferCount = session.logMaxBufferCount();
    s.logMaxUpdateCheckInterval = session.logMaxUpdateCheckInterval();
    s.sessionDuration = session.sessionDuration();
    s.logGroups = session.logGroups();
    s.defaultLogLevels = session.defaultLogLevels();
    s.lastRefreshDate = session.lastRefeshDate();
    return s;
}

// The signed-in own account's e-mail address, which the uploads carry; none while signed out.
std::optional<std::string> signedInAccountEmail() {
    const auto& service = VQAccountsManager::sharedManager()->varnelloService();
    if (!service || !service->isLoggedIn()) return std::nullopt;
    auto account = service->account();
    // An empty address counts as none, so callers never get an empty string.
    if (!account || !account->emailAddress || account->emailAddress->empty()) return std::nullopt;
    return account->emailAddress;
}

// Most hooks look up the shared objects when they are called instead of capturing them, so an
// installed hook keeps no session, controller or page alive.
void installHooks() {
    VQDLogger::installAsEntry();
    VQDLogReporter::setAccountEmailSource(signedInAccountEmail);
    VQDLogHelper::installAPIErrorReporting();
    // Only errors of the account service's domain are wrapped; any other error comes back
    // unchanged, so the converter can be given every error.
    VQDLogHelper::setAccountErrorConverter([](const platform::Error& error) {
        return error.domain == kVQAccountServiceErrorDomain
                   ? VQAccountControllerError::errorWithUnderlyingAccountServiceError(error)
                   : error;
    });
    VQDLogSessionSettings::install(
        []() -> std::optional<VQDLogSessionSettings> { return sessionSettings(*PRVAppSession::sharedPRVAppSession()); },
        [] { PRVAppSession::sharedPRVAppSession()->requestNewSession(); });
    // The position itself is dropped here: the caller learns only that the request was answered,
    // with or without a location.
    VQDLogStore::setLocationRequest([](std::function<void()> answered) {
        PRVLocationManager::sharedPRVLocationManager()->currentLocationIfAuthorizedWithCompletionHandler(
            [answered](std::optional<platform::Location>) { answered(); });
    });
    // The front page is the top of the navigation stack, and only if it is a VQViewController. A
    // missing navigation controller, an empty stack or another controller type gives no identity.
    VQDLogHelper::setFrontPageProvider([]() -> std::optional<VQDLogHelper::PageIdentity> {
        auto navigation = VQSession::sharedInstance()->vqController()->navigationController();
        auto page = navigation ? std::dynamic_pointer_cast<VQViewController>(navigation->topViewController()) : nullptr;
        if (!page) return std::nullopt;
        return VQDLogHelper::PageIdentity{page->logGAEventPageIdentity(), page->logPageItemID(), page->logPageItemIDType()};
    });
    VQUPageLogging pages;
    pages.enterPage = [](const std::optional<std::string>& page, const std::optional<std::string>& itemID,
                         const std::optional<std::string>& itemIDType) {
        VQDLogHelper::sharedVQDLogHelper()->enterPage(page, itemID, itemIDType);
    };
    pages.logUiEvent = [](const VQUPageLogging::UiEvent& e) {
        // The flag picks the event class; both calls pass the same arguments in the same order, so
        // a change to one list has to be made in the other for the two events to stay alike. Each
        // {} leaves a parameter empty that this hook does not fill.
        if (e.second)
            LOG_GAEvent_UiEvent2::logPageName(e.pageName, e.uiElement, e.impression, e.itemIDType, e.itemID, e.cardName,
                                              e.campaignName, e.campaignID, {}, e.positionOnPage, e.positionInCard, e.destination,
                                              e.adID, e.adPosition, {}, e.extraParams);
        else
            LOG_GAEvent_UiEvent::logPageName(e.pageName, e.uiElement, e.impression, e.itemIDType, e.itemID, e.cardName,
                                             e.campaignName, e.campaignID, {}, e.positionOnPage, e.positionInCard, e.destination,
                                             e.adID, e.adPosition, {}, e.extraParams);
    };
    // Each call makes a new tracker and hands its ownership to the caller, so trackers share no
    // state through this hook.
    pages.makeAdTracker = [] { return std::make_unique<VQAdTrackingManager>(); };
    VQUPageLogging::install(std::move(pages));
    // The sink's functions are matched by position: track played, track ended, player UI event,
    // counter increment, date attribute. The first two take the same type, so swapping them would
    // still compile and would report starts as ends.
    VQDPlayerEventLog::setSink({
        [](const VQDPlayerEventLog::TrackEvent& e) {
            LOG_Common_Components_PlatformEvent_TrackPlayed::logVqTrackId(e.vqTrackId, e.streamingServiceId, e.title,
                                                                          e.queueIndex, e.streamingService, e.screenName,
                                                                          e.pageName, e.playlistName);
        },
        [](const VQDPlayerEventLog::TrackEvent& e) {
            LOG_Common_Components_PlatformEvent_TrackEnded::logVqTrackId(e.vqTrackId, e.streamingServiceId, e.title, e.queueIndex,
                                                                         e.streamingService, e.screenName, e.pageName,
                                                                         e.playlistName);
        },
        [](const VQDPlayerEventLog::PlayerUIEvent& e) {
            LOG_Common_Components_PlatformEvent_PlayerUIEvent::logVqTrackId(e.vqTrackId, e.screenName, e.pageName, e.playerScreen,
                                                                            e.playerUIElement, e.impression, e.destination,
                                                                            e.extraParams);
        },
        [](std::int64_t amount, const std::string& attribute) { VQInAppAnalytics::incrementValueBy(amount, attribute); },
        [](platform::Date value, const std::string& attribute) {
            VQInAppAnalytics::setValueForProfileAttribute(value, attribute);
        },
    });
}

// An advertising identifier made only of zeros (and dashes) says the user opted out.
bool isRealAdvertisingIdentifier(const std::string& id) {
    // One character other than '0' or '-' is enough: "0000-00A0" is real because of the 'A', while
    // "0000-0000" is not. An empty text is not real either.
    return std::any_of(id.begin(), id.end(), [](char c) { return c != '0' && c != '-'; });
}
} // namespace

// The hooks go in before the centre is enabled, so the session settings, page and account sources
// are in place when logging begins. The debug switches are read once, here; changing a default
// later has no effect until this runs again.
void VQDAnalyticsHookup::startLoggerSession(std::function<bool()> isInBackground) {
    installHooks();
    auto center = VQDLogCenter::sharedVQDLogCenter();
    center->setEnabled(true);
    center->setBypassFilters(hookupDefaults().boolForKey("debug_filter_bypass"));
    center->setStaleness5s(hookupDefaults().boolForKey("debug_report_time"));
    center->setLogEventsToConsole(hookupDefaults().boolForKey("debug_console_log"));
    center->setLogReportsToConsole(hookupDefaults().boolForKey("debug_JSON_log"));
    // Runs on every refresh, not just the first. The background state is asked for at that moment,
    // not at launch, and an empty isInBackground counts as foreground. Observing starts before the
    // log session does, so a refresh that arrives meanwhile is not missed.
    platform::NotificationCenter::defaultCenter().addObserver(
        kPRVAppSessionRefreshedNotification, nullptr,
        [isInBackground](const platform::Notification&) { startInAppAnalyticsIfKeyed(isInBackground && isInBackground()); });
    // Queueing has to begin before the session is opened: if the completion ran at once with the
    // order swapped, queueing would end first, then be switched on and stay on.
    VQDLogger::beginQueueingEventsExceptSession();
    center->beginNewSessionCompletion([] { VQDLogger::endQueueingEventsExceptSession(); });
}

void VQDAnalyticsHookup::startInAppAnalyticsIfKeyed(bool inBackground) {
    auto key = hookupDefaults().stringForKey(VQInAppAnalytics::kSessionDocumentKeyDefaultsKey);
    // Without a key the service stays unintegrated, and the next session refresh tries again.
    if (!key || key->empty()) return;
    VQInAppAnalytics::integrate(*key);
    platform::Value adID = VQDUserAgent::sharedVQDUserAgent().parameters()[kVQDUserAgentADIDKey];
    // A missing, non-text or opted-out identifier sets no customer ID; the rest of the start goes
    // on without it.
    if (adID.isString() && !adID.string().empty() && isRealAdvertisingIdentifier(adID.string()))
        VQInAppAnalytics::setCustomerId(adID.string());
    const char* dimensions[] = {inAppAnalyticsCustomDimension0, inAppAnalyticsCustomDimension1, inAppAnalyticsCustomDimension2,
                                inAppAnalyticsCustomDimension3, inAppAnalyticsCustomDimension4};
    // The position in the array is the dimension's number: if only the third key has a value, the
    // one call made is for dimension 2. Keys without a value are skipped, not cleared.
    for (int i = 0; i < 5; ++i)
        if (auto value = hookupDefaults().stringForKey(dimensions[i])) VQInAppAnalytics::setValueForCustomDimension(*value, i);
    // In the background the service is integrated and given its values, but no session is opened;
    // didBecomeActive or willEnterForeground opens it later.
    if (!inBackground) {
        VQInAppAnalytics::openSession();
        VQInAppAnalytics::upload();
    }
}

void VQDAnalyticsHookup::logLaunch() { LOG_GAEvent_LifeCycle::logStateType("launch"); }

// The state is logged whether or not the service runs. The calls to the service repeat those of
// willEnterForeground, so a shell that reports both steps makes them twice.
void VQDAnalyticsHookup::didBecomeActive() {
    LOG_GAEvent_LifeCycle::logStateType("active");
    if (!serviceStarted()) return;
    VQInAppAnalytics::openSession();
    VQInAppAnalytics::upload();
}

void VQDAnalyticsHookup::willResignActive() {
    LOG_GAEvent_LifeCycle::logStateType("inactive");
    if (!serviceStarted()) return;
    // A message on screen is dismissed while its session is still open, and the upload comes last
    // so that it follows the close.
    VQInAppAnalytics::dismissCurrentInAppMessage();
    VQInAppAnalytics::closeSession();
    VQInAppAnalytics::upload();
}

void VQDAnalyticsHookup::didEnterBackground() {
    LOG_GAEvent_LifeCycle::logStateType("background");
    // The state is logged before the helper enters the background; willEnterForeground does the
    // reverse, so both events are logged while the helper is in the foreground.
    VQDLogHelper::sharedVQDLogHelper()->enterBackground();
    if (!serviceStarted()) return;
    VQInAppAnalytics::dismissCurrentInAppMessage();
    VQInAppAnalytics::closeSession();
    VQInAppAnalytics::upload();
}

void VQDAnalyticsHookup::willEnterForeground() {
    VQDLogHelper::sharedVQDLogHelper()->enterForeground();
    LOG_GAEvent_LifeCycle::logStateType("foreground");
    if (!serviceStarted()) return;
    VQInAppAnalytics::openSession();
    VQInAppAnalytics::upload();
}

// Unlike the other steps, this one logs no life cycle state and dismisses no message.
void VQDAnalyticsHookup::willTerminate() {
    if (!serviceStarted()) return;
    VQInAppAnalytics::closeSession();
    VQInAppAnalytics::upload();
}
