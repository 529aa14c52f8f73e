#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

class VQDExternalLinkRequest;

// The screens that links can open, by route name ("track_page", "map_page", "browser" ...).
// Each screen's subsystem installs its route; a link to a route nobody installed opens nothing.
// A route answers what it opened, or none when it could not.
class VQDExternalLinkRoutes {
public:
    using Route = std::function<std::optional<std::string>(VQDExternalLinkRequest& request)>;
    // A screen the link waits on (a chooser): answers whether it opened; the request finishes
    // when the screen calls `finish`.
    using WaitingRoute = std::function<bool(VQDExternalLinkRequest& request, std::function<void(std::string outcome)> finish)>;

    // An empty route removes the name.
    static void setRoute(const std::string& name, Route route);
    static Route route(const std::string& name);
    static void setWaitingRoute(const std::string& name, WaitingRoute route);
    static WaitingRoute waitingRoute(const std::string& name);
    static void resetForTesting();

private:
    static std::mutex& mutex();
    static std::map<std::string, Route>& routes();
    static std::map<std::string, WaitingRoute>& waitingRoutes();
};
