#pragma once

#include "platform/foundation/Error.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

class DispatchQueue;
class URLConnection;
class URLSession;

// One load of a session: made suspended, started by resume(). Its completion runs exactly once
// on the session's queue: with the body and response, with the load's error, or with the
// cancellation error (NSURLErrorDomain -999) after cancel().
class URLSessionDataTask : public std::enable_shared_from_this<URLSessionDataTask> {
public:
    using Completion = std::function<void(const std::optional<Data>& data, const std::optional<URLResponse>& response,
                                          const std::optional<Error>& error)>;

    void resume();
    // From any thread; a task that has ended already is left alone.
    void cancel();
    const URLRequest& originalRequest() const { return request_; }

    struct Token {};
    URLSessionDataTask(Token, URLRequest request, std::shared_ptr<DispatchQueue> queue, Completion completion);

private:
    // The first caller wins; later ones find the task ended.
    void finish(std::optional<Data> data, std::optional<URLResponse> response, std::optional<Error> error);

    URLRequest request_;
    std::shared_ptr<DispatchQueue> queue_;
    Completion completion_; // run once, on queue_
    std::atomic<bool> resumed_{false};
    std::atomic<bool> ended_{false};
    std::mutex mutex_;
    std::shared_ptr<URLConnection> connection_;
};

// Data tasks over the platform's URL loading. The shared session hands its completions to one
// serial queue of its own, away from the main thread.
class URLSession {
public:
    static std::shared_ptr<URLSession> sharedSession();
    explicit URLSession(std::shared_ptr<DispatchQueue> queue);

    std::shared_ptr<URLSessionDataTask> dataTaskWithRequest(URLRequest request, URLSessionDataTask::Completion completion);
    const std::shared_ptr<DispatchQueue>& delegateQueue() const { return queue_; }

private:
    std::shared_ptr<DispatchQueue> queue_;
};

} // namespace platform
