#pragma once

#include <string>

// Connects the ad layer to the shell: the session's ad switches (the manager is made here,
// before the session document is asked for), the links ads open, and the banners of screens.
class VQLAdHookup {
public:
    static void install();
    // Whether an ad may open one of the application's own links: item pages, pages of the page
    // map and the browser only; permission, settings, listening and account links are not.
    static bool adMayOpenOwnLink(const std::string& url);
};
