#pragma once

#include "Classes/net/PeravoGrabber.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Operation.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/foundation/Thread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// One grabber request as a queueable operation. The grabber runs on the one dedicated thread
// "VQDGrabberOperationThread"; the operation's fields are written there, once, before it
// finishes; the completion callback runs on the completion queue (the main queue when none),
// at most once, also when the operation is cancelled.
class VQDGrabberOperation : public platform::Operation, public PeravoGrabberDelegate {
public:
    static constexpr const char* kThreadName = "VQDGrabberOperationThread";
    static constexpr double kDefaultRetryInterval = 2147483647.0;

    VQDGrabberOperation() : VQDGrabberOperation(std::string()) {}
    explicit VQDGrabberOperation(std::string url);
    ~VQDGrabberOperation() override;

    static std::shared_ptr<VQDGrabberOperation> initWithURL(const std::string& url);
    static std::shared_ptr<VQDGrabberOperation> initWithURLPostBody(const std::string& url, platform::Data body,
                                                                    PeravoGrabber::Headers headers);
    static std::shared_ptr<VQDGrabberOperation> initWithURLPutBody(const std::string& url, platform::Data body,
                                                                   PeravoGrabber::Headers headers);
    static std::shared_ptr<VQDGrabberOperation> initWithURLRetryInterval(const std::string& url, double retryInterval,
                                                                         std::uint32_t maxRetries);

    void start() override;
    void cancel() override;
    bool isConcurrent() const override { return true; }
    bool isExecuting() const override { return isExecuting_; }
    bool isFinished() const override { return isFinished_; }
    bool isCancelled() const override { return isCanceled_; }

    void setCompletionBlock(std::function<void()> block) override;
    void setCompletionQueue(std::shared_ptr<platform::DispatchQueue> queue);

    // Valid once finished without being cancelled.
    const std::optional<platform::Data>& responseData() const { return responseData_; }
    unsigned long responseStatus() const { return responseStatus_; }
    const std::string& URLString() const { return URLString_; }
    const platform::Data& httpBody() const { return httpBody_; }
    void setHttpBody(platform::Data body) { httpBody_ = std::move(body); }
    const PeravoGrabber::Headers& headers() const { return headers_; }
    void setHeaders(PeravoGrabber::Headers headers) { headers_ = std::move(headers); }
    double retryInterval() const { return retryInterval_; }
    void setRetryInterval(double seconds) { retryInterval_ = seconds; }
    std::uint32_t maxRetries() const { return maxRetries_; }
    void setMaxRetries(std::uint32_t count) { maxRetries_ = count; }

    virtual bool operationFailed();
    // For subclasses: runs on the dedicated thread after the answer arrived, before finishing.
    virtual void processNetworkResponseData() {}

    void grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) override;

    static std::shared_ptr<platform::OperationQueue> operationQueue();
    static std::shared_ptr<platform::RunLoopThread> threadForGrabberOperations();

protected:
    // For subclasses that build their own POST.
    void setPostBody(platform::Data body, PeravoGrabber::Headers headers) {
        shouldPerformPOST_ = true;
        httpBody_ = std::move(body);
        headers_ = std::move(headers);
    }

    std::optional<platform::Data> responseData_;
    unsigned long responseStatus_ = 0;

private:
    void startGrabberOperation();
    void markFinished();
    std::shared_ptr<VQDGrabberOperation> self();

    std::shared_ptr<PeravoGrabber> theGrabber_; // on the dedicated thread only
    bool shouldPerformPOST_ = false;
    bool shouldPerformPUT_ = false;
    std::atomic<bool> isExecuting_{false};
    std::atomic<bool> isFinished_{false};
    std::atomic<bool> isCanceled_{false};
    // Whoever takes this first (the grabber's report or a cancel) writes the outcome and finishes.
    std::atomic<bool> outcomeTaken_{false};
    std::uint32_t maxRetries_ = 0;
    std::string URLString_;
    std::shared_ptr<platform::DispatchQueue> completionQueue_;
    platform::Data httpBody_;
    PeravoGrabber::Headers headers_;
    double retryInterval_ = kDefaultRetryInterval;
    std::recursive_mutex lock_;
    std::function<void()> internalCompletionBlock_;
};
