#pragma once

// Connects the bottom tab bar to the shell at launch: the main navigation controller, the page
// manager's landing pages, the own-app links that select its tabs and the autolisten link it
// submits. Until the home page exists, the launch's first screen stands in for it and shows
// the bar.
class VQUNavigationTabBarHookup {
public:
    static void install();
    // The own link that starts listening on the home page.
    static const char* autolistenLink() { return "varnello://www.varnello.net/?page=home_page&autolisten=1"; }
};
