#include "platform/ui/BackKeyDismissal.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SequenceChecker.h"

#include <map>
#include <utility>

namespace platform {

namespace {

using Handlers = std::map<std::weak_ptr<ViewController>, std::function<void()>, std::owner_less<>>;

Handlers& handlers() {
    static Handlers shared;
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
    handlers()[screen] = std::move(handler);
}

void BackKeyDismissal::screenDismissed(const std::shared_ptr<ViewController>& screen) {
    mainSequence().checkCalledOnValidSequence();
    auto found = handlers().find(screen);
    if (found == handlers().end()) return;
    auto handler = std::move(found->second);
    handlers().erase(found);
    if (handler) handler();
}

void BackKeyDismissal::resetForTesting() { handlers().clear(); }

} // namespace platform
