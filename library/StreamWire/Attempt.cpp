/*
 * Runs an exchange on a thread of its own and relays its events to the handlers. launch() starts
 * the thread, run() calls back into this object from there, and its final status is posted to the
 * main run loop.
 */
#include "library/StreamWire/Attempt.h"

#include "platform/foundation/RunLoop.h"

namespace streamwire {

Attempt::Attempt(EndpointUrl url, std::string head, std::shared_ptr<BodySource> body, ExchangeOptions options, Handlers handlers)
    : exchange_(std::move(url), std::move(head), std::move(body), std::move(options), this), handlers_(std::move(handlers)) {}

Attempt::~Attempt() {
    exchange_.cancel();
    if (thread_.joinable()) {
        // A thread cannot join itself, so a release from one of its own handlers detaches instead.
        if (thread_.get_id() == std::this_thread::get_id())
            thread_.detach();
        else
            thread_.join();
    }
}

void Attempt::launch() {
    // Call once: assigning over a joinable std::thread terminates the program.
    thread_ = std::thread([this] {
        platform::Status status = exchange_.run();
        // The posted closure holds copies, so it does not need the attempt to be alive.
        if (handlers_.didEnd)
            platform::RunLoop::main().perform(
                [didEnd = handlers_.didEnd, status = std::move(status)]() mutable { didEnd(std::move(status)); });
    });
}

void Attempt::exchangeDidReceiveBytes(Exchange& exchange) {
    if (handlers_.didReceiveBytes) handlers_.didReceiveBytes(exchange);
}

void Attempt::exchangeDidFinishSending(Exchange& exchange) {
    if (handlers_.didFinishSending) handlers_.didFinishSending(exchange);
}

} // namespace streamwire
