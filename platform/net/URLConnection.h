#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"
#include "platform/net/URLTransferSink.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

class DispatchQueue;
class URLTransfer;

// An asynchronous load, told to its handlers on the run loop of the thread that started it.
// The transfer runs on the network thread; the connection keeps itself alive until it ends.
// After cancel() on its own thread no handler runs any more.
class URLConnection : public std::enable_shared_from_this<URLConnection>, public URLTransferSink {
public:
    struct Handlers {
        // Before a redirect is followed: answer the request to send (the proposed one, another,
        // or nullopt to take the redirect answer itself as the response). May call cancel().
        // Without it every redirect is followed.
        std::function<std::optional<URLRequest>(URLConnection&, const URLRequest& proposed, const URLResponse& redirect)>
            willSendRequest;
        std::function<void(URLConnection&, const URLResponse&)> didReceiveResponse;
        std::function<void(URLConnection&, const Data&)> didReceiveData;
        std::function<void(URLConnection&)> didFinishLoading;
        std::function<void(URLConnection&, const Error&)> didFailWithError;
    };
    using Completion = std::function<void(const URLResponse&, const Data&, const std::optional<Error>&)>;

    static constexpr int kMaximumRedirects = 16;
    // How long the connection's loop, once idle, waits awake for the answer after the request
    // goes out: a server nearby answers in tens of microseconds, sooner than a sleeping thread
    // is woken. A server farther away costs the loop at most this much processor time per
    // request before it sleeps.
    static constexpr double kAwakeForAnswer = 100e-6;

    // Null when the request has no URL that parses; an unsupported scheme fails asynchronously.
    static std::shared_ptr<URLConnection> start(URLRequest request, Handlers handlers, std::shared_ptr<RunLoop> loop = nullptr);
    // The whole answer at once, on the queue (the main queue when null).
    static std::shared_ptr<URLConnection> sendAsynchronousRequest(URLRequest request, std::shared_ptr<DispatchQueue> queue,
                                                                  Completion completion);
    // Starts opening the URL-loading library (libcurl, opened on first use) on another thread and
    // returns at once, so that the first request finds it open: a program about to fetch calls it
    // first, and its main thread loads the library beside its own work instead of before it.
    static void prepareInBackground();

    void cancel();
    bool isCancelled() const { return cancelled_.load(); }
    const URLRequest& originalRequest() const { return original_; }
    // The request in flight, after redirects (read on the connection's thread).
    const URLRequest& currentRequest() const { return current_; }

    struct Token {};
    URLConnection(Token, URLRequest request, Handlers handlers, std::shared_ptr<RunLoop> loop);

private:
    void launch();
    void deliver(std::function<void()> event, bool last = false);
    void deliverPending();
    void followRedirect(const URLResponse& response, Data body, const std::string& location);
    URLRequest proposedRedirect(const URLResponse& response, const std::string& location) const;

    void transferDidReceiveResponse(const URLResponse& response) override;
    void transferDidReceiveData(Data data) override;
    void transferDidRedirect(const URLResponse& response, Data body, const std::string& location) override;
    void transferDidFinish() override;
    void transferDidFail(const Error& error) override;

    std::shared_ptr<RunLoop> loop_;
    Handlers handlers_;
    URLRequest original_;
    URLRequest current_;
    int redirects_ = 0;
    std::atomic<bool> cancelled_{false};
    bool ended_ = false; // on the connection's thread
    std::mutex mutex_;
    std::weak_ptr<URLTransfer> transfer_;
    struct Event {
        std::function<void()> run;
        bool last = false;
    };
    std::mutex eventsMutex_;
    std::vector<Event> pending_; // told by the network, not yet run on the connection's loop
};

} // namespace platform
