#pragma once

#include <memory>
#include <string>

class MiniBrowserController;

// Installs the "browser" route (web links no other screen takes open in the in-app browser) and
// the screens of the browser, the full-screen video and the landscape lyrics in the screen
// catalogue. Main thread.
class VQUItemPagesHookup {
public:
    static void install();
    // Pushes a browser for the address on the root navigation stack; null without one.
    static std::shared_ptr<MiniBrowserController> pushBrowser(const std::string& url, bool animated);
};
