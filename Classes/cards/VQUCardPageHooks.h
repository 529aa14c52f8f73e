#pragma once

#include "Classes/cards/VQFPageObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class PeravoExternalLink;
class PeravoItem;

namespace platform {
class NavigationController;
class ViewController;
} // namespace platform

// What pages and cards reach of the application shell above them; the launch installs it.
// Until then pages have no navigation controller and links and item pages open nothing.
struct VQUCardPageHooks {
    // The application's root navigation controller.
    std::function<std::shared_ptr<platform::NavigationController>()> rootNavigationController;
    // Opens the link as its handler does, handing the objects to the in-app page it opens;
    // false when no handler takes the link.
    std::function<bool(const std::shared_ptr<PeravoExternalLink>&, const std::map<std::string, VQFPageObject>& carried)>
        openExternalLink;
    // The page of a catalogue item; none for a kind without a page.
    std::function<std::shared_ptr<platform::ViewController>(const std::shared_ptr<PeravoItem>&)> viewControllerForPeravoItem;

    static const VQUCardPageHooks& current();
    static void install(VQUCardPageHooks hooks);
    static void resetForTesting();

    static std::shared_ptr<platform::NavigationController> navigationController();
    // Pushes the item's page, animated, on the root navigation controller; false when there is none.
    static bool pushViewControllerForPeravoItem(const std::shared_ptr<PeravoItem>& item);
};
