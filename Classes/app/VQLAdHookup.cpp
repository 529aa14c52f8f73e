/*
 * Fills the two hook tables through which ad code reaches the application, and gives the
 * ad-serving kit its server. install() stores lambdas that look up the session, link opener,
 * consent status and location when they are called, so a later change in any of them shows at the
 * next call. A link from an ad passes through handleAppURL, which asks adMayOpenOwnLink before
 * anything opens. Web pages take a separate hook that leads to the in-application browser.
 */
#include "Classes/app/VQLAdHookup.h"

#include "Classes/account/VQUGDPRFeatures.h"
#include "Classes/ads/AdvertisementManager.h"
#include "Classes/ads/VQLAdSource.h"
#include "Classes/ads/VQLAdViewCustom.h"
#include "Classes/ads/VQLGoogleAdAdaptorBase.h"
#include "Classes/app/PRVAppSession.h"
#include "Classes/app/PRVLocationManager.h"
#include "Classes/app/PeravoLinkOpener.h"
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/app/VQDExternalLinkVarnelloLinkRequest.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/cards/PeravoBrowserContent.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/net/VQLApplicationNotifications.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/LoggingManager.h"
#include "Classes/ui/VQUAdHost.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/URLHandlers.h"
#include "platform/ui/AdServingKit.h"

std::optional<std::string> VQLAdHookup::adServeBaseURL() {
    auto stored = platform::UserDefaults::standardUserDefaults().stringForKey(kAdServeBaseURLKey);
    if (stored && !stored->empty()) return stored;
    if (auto local = VQServerHosts::serviceOverride()) return "http://" + *local;
    return std::nullopt;
}

// Decides on the parsed route name, not on the text of the link.
bool VQLAdHookup::adMayOpenOwnLink(const std::string& url) {
    const std::string route = VQDExternalLinkVarnelloLinkRequest(url).routeName();
    // These names return before the page map is asked, so they pass even if it has no entry for
    // them.
    if (route == "track_page" || route == "artist_page" || route == "album_page" || route == "browser") return true;
    // Must stay ahead of the page map lookup: "permission_x" is refused here even if the map could
    // build a page for it.
    if (route.empty() || route.starts_with("permission_") || route == "home_page") return false;
    return VQUPageManager::sharedPageManager()->pageRequestFromPageMapWithPageName(route, {}).has_value();
}

std::shared_ptr<VQUAdBannerView> VQLAdHookup::customBanner(const std::optional<std::string>& urlStr,
                                                           const std::optional<std::string>& html) {
    auto banner = VQLAdViewCustom::initWithFrame({0, 0, 320, 50});
    platform::Dictionary attributes;
    // An absent value adds no key at all, so the content can tell a missing value from an empty
    // one.
    if (urlStr) attributes["url"] = *urlStr;
    if (html) attributes["html"] = *html;
    banner->setContent(PeravoBrowserContent::initWithAttributes(attributes));
    return banner;
}

void VQLAdHookup::install() {
    AdvertisementManager::setSessionSource({kPRVAppSessionRefreshedNotification, [] {
                                                auto session = PRVAppSession::sharedPRVAppSession();
                                                return CorvaneAdSettings::initWithShowAdsZones(session->showAds(),
                                                                                               session->adZones());
                                            }});

    VQLAdSource::Hooks hooks;
    // The result says whether the link was dealt with here: false only for a link that is not the
    // application's own, true for one opened or dropped.
    hooks.handleAppURL = [](const std::string& url) {
        if (VQDExternalLinkVarnelloLinkRequest::handlingPriorityForURLStr(url) == VQDExternalLinkRequest::DoesNotHandle)
            return false;
        // An own link the ad may not open is still the application's: it is dropped, not browsed.
        if (!adMayOpenOwnLink(url)) {
            LoggingManager::userLog("Ad link not opened (not a content page): " + url);
            return true;
        }
        // The outcome of opening is ignored, so the hook answers true even if nothing opens.
        PeravoLinkOpener::open(url, [](const PeravoLinkOpener::Opened&) {});
        return true;
    };
    hooks.canOpenExternally = [](const std::string& url) { return platform::URLHandlers::canOpenURL(url); };
    hooks.openExternally = [](const std::string& url) { (void)platform::URLHandlers::openURL(url); };
    hooks.pushWebPage = [](const std::shared_ptr<platform::ViewController>&, const std::string& url) {
        // The in-application browser is the "browser" route's screen, when this build has one.
        if (VQDExternalLinkRoutes::route("browser")) {
            // The address is encoded because it travels as a parameter of another link: in
            // "a?x=1&y=2" a bare "&y=2" would end the url parameter and be read as one of its own.
            PeravoLinkOpener::open("varnello://open?page=browser&url=" + stringByURLEncoding(url),
                                   [](const PeravoLinkOpener::Opened&) {});
            return;
        }
        LoggingManager::userLog("Ad page not opened (no browser in this build): " + url);
    };
    hooks.imageCache = [] { return VQSession::sharedInstance()->imageCache(); };
    // Consent is checked at each call, so withdrawing it stops the location from the next request
    // on.
    hooks.adLocation = []() -> std::optional<platform::Location> {
        // Ads learn where the user is only once the user has accepted the privacy policy.
        if (VQUGDPRFeatures::gdprPolicyConsentStatus() != VQUGDPRPolicyConsentStatus::accepted) return std::nullopt;
        return PRVLocationManager::sharedPRVLocationManager()->lastKnownLocation();
    };
    // The table is moved away here, so every hook has to be set above this line.
    VQLAdSource::setHooks(std::move(hooks));
    VQLGoogleAdAdaptorBase::registerAgentClass("VQLAdSourceAgentHouse",
                                               VQLAdTypeSource::agentClass(VQLAdTypeSource::AgentKind::House));
    VQLGoogleAdAdaptorBase::registerAgentClass("VQLAdSourceAgentAdMob",
                                               VQLAdTypeSource::agentClass(VQLAdTypeSource::AgentKind::SDK));

    VQUAdHooks screens;
    screens.adsAreEnabledForZone = [](const std::string& zone) {
        return AdvertisementManager::sharedManager()->adsAreEnabledForZone(zone);
    };
    // The source is made without an owning view controller, and the cast shares ownership of the
    // same object.
    screens.makeAdSource = [] { return std::static_pointer_cast<VQUAdHost>(VQLAdSource::initWithOwningViewController({})); };
    screens.makeCustomBanner = &customBanner;
    // The controller is dereferenced without a check, so screens may call this only once the
    // session has one.
    screens.isPad = [] { return VQSession::sharedInstance()->vqController()->isPad(); };
    screens.willEnterForegroundNotification = kVQLApplicationWillEnterForegroundNotification;
    VQUAdHooks::install(std::move(screens));
}

void VQLAdHookup::startServingAds() {
    AdvertisementManager::sharedManager();
    // The address is read once, here: a setting changed later reaches the kit only when this runs
    // again.
    platform::adserving::Kit::shared().setServeBaseURL(adServeBaseURL());
}
