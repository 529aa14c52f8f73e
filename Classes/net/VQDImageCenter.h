#pragma once

#include "Classes/net/VQDConnectionGroupCenter.h"
#include "Classes/net/VQDHTTPDefaultResiliencePolicy.h"

#include <memory>

// The process-wide image downloader: one resilient group with the default policy and a
// 10-second time-out. Main thread.
class VQDImageCenter : public VQDConnectionGroupCenter {
public:
    static constexpr double kTimeoutDuration = 10.0;

    static VQDImageCenter& sharedVQDImageCenter();
    static void resetForTesting(); // the next sharedVQDImageCenter() is made afresh

    // Made on first call with the size limit and retry budget set before it.
    const std::shared_ptr<VQDResilientHTTPConnectionGroup>& imageDownloader();

    unsigned imageRetries() const { return imageRetries_; }
    void setImageRetries(unsigned retries) { imageRetries_ = retries; }
    std::size_t imageSizeLimit() const { return imageSizeLimit_; }
    void setImageSizeLimit(std::size_t limit) { imageSizeLimit_ = limit; }
    const std::shared_ptr<VQDHTTPDefaultResiliencePolicy>& resiliencePolicy() const { return resiliencePolicy_; }
    void flushImageTransactions() { flush(); }

    struct Token {};
    explicit VQDImageCenter(Token);

private:
    std::size_t imageSizeLimit_ = 0;
    unsigned imageRetries_ = 0;
    std::shared_ptr<VQDHTTPDefaultResiliencePolicy> resiliencePolicy_;
};
