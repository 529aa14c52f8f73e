#include "Classes/net/VQDGrabberOperation.h"

#include "platform/foundation/SharedInstance.h"

namespace {

// The queue the operations wait in and the thread their grabbers run on: made together on first
// use, for the rest of the process; the test environment drops them (the thread stops and joins).
struct GrabberOperationWorkers {
    std::shared_ptr<platform::OperationQueue> queue = platform::OperationQueue::create("varnello.varnello.grabberOperations");
    std::shared_ptr<platform::RunLoopThread> thread = std::make_shared<platform::RunLoopThread>(VQDGrabberOperation::kThreadName);

    // Callers keep an operation alive through its own completion until it is answered; one still
    // under way when the test environment drops the workers would keep itself for ever, so its
    // completion goes first, unrun.
    static void resetForTesting() {
        if (auto current = platform::SharedInstance<GrabberOperationWorkers>::current())
            for (auto& operation : current->queue->operations()) operation->setCompletionBlock(nullptr);
        platform::SharedInstance<GrabberOperationWorkers>::reset();
    }
};

std::shared_ptr<GrabberOperationWorkers> workers() { return platform::SharedInstance<GrabberOperationWorkers>::get(); }

} // namespace

VQDGrabberOperation::VQDGrabberOperation(std::string url) : URLString_(std::move(url)) {}

VQDGrabberOperation::~VQDGrabberOperation() {
    if (!theGrabber_) return;
    // Not current() once the workers were dropped: nothing runs the grabber then.
    if (auto current = platform::SharedInstance<GrabberOperationWorkers>::current())
        current->thread->runLoop().perform([grabber = theGrabber_] { grabber->cancel(); });
}

std::shared_ptr<VQDGrabberOperation> VQDGrabberOperation::initWithURL(const std::string& url) {
    return std::make_shared<VQDGrabberOperation>(url);
}

std::shared_ptr<VQDGrabberOperation> VQDGrabberOperation::initWithURLPostBody(const std::string& url, platform::Data body,
                                                                              PeravoGrabber::Headers headers) {
    auto op = initWithURL(url);
    op->shouldPerformPOST_ = true;
    op->httpBody_ = std::move(body);
    op->headers_ = std::move(headers);
    return op;
}

std::shared_ptr<VQDGrabberOperation> VQDGrabberOperation::initWithURLPutBody(const std::string& url, platform::Data body,
                                                                             PeravoGrabber::Headers headers) {
    auto op = initWithURLPostBody(url, std::move(body), std::move(headers));
    op->shouldPerformPOST_ = false;
    op->shouldPerformPUT_ = true;
    return op;
}

std::shared_ptr<VQDGrabberOperation> VQDGrabberOperation::initWithURLRetryInterval(const std::string& url, double retryInterval,
                                                                                   std::uint32_t maxRetries) {
    auto op = initWithURL(url);
    op->retryInterval_ = retryInterval;
    op->maxRetries_ = maxRetries;
    return op;
}

std::shared_ptr<VQDGrabberOperation> VQDGrabberOperation::self() {
    return std::static_pointer_cast<VQDGrabberOperation>(shared_from_this());
}

std::shared_ptr<platform::OperationQueue> VQDGrabberOperation::operationQueue() { return workers()->queue; }

std::shared_ptr<platform::RunLoopThread> VQDGrabberOperation::threadForGrabberOperations() { return workers()->thread; }

void VQDGrabberOperation::start() {
    std::lock_guard lock(lock_);
    threadForGrabberOperations()->runLoop().perform([op = self()] { op->startGrabberOperation(); });
}

void VQDGrabberOperation::startGrabberOperation() {
    if (isCanceled_) {
        markFinished();
        return;
    }
    willChangeValueForKey("isExecuting");
    isExecuting_ = true;
    didChangeValueForKey("isExecuting");

    auto caller = std::static_pointer_cast<PeravoGrabberDelegate>(self());
    if (shouldPerformPOST_)
        theGrabber_ = PeravoGrabber::initWithUrlPostBody(URLString_, caller, httpBody_, headers_);
    else if (shouldPerformPUT_)
        theGrabber_ = PeravoGrabber::initWithUrlPutBody(URLString_, caller, httpBody_, headers_);
    else if (maxRetries_ != 0)
        theGrabber_ = PeravoGrabber::initWithUrlRetryInterval(URLString_, caller, retryInterval_, maxRetries_);
    else
        theGrabber_ = PeravoGrabber::initWithUrl(URLString_, caller);

    if (!theGrabber_) {
        // No request could be made (the URL text is no URL): finish as failed rather than never.
        if (!outcomeTaken_.exchange(true)) markFinished();
        return;
    }
    theGrabber_->setReportLoop(threadForGrabberOperations()->sharedRunLoop());
}

void VQDGrabberOperation::grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) {
    theGrabber_.reset();
    if (outcomeTaken_.exchange(true)) return;
    responseData_ = grabber->result();
    responseStatus_ = grabber->resultStatus();
    processNetworkResponseData();
    markFinished();
}

void VQDGrabberOperation::markFinished() {
    if (isFinished_) return;
    willChangeValueForKey("isExecuting");
    willChangeValueForKey("isFinished");
    isExecuting_ = false;
    isFinished_ = true;
    didChangeValueForKey("isFinished");
    didChangeValueForKey("isExecuting");
}

void VQDGrabberOperation::cancel() {
    std::lock_guard lock(lock_);
    if (isCanceled_.exchange(true)) return;
    // The grabber lives on the dedicated thread; its late report finds the outcome taken.
    threadForGrabberOperations()->runLoop().perform([op = self()] {
        if (auto grabber = std::move(op->theGrabber_)) grabber->cancel();
    });
    if (!outcomeTaken_.exchange(true)) markFinished();
}

bool VQDGrabberOperation::operationFailed() { return isCanceled_ || responseStatus_ < 200 || responseStatus_ > 299; }

void VQDGrabberOperation::setCompletionBlock(std::function<void()> block) {
    std::lock_guard lock(lock_);
    internalCompletionBlock_ = std::move(block);
    std::weak_ptr<VQDGrabberOperation> weak = self();
    Operation::setCompletionBlock([weak] {
        auto op = weak.lock();
        if (!op) return;
        std::function<void()> callback;
        std::shared_ptr<platform::DispatchQueue> queue;
        {
            std::lock_guard lock(op->lock_);
            callback = op->internalCompletionBlock_;
            queue = op->completionQueue_ ? op->completionQueue_ : platform::DispatchQueue::main();
        }
        if (callback) queue->async(callback);
    });
}

void VQDGrabberOperation::setCompletionQueue(std::shared_ptr<platform::DispatchQueue> queue) {
    std::lock_guard lock(lock_);
    completionQueue_ = std::move(queue);
}
