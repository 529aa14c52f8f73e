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

    // An empty route removes the name.
    static void setRoute(const std::string& name, Route route);
    static Route route(const std::string& name);
    static void resetForTesting();

private:
    static std::mutex& mutex();
    static std::map<std::string, Route>& routes();
};
