/*
 * Holds one process-wide set of shell callbacks: install replaces the whole set, and the static
 * helpers read it afresh on each call, so a later install takes effect at once. A callback left
 * empty counts as not installed and gives null or false.
 */
#include "Classes/cards/VQUCardPageHooks.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/ui/NavigationController.h"

namespace {

VQUCardPageHooks& installedHooks() {
    static VQUCardPageHooks* h = new VQUCardPageHooks;
    return *h;
}

// Registered during static initialization; the constant exists only for that side effect.
[[maybe_unused]] const bool kCardPageHooksReset = platform::ResetRegistry::add(&VQUCardPageHooks::resetForTesting);

} // namespace

const VQUCardPageHooks& VQUCardPageHooks::current() { return installedHooks(); }

void VQUCardPageHooks::install(VQUCardPageHooks h) { installedHooks() = std::move(h); }

void VQUCardPageHooks::resetForTesting() { installedHooks() = VQUCardPageHooks(); }

std::shared_ptr<platform::NavigationController> VQUCardPageHooks::navigationController() {
    return installedHooks().rootNavigationController ? installedHooks().rootNavigationController() : nullptr;
}

bool VQUCardPageHooks::pushViewControllerForPeravoItem(const std::shared_ptr<PeravoItem>& item) {
    if (!item || !installedHooks().viewControllerForPeravoItem) return false;
    auto page = installedHooks().viewControllerForPeravoItem(item);
    // The page is built before the navigation controller is checked, so the builder may have run
    // even when this returns false.
    auto navigation = navigationController();
    if (!page || !navigation) return false;
    navigation->pushViewController(page, true);
    return true;
}
