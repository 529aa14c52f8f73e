/*
 * Keeps two main-thread registries of callbacks for the window's back key: one keyed by presented
 * screen, one an ordered list of overlays. Presenters fill them through the two setters, and
 * screenDismissed and closeTopOverlay take an entry out before running it, so each registration
 * fires at most once. Screens are held weakly, so registering one does not keep it alive; expired
 * entries are swept when the next handler is set.
 */
#include "platform/ui/BackKeyDismissal.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <map>
#include <utility>
#include <vector>

namespace platform {

namespace {

using Handlers = std::map<std::weak_ptr<ViewController>, std::function<void()>, std::owner_less<>>;

// A function-local static is built on first use, so it is ready even for calls made during static
// initialisation.
Handlers& handlers() {
    static Handlers shared;
    return shared;
}

// Oldest first.
using Overlays = std::vector<std::pair<std::weak_ptr<ViewController>, std::function<void()>>>;

Overlays& overlays() {
    static Overlays shared;
    return shared;
}

SequenceChecker& mainSequence() {
    static SequenceChecker checker;
    return checker;
}

[[maybe_unused]] const bool registeredBackKeyDismissal = ResetRegistry::add(&BackKeyDismissal::resetForTesting);

} // namespace

void BackKeyDismissal::setHandler(const std::shared_ptr<ViewController>& screen, std::function<void()> handler) {
    mainSequence().checkCalledOnValidSequence();
    // Screens gone without the back key leave nothing behind.
    std::erase_if(handlers(), [](const auto& entry) { return entry.first.expired(); });
    // The map orders weak pointers by owner, so a key keeps its place even after its screen has
    // expired.
    handlers()[screen] = std::move(handler);
}

void BackKeyDismissal::screenDismissed(const std::shared_ptr<ViewController>& screen) {
    mainSequence().checkCalledOnValidSequence();
    auto found = handlers().find(screen);
    if (found == handlers().end()) return;
    // Moved out and erased first, so the handler may register again for the same screen without
    // its new entry being lost.
    auto handler = std::move(found->second);
    handlers().erase(found);
    if (handler) handler();
}

void BackKeyDismissal::setOverlayHandler(const std::shared_ptr<ViewController>& overlay, std::function<void()> handler) {
    mainSequence().checkCalledOnValidSequence();
    auto& all = overlays();
    // Dropping the overlay's old entry before appending makes a repeated call move it to the top;
    // an empty handler just removes it.
    std::erase_if(all, [&](const auto& entry) { return entry.first.expired() || entry.first.lock() == overlay; });
    if (handler) all.emplace_back(overlay, std::move(handler));
}

bool BackKeyDismissal::closeTopOverlay() {
    mainSequence().checkCalledOnValidSequence();
    auto& all = overlays();
    while (!all.empty()) {
        auto [weak, handler] = std::move(all.back());
        all.pop_back();
        // This strong reference keeps the overlay alive until its handler has returned.
        auto overlay = weak.lock();
        // An overlay taken off the screen without the back key is passed over.
        if (!overlay || !overlay->isViewLoaded() || !overlay->view()->window()) continue;
        handler();
        return true;
    }
    return false;
}

void BackKeyDismissal::resetForTesting() {
    handlers().clear();
    overlays().clear();
}

} // namespace platform
