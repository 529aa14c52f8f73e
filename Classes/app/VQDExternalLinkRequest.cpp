/*
 * Takes a link request through its single run: run tells the delegate and starts doRequest, and
 * finish, called directly or by decline, records the outcome and tells the delegate and the
 * submitter.
 */
#include "Classes/app/VQDExternalLinkRequest.h"

#include "Classes/ui/LoggingManager.h"

VQDExternalLinkRequest::VQDExternalLinkRequest(std::string urlStr)
    : urlStr_(std::move(urlStr)), url_(VQDExternalLinkURL::parse(urlStr_)) {}

void VQDExternalLinkRequest::run(std::function<void()> finished) {
    if (running_ || finished_) return;
    running_ = true;
    finishedHandler_ = std::move(finished);
    // Keeps the request alive should a callback drop the last other reference; it must therefore
    // be owned by a shared_ptr.
    auto keep = shared_from_this();
    if (auto d = delegate()) d->linkRequestWillBegin(*this);
    // Checked after the delegate was told, so a cancel made in linkRequestWillBegin still prevents
    // the work.
    if (cancelled_) {
        decline("cancelled");
        return;
    }
    doRequest();
}

void VQDExternalLinkRequest::decline(std::string why) {
    if (finished_) return;
    // Set before finish, whose callbacks may read opened().
    opened_ = false;
    finish(std::move(why));
}

void VQDExternalLinkRequest::finish(std::string outcome) {
    if (finished_) return;
    // Set before the callbacks, so a finish called from within one is ignored.
    finished_ = true;
    outcome_ = std::move(outcome);
    auto keep = shared_from_this();
    if (doLogging_) LoggingManager::userLog("Link " + urlStr_ + ": " + outcome_);
    if (auto d = delegate()) d->linkRequestDidFinish(*this);
    if (auto handler = std::move(finishedHandler_)) handler();
}
