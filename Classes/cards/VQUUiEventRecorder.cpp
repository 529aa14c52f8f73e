/*
 * Passes each recorded event synchronously to one process-wide sink and drops it when none is set.
 */
#include "Classes/cards/VQUUiEventRecorder.h"

#include "platform/foundation/ResetRegistry.h"

namespace {

VQUUiEventRecorder::Sink& uiEventSink() {
    // Never deleted, so an event recorded during static destruction still finds it.
    static VQUUiEventRecorder::Sink* s = new VQUUiEventRecorder::Sink;
    return *s;
}

[[maybe_unused]] const bool kUiEventRecorderReset = platform::ResetRegistry::add(&VQUUiEventRecorder::resetForTesting);

} // namespace

void VQUUiEventRecorder::record(const VQUUiEvent& event) {
    if (uiEventSink()) uiEventSink()(event);
}

void VQUUiEventRecorder::setSink(Sink s) { uiEventSink() = std::move(s); }

void VQUUiEventRecorder::resetForTesting() { uiEventSink() = nullptr; }
