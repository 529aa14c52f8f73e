#include "Classes/cards/VQUUiEventRecorder.h"

#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "platform/foundation/ResetRegistry.h"

namespace {

template <typename T>
platform::Value valueOf(const std::optional<T>& value) {
    return value ? platform::Value(*value) : platform::Value();
}

VQUUiEventRecorder::Sink& uiEventSink() {
    static VQUUiEventRecorder::Sink* s = new VQUUiEventRecorder::Sink;
    return *s;
}

[[maybe_unused]] const bool kUiEventRecorderReset = platform::ResetRegistry::add(&VQUUiEventRecorder::resetForTesting);

} // namespace

void VQUUiEventRecorder::record(const VQUUiEvent& e) {
    if (uiEventSink()) uiEventSink()(e);
    LOG_GAEvent_UiEvent::logPageName(valueOf(e.pageName), valueOf(e.uiElement), valueOf(e.impression), valueOf(e.itemIDType),
                                     valueOf(e.itemID), valueOf(e.cardName), valueOf(e.campaignName), valueOf(e.campaignID),
                                     valueOf(e.useContext), valueOf(e.positionOnPage), valueOf(e.positionInCard),
                                     valueOf(e.destination), valueOf(e.adID), valueOf(e.adPosition), valueOf(e.layoutName),
                                     e.extraParams ? &*e.extraParams : nullptr);
}

void VQUUiEventRecorder::setSink(Sink s) { uiEventSink() = std::move(s); }

void VQUUiEventRecorder::resetForTesting() { uiEventSink() = nullptr; }
