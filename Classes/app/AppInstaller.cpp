#include "Classes/app/AppInstaller.h"

#include "Classes/Model/VQDMapHooks.h"
#include "Classes/app/PRVLocationManager.h"
#include "Classes/app/PeravoAppDelegate.h"
#include "Classes/app/VQDPlayerCoordinatorHookup.h"
#include "Classes/app/VQDSyncAccountHookup.h"
#include "Classes/app/VQLAdHookup.h"
#include "Classes/app/VQScreenCatalogueHookup.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VQUCardPageHookup.h"
#include "Classes/app/VQUHistoryHookup.h"
#include "Classes/app/VQULegacyTextSearchHookup.h"
#include "Classes/app/VQUNavigationTabBarHookup.h"
#include "Classes/sync/VQDSearchHistorySyncRepresentative.h"
#include "Classes/ui/VQUNavigationTabBar.h"

void AppInstaller::install() {
    // First: anything that makes the sync centre (a store set down, the migration's pause) must
    // find its makers, or it runs for the default user whoever is signed in.
    VQDSyncAccountHookup::install();
    // Stored searches take the user's place from the location service and the geocoder.
    VQDSearchHistorySyncRepresentative::setLocationOfUserHook([](auto completion) {
        PRVLocationManager::sharedPRVLocationManager()->requestLocationWithCompletionHandler(std::move(completion));
    });
    VQUCardPageHookup::install();
    VQUNavigationTabBarHookup::install();
    VQULegacyTextSearchHookup::install();
    VQUHistoryHookup::install();
    VQLAdHookup::install();
    VQDMapHooks::install({[] { return VQSession::sharedInstance()->imageCache(); }});
    VQDPlayerCoordinatorHookup::install();
    // The shell's screens for `varnello screen`.
    VQScreenCatalogueHookup::install();
}

void AppInstaller::installLaunchListener() {
    // The same way into listening as a tap on the raised Home tab: the own "autolisten" link.
    PeravoAppDelegate::setLaunchListener([] {
        if (const auto& submit = VQUNavigationTabBar::hooks().submitAutolistenLink) submit();
    });
}
