#pragma once

#include "library/StreamWire/Exchange.h"

#include <functional>
#include <memory>
#include <thread>

namespace streamwire {

// One connection attempt of a streamed request on a thread of its own, whose loop is the
// exchange's poll loop. The byte and send handlers run on that thread and must not wait for
// the main thread; the end is handed to the main run loop, after every perform the byte
// handler posted before it. Releasing the attempt cancels it and joins its thread, which
// never waits for the main thread, so the main thread may release attempts freely.
class Attempt : public ExchangeObserver {
public:
    struct Handlers {
        std::function<void(Exchange&)> didReceiveBytes;  // attempt thread; the response is stable
        std::function<void(Exchange&)> didFinishSending; // attempt thread
        std::function<void(platform::Status)> didEnd;    // main run loop, once
    };

    Attempt(EndpointUrl url, std::string head, std::shared_ptr<BodySource> body, ExchangeOptions options, Handlers handlers);
    ~Attempt() override;
    Attempt(const Attempt&) = delete;
    Attempt& operator=(const Attempt&) = delete;

    void launch();
    void wake() { exchange_.wake(); }
    void cancel() { exchange_.cancel(); }
    void abort(platform::Error error) { exchange_.abort(std::move(error)); }

    // Read on the attempt's thread, or after its end was handed over.
    const Exchange& exchange() const { return exchange_; }

    void exchangeDidReceiveBytes(Exchange& exchange) override;
    void exchangeDidFinishSending(Exchange& exchange) override;

private:
    Exchange exchange_;
    Handlers handlers_;
    std::thread thread_;
};

} // namespace streamwire
