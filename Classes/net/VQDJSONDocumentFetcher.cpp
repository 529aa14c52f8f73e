/*
 * Turns one HTTP exchange into one parsed JSON answer by handing it from queue to queue. A body
 * object is serialized on the global queue, the transfer reports back through grabberFinished, the
 * reply is parsed on the shared parsing queue, and the result returns to the main queue for
 * finish. The steps queued after serializing and after the transfer check canceled_ first, so a
 * cancelled fetch goes no further. During the transfer retainLoop_ keeps the fetcher alive; around
 * it, the queued closures do so by capturing self.
 */
#include "Classes/net/VQDJSONDocumentFetcher.h"

#include "Classes/net/PeravoGrabber.h"
#include "Classes/net/VQDJSONSerialization.h"
#include "platform/net/URLError.h"

std::shared_ptr<VQDJSONDocumentFetcher> VQDJSONDocumentFetcher::fetcher() {
    parsingQueue(); // made when the first fetcher is
    return std::make_shared<VQDJSONDocumentFetcher>();
}

const std::shared_ptr<platform::DispatchQueue>& VQDJSONDocumentFetcher::parsingQueue() {
    // Never destroyed, so that a parse still queued at exit finds its queue.
    static const auto* queue = new std::shared_ptr<platform::DispatchQueue>(platform::DispatchQueue::create(ParsingQueueLabel));
    return *queue;
}

VQDJSONDocumentFetcher::~VQDJSONDocumentFetcher() {
    if (grabber_) grabber_->cancel();
}

void VQDJSONDocumentFetcher::fetchDocumentFromURLString(const std::string& url, CompletionHandler completion) {
    // shared_from_this() needs a fetcher already owned by a shared_ptr, as fetcher() returns; on
    // any other object it throws std::bad_weak_ptr.
    started(PeravoGrabber::initWithUrl(url, shared_from_this()), std::move(completion));
}

void VQDJSONDocumentFetcher::fetchDocumentFromURLString(const std::string& url, platform::Value bodyDocument,
                                                        CompletionHandler completion) {
    auto self = shared_from_this();
    // Serializing a large body here does not hold up the main thread. The captured self is needed
    // because retainLoop_ is not set until the transfer starts.
    platform::DispatchQueue::global()->async([self, url, bodyDocument = std::move(bodyDocument),
                                              completion = std::move(completion)]() mutable {
        auto body = VQDJSONSerialization::dataWithJSONObject(bodyDocument);
        platform::DispatchQueue::main()->async([self, url, body = std::move(body), completion = std::move(completion)]() mutable {
            // Checked before the transfer is made, so a cancel during serializing means no request
            // goes out.
            if (self->canceled_) return;
            if (!body.ok()) {
                completion(std::nullopt, body.error()); // nothing is sent
                return;
            }
            self->fetchDocumentFromURLStringWithJSONBody(url, std::move(*body), std::move(completion));
        });
    });
}

void VQDJSONDocumentFetcher::fetchDocumentFromURLStringWithJSONBody(const std::string& url, platform::Data body,
                                                                    CompletionHandler completion) {
    PeravoGrabber::Headers headers{{"Content-Type", "application/json"}};
    started(PeravoGrabber::initWithUrlPostBody(url, shared_from_this(), std::move(body), std::move(headers)),
            std::move(completion));
}

void VQDJSONDocumentFetcher::started(std::shared_ptr<PeravoGrabber> grabber, CompletionHandler completion) {
    if (!grabber) {
        // Not a URL: the handler still hears about it, once, on the main thread.
        auto self = shared_from_this();
        platform::DispatchQueue::main()->async([self, completion = std::move(completion)] {
            if (!self->canceled_) completion(std::nullopt, platform::URLError::make(platform::URLError::BadURL));
        });
        return;
    }
    completionHandler_ = std::move(completion);
    // grabberFinished accepts a report only from the grabber held here, so one arriving before
    // this assignment would be dropped.
    grabber_ = std::move(grabber);
    // A deliberate cycle: the fetcher owns itself until cancel() or grabberFinished() resets this,
    // so the caller need not keep a reference.
    retainLoop_ = shared_from_this();
}

void VQDJSONDocumentFetcher::cancel() {
    canceled_ = true;
    auto grabber = std::move(grabber_); // its report of the cancel is no longer ours
    if (grabber) grabber->cancel();
    finish(std::nullopt, std::nullopt);
    // Reset last, as this may release the final reference and destroy the fetcher.
    retainLoop_.reset();
}

void VQDJSONDocumentFetcher::grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) {
    if (!grabber || grabber != grabber_) return;
    // Resetting retainLoop_ below may drop the last other reference, and members are still used
    // after it.
    auto self = shared_from_this();
    grabber_.reset();
    retainLoop_.reset();
    if (canceled_ || grabber->error()) {
        // A failed transfer is reported as such, never as an empty answer.
        finish(std::nullopt, grabber->error());
        return;
    }
    std::optional<platform::Data> reply = grabber->result();
    parsingQueue()->async([self, reply = std::move(reply)] {
        if (self->canceled_) return;
        std::optional<platform::Value> response;
        std::optional<platform::Error> error;
        if (!reply || reply->empty()) {
            response = platform::Value(platform::Dictionary());
        } else if (auto read = VQDJSONSerialization::JSONObjectWithData(*reply); read.ok()) {
            response = std::move(*read);
        } else {
            error = read.error();
        }
        platform::DispatchQueue::main()->async([self, response = std::move(response), error = std::move(error)]() mutable {
            // A cancel may arrive while the reply is being parsed; cancel() has then already
            // called finish(), and this result is discarded.
            if (self->canceled_) return;
            self->finish(std::move(response), std::move(error));
        });
    });
}

void VQDJSONDocumentFetcher::finish(std::optional<platform::Value> object, std::optional<platform::Error> error) {
    // The handler is taken out before it is called, so a second finish() finds none, and a handler
    // that starts another fetch on this object does not have its new handler cleared afterwards.
    // The explicit null is needed because a moved-from std::function has an unspecified state.
    CompletionHandler handler = std::move(completionHandler_);
    completionHandler_ = nullptr;
    if (handler) handler(std::move(object), std::move(error));
}
