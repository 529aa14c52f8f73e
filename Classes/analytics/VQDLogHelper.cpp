#include "Classes/analytics/VQDLogHelper.h"

#include "Classes/net/VQDAPIErrorReporter.h"

#include "platform/net/URLError.h"

#include "platform/foundation/ResetRegistry.h"
#include <mutex>

namespace {
std::mutex gMutex;
VQDLogHelper::APIErrorSink& sink() {
    static VQDLogHelper::APIErrorSink installed;
    return installed;
}
} // namespace

void VQDLogHelper::logAPIError(const platform::Error& error, bool displayedToUser) {
    if (!displayedToUser && error.domain == platform::URLError::kDomain &&
        error.code == platform::URLError::NotConnectedToInternet)
        return;
    APIErrorSink target;
    {
        std::lock_guard lock(gMutex);
        target = sink();
    }
    if (!target) return;
    target(
        APIErrorEvent{"apiConnectionFail", displayedToUser ? "displayed" : "notDisplayed", error.localizedDescription(), error});
}

void VQDLogHelper::setAPIErrorSink(APIErrorSink newSink) {
    bool installing = static_cast<bool>(newSink);
    {
        std::lock_guard lock(gMutex);
        sink() = std::move(newSink);
    }
    // The server client below reports its failures through this helper from now on.
    if (installing)
        VQDAPIErrorReporter::setReporter(&VQDLogHelper::logAPIError);
    else
        VQDAPIErrorReporter::setReporter(nullptr);
}

void VQDLogHelper::resetForTesting() { setAPIErrorSink(nullptr); }

namespace {
[[maybe_unused]] const bool kVQDLogHelperResetRegistered = platform::ResetRegistry::add(&VQDLogHelper::resetForTesting);
} // namespace
