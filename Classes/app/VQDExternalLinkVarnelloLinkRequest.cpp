/*
 * Turns an application link into a route name and opens the screen installed under it. The name
 * comes from the link's parameters; doRequest tries a waiting route, then a plain route, then the
 * built-in home page, then the page map, and declines when none of them opens anything. A route
 * that answers false or none passes the link on to the next step. All but the waiting route finish
 * the request before doRequest returns.
 */
#include "Classes/app/VQDExternalLinkVarnelloLinkRequest.h"

#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/playerscreens/mini/VQDPlayerUI.h"
#include "Classes/ui/VQUNavigationTabBar.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/StringValues.h"

#include <array>

int VQDExternalLinkVarnelloLinkRequest::handlingPriorityForURLStrShouldHandleWebURLs(const std::string& urlStr,
                                                                                     bool shouldHandleWebURLs) {
    auto url = VQDExternalLinkURL::parse(urlStr);
    if (!url) return DoesNotHandle;
    static constexpr std::array<const char*, 4> schemes = {"peravo", "varnello", "varnello-free", "varnello-ultrion"};
    for (const char* scheme : schemes)
        if (url->scheme == scheme) return FirstChoice;
    // Maker web links under "/twitterapi" pass this test too, so the order in which the manager
    // asks the classes decides who gets them.
    return shouldHandleWebURLs && url->isWeb() && url->isMakerWebHost() ? FirstChoice : DoesNotHandle;
}

std::optional<std::string> VQDExternalLinkVarnelloLinkRequest::itemParameterForShortKey(const std::string& key) {
    if (key == "t") return "track_id";
    if (key == "ar") return "artist_id";
    if (key == "al") return "album_id";
    return std::nullopt;
}

std::string VQDExternalLinkVarnelloLinkRequest::routeName() const {
    if (!url()) return "";
    // The order is the precedence: an item id wins over "page", so "track_id=5&page=home" names
    // "track_page".
    for (const char* item : {"track", "artist", "album"})
        if (url()->parameter(std::string(item) + "_id")) return std::string(item) + "_page";
    if (auto permission = url()->parameter("permissionRequest")) return "permission_" + *permission;
    if (url()->parameter(kShowTutorialRoute)) return kShowTutorialRoute;
    if (auto page = url()->parameter("page")) return *page;
    // The web site's item links, and the map's markers of the user's own searches, name the item by
    // a short key.
    for (const char* key : {"t", "ar", "al"})
        if (url()->parameter(key)) {
            // The dereference relies on the loop's keys being the ones itemParameterForShortKey
            // knows; a key added here has to be added there.
            const std::string parameter = *itemParameterForShortKey(key);
            // For "ar" the parameter is "artist_id"; the part before the underscore is "artist",
            // which gives "artist_page".
            return parameter.substr(0, parameter.find('_')) + "_page";
        }
    return "";
}

std::string VQDExternalLinkVarnelloLinkRequest::pageQueryString() const {
    std::string query;
    if (!url()) return query;
    // The map is sorted by name, so parameters come out in that order and not the link's:
    // "page=x&b=2&a=1" gives "a=1&b=2".
    for (const auto& [name, value] : url()->query) {
        if (name == "page") continue;
        if (!query.empty()) query += '&';
        query += stringByURLEncoding(name) + "=" + stringByURLEncoding(value);
    }
    return query;
}

bool VQDExternalLinkVarnelloLinkRequest::asksForAutoplay() const {
    auto autoplay = url() ? url()->parameter("autoplay") : std::nullopt;
    return autoplay && platform::stringBoolValue(*autoplay);
}

void VQDExternalLinkVarnelloLinkRequest::doRequest() {
    // The floating player opens the full-screen player once the link's playback shows in it.
    if (auto full = url() ? url()->parameter("show_full_player") : std::nullopt)
        VQDPlayerUI::sharedInstance()->floatyPlayer()->setPlayerShouldGoFullScreen(platform::stringBoolValue(*full));
    // An empty name is looked up like any other and, with no route under it, ends at the home
    // page.
    const std::string name = routeName();
    if (auto waiting = VQDExternalLinkRoutes::waitingRoute(name)) {
        // The request lives until its screen finishes it.
        auto self = std::static_pointer_cast<VQDExternalLinkVarnelloLinkRequest>(shared_from_this());
        // On true the screen owns the ending, so nothing here may finish the request. On false the
        // link goes on to the plain route of the same name.
        if (waiting(*this, [self](std::string outcome) { self->finish(std::move(outcome)); })) return;
    }
    // Looked up before the built-in home page, so an installed "home" route takes its place; if it
    // answers none, the built-in page still opens.
    if (auto route = VQDExternalLinkRoutes::route(name))
        if (auto opened = route(*this)) return finish(*opened);
    // The home page is the root of the navigation: going home is a new search.
    if (name == "home_page" || name == "home" || name.empty()) {
        VQUNavigationTabBar::sharedInstance()->selectTabWithIdentifier(VQUTabIdentifier::home);
        VQSession::sharedInstance()->vqController()->doNewSearchAction();
        std::string opened = "opened the home page";
        // An absent "autolisten" compares unequal to "1", so it needs no test of its own.
        if (url() && url()->parameter("autolisten") == "1") {
            auto listen = VQDExternalLinkRoutes::route("autolisten");
            opened += listen && listen(*this) ? " and started listening" : "; listening cannot start in this build";
        }
        return finish(opened);
    }
    // The page map sees names without a route as well as those whose own route declined, and reads
    // the name from the request.
    if (auto pageMap = VQDExternalLinkRoutes::route(kPageMapRoute))
        if (auto opened = pageMap(*this)) return finish(*opened);
    // A route that is there but declined lacks what the link should carry ("query" of a typed query).
    if (VQDExternalLinkRoutes::route(name) || VQDExternalLinkRoutes::waitingRoute(name))
        return decline("\"" + name + "\" opens nothing with these parameters");
    // Reached when neither table has the name; the message above is for a name that is installed
    // but opened nothing.
    decline("no screen for \"" + name + "\" in this build");
}
