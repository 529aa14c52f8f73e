#include "Classes/app/VQLAdHookup.h"

#include "Classes/ads/AdvertisementManager.h"
#include "Classes/ads/VQLAdSource.h"
#include "Classes/app/PRVAppSession.h"
#include "Classes/app/PeravoLinkOpener.h"
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/app/VQDExternalLinkVarnelloLinkRequest.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/net/VQLApplicationNotifications.h"
#include "Classes/ui/LoggingManager.h"
#include "Classes/ui/VQUAdHost.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/system/URLHandlers.h"

bool VQLAdHookup::adMayOpenOwnLink(const std::string& url) {
    const std::string route = VQDExternalLinkVarnelloLinkRequest(url).routeName();
    if (route == "track_page" || route == "artist_page" || route == "album_page" || route == "browser") return true;
    if (route.empty() || route.starts_with("permission_") || route == "home_page") return false;
    return VQUPageManager::sharedPageManager()->pageRequestFromPageMapWithPageName(route, {}).has_value();
}

void VQLAdHookup::install() {
    AdvertisementManager::setSessionSource({kPRVAppSessionRefreshedNotification, [] {
                                                auto session = PRVAppSession::sharedPRVAppSession();
                                                return CorvaneAdSettings::initWithShowAdsZones(session->showAds(),
                                                                                               session->adZones());
                                            }});
    AdvertisementManager::sharedManager();

    VQLAdSource::Hooks hooks;
    hooks.handleAppURL = [](const std::string& url) {
        if (VQDExternalLinkVarnelloLinkRequest::handlingPriorityForURLStr(url) == VQDExternalLinkRequest::DoesNotHandle)
            return false;
        // An own link the ad may not open is still the application's: it is dropped, not browsed.
        if (!adMayOpenOwnLink(url)) {
            LoggingManager::userLog("Ad link not opened (not a content page): " + url);
            return true;
        }
        PeravoLinkOpener::open(url, [](const PeravoLinkOpener::Opened&) {});
        return true;
    };
    hooks.canOpenExternally = [](const std::string& url) { return platform::URLHandlers::canOpenURL(url); };
    hooks.openExternally = [](const std::string& url) { (void)platform::URLHandlers::openURL(url); };
    hooks.pushWebPage = [](const std::shared_ptr<platform::ViewController>&, const std::string& url) {
        // The in-application browser is the "browser" route's screen, when this build has one.
        if (VQDExternalLinkRoutes::route("browser")) {
            PeravoLinkOpener::open("varnello://open?page=browser&url=" + stringByURLEncoding(url),
                                   [](const PeravoLinkOpener::Opened&) {});
            return;
        }
        LoggingManager::userLog("Ad page not opened (no browser in this build): " + url);
    };
    VQLAdSource::setHooks(std::move(hooks));

    VQUAdHooks screens;
    screens.adsAreEnabledForZone = [](const std::string& zone) {
        return AdvertisementManager::sharedManager()->adsAreEnabledForZone(zone);
    };
    screens.makeAdSource = [] { return std::static_pointer_cast<VQUAdHost>(VQLAdSource::initWithOwningViewController({})); };
    screens.isPad = [] { return VQSession::sharedInstance()->vqController()->isPad(); };
    screens.willEnterForegroundNotification = kVQLApplicationWillEnterForegroundNotification;
    VQUAdHooks::install(std::move(screens));
}
