#pragma once

#include "VQQuillo/VQCVSMDeferredAction.h"

#include <atomic>
#include <functional>
#include <memory>

// A component's promise to speak shortly: while held, a finished search does not return to
// Ready. It expires by itself after a second; the first release (unlock or expiry) calls the
// released callback, a second does nothing.
class VQ_EXPORT VQCoreVoiceSearchPendingSpeechLock : public std::enable_shared_from_this<VQCoreVoiceSearchPendingSpeechLock> {
public:
    static constexpr double kExpirySeconds = 1.0;

    static std::shared_ptr<VQCoreVoiceSearchPendingSpeechLock> init(std::function<void()> released);

    void unlock();
    bool locked() const { return locked_.load(); }
    bool queryCancelled() const { return queryCancelled_.load(); }
    void setQueryCancelled(bool value) { queryCancelled_ = value; }

private:
    explicit VQCoreVoiceSearchPendingSpeechLock(std::function<void()> released) : released_(std::move(released)) {}

    std::atomic<bool> locked_{true};
    std::atomic<bool> queryCancelled_{false};
    std::function<void()> released_;
    std::shared_ptr<VQCVSMDeferredAction> deferredAction_;
};
