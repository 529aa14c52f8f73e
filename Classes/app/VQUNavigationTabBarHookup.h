#pragma once

// Connects the bottom tab bar to the shell: the main navigation controller, the page manager's
// landing pages, the own-app links that select its tabs and the autolisten link it submits. The
// launch shows the bar once the home page is built.
class VQUNavigationTabBarHookup {
public:
    static void install();
    // The own link that starts listening on the home page.
    static const char* autolistenLink() { return "varnello://www.varnello.net/?page=home_page&autolisten=1"; }
};
