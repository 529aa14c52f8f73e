/*
 * Keeps two tables of screen openers by route name: plain routes that answer at once, and waiting
 * routes that finish a request later through a callback. Screens install theirs with the setters,
 * and link requests look them up when they run. One mutex guards both tables, and the getters hand
 * out copies, so a route runs after the lock is released and may itself install or look up routes.
 */
#include "Classes/app/VQDExternalLinkRoutes.h"

#include "platform/foundation/ResetRegistry.h"

namespace {
[[maybe_unused]] const bool registered = platform::ResetRegistry::add(&VQDExternalLinkRoutes::resetForTesting);
} // namespace

std::mutex& VQDExternalLinkRoutes::mutex() {
    // Allocated on first use and never freed, so routes can be set from static initializers of
    // other units and read during exit.
    static auto* m = new std::mutex;
    return *m;
}

std::map<std::string, VQDExternalLinkRoutes::Route>& VQDExternalLinkRoutes::routes() {
    static auto* r = new std::map<std::string, Route>;
    return *r;
}

void VQDExternalLinkRoutes::setRoute(const std::string& name, Route route) {
    std::lock_guard lock(mutex());
    if (route)
        routes()[name] = std::move(route);
    else
        routes().erase(name);
}

VQDExternalLinkRoutes::Route VQDExternalLinkRoutes::route(const std::string& name) {
    std::lock_guard lock(mutex());
    auto it = routes().find(name);
    // An unknown name gives an empty function, which callers test before calling.
    return it == routes().end() ? Route() : it->second;
}

std::map<std::string, VQDExternalLinkRoutes::WaitingRoute>& VQDExternalLinkRoutes::waitingRoutes() {
    static auto* r = new std::map<std::string, WaitingRoute>;
    return *r;
}

void VQDExternalLinkRoutes::setWaitingRoute(const std::string& name, WaitingRoute route) {
    std::lock_guard lock(mutex());
    if (route)
        waitingRoutes()[name] = std::move(route);
    else
        waitingRoutes().erase(name);
}

VQDExternalLinkRoutes::WaitingRoute VQDExternalLinkRoutes::waitingRoute(const std::string& name) {
    std::lock_guard lock(mutex());
    auto it = waitingRoutes().find(name);
    return it == waitingRoutes().end() ? WaitingRoute() : it->second;
}

void VQDExternalLinkRoutes::resetForTesting() {
    std::lock_guard lock(mutex());
    routes().clear();
    waitingRoutes().clear();
}
