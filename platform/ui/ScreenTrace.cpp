/*
 * Holds one optional callback and passes screen events to it. Installing and telling share one
 * sequence checker, and while the callback is empty an event is dropped.
 */
#include "platform/ui/ScreenTrace.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SequenceChecker.h"

namespace platform {

namespace {

ScreenTrace::Observer& observer() {
    // Built on first use, so it does not depend on the order in which static objects are set up.
    static ScreenTrace::Observer shared;
    return shared;
}

SequenceChecker& mainSequence() {
    static SequenceChecker checker;
    return checker;
}

} // namespace

void ScreenTrace::setObserver(Observer newObserver) {
    mainSequence().checkCalledOnValidSequence();
    observer() = std::move(newObserver);
}

void ScreenTrace::screenShown(Way way, const ViewController& controller, const std::string& tab) {
    mainSequence().checkCalledOnValidSequence();
    if (observer()) observer()(way, controller, tab);
}

const char* ScreenTrace::name(Way way) {
    switch (way) {
    case Way::Pushed: return "pushed";
    case Way::Presented: return "presented";
    case Way::TabSelected: return "tab selected";
    case Way::Updated: return "updated";
    }
    return "shown";
}

} // namespace platform

namespace {
// Registered during static initialisation; a reset then puts back the empty observer.
[[maybe_unused]] const bool kScreenTraceResetRegistered =
    platform::ResetRegistry::add([] { platform::ScreenTrace::setObserver({}); });
} // namespace
