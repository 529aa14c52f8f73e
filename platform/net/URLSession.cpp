/*
 * Wraps URLConnection in tasks that end once, whichever comes first, the load or a cancel.
 * resume() starts the connection and its completion calls finish(); cancel() calls finish() with
 * its own error. ended_ picks the winner, and finish() hands the result to the session's queue.
 * mutex_ guards connection_, which resume() and cancel() may reach from different threads.
 */
#include "platform/net/URLSession.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLError.h"

namespace platform {

URLSessionDataTask::URLSessionDataTask(Token, URLRequest request, std::shared_ptr<DispatchQueue> queue, Completion completion)
    : request_(std::move(request)), queue_(std::move(queue)), completion_(std::move(completion)) {}

void URLSessionDataTask::resume() {
    // A second resume(), or one after cancel(), starts nothing.
    if (resumed_.exchange(true) || ended_.load()) return;
    auto self = shared_from_this();
    auto connection = URLConnection::sendAsynchronousRequest(
        request_, queue_, [self](const URLResponse& response, const Data& data, const std::optional<Error>& error) {
            // An empty body or a response with status 0 stands for nothing received, and is passed
            // on as nullopt.
            if (error)
                self->finish(data.empty() ? std::nullopt : std::optional<Data>(data),
                             response.statusCode != 0 ? std::optional<URLResponse>(response) : std::nullopt, error);
            else
                self->finish(data, response, std::nullopt);
        });
    std::lock_guard lock(mutex_);
    connection_ = std::move(connection);
    // A cancel that came while the load was being made finds no connection: stop it here.
    if (ended_.load() && connection_) connection_->cancel();
}

void URLSessionDataTask::cancel() {
    if (ended_.load()) return;
    std::shared_ptr<URLConnection> connection;
    {
        std::lock_guard lock(mutex_);
        connection = connection_;
    }
    // Finishing before the connection is stopped makes the cancellation error the one reported. A
    // task cancelled before resume() has no connection but still gets its completion.
    finish(std::nullopt, std::nullopt, URLError::make(URLError::Cancelled, request_.url()));
    if (connection) connection->cancel();
}

void URLSessionDataTask::finish(std::optional<Data> data, std::optional<URLResponse> response, std::optional<Error> error) {
    // The exchange lets one caller through even when a load's end and a cancel() meet.
    if (ended_.exchange(true)) return;
    queue_->async([self = shared_from_this(), data = std::move(data), response = std::move(response), error = std::move(error)] {
        // Moved out of the task so that whatever the completion captured is released when this
        // block ends, even if the caller keeps the task.
        auto completion = std::move(self->completion_);
        self->completion_ = nullptr;
        {
            std::lock_guard lock(self->mutex_);
            self->connection_.reset(); // the connection's handlers hold the task: let both go
        }
        if (completion) completion(data, response, error);
    });
}

std::shared_ptr<URLSession> URLSession::sharedSession() {
    return SharedInstance<URLSession>::get(
        [] { return std::make_shared<URLSession>(DispatchQueue::create("platform.urlsession.shared")); });
}

URLSession::URLSession(std::shared_ptr<DispatchQueue> queue) : queue_(std::move(queue)) {}

std::shared_ptr<URLSessionDataTask> URLSession::dataTaskWithRequest(URLRequest request,
                                                                    URLSessionDataTask::Completion completion) {
    // The task gets the queue, not the session, so it can outlive the session that made it.
    return std::make_shared<URLSessionDataTask>(URLSessionDataTask::Token{}, std::move(request), queue_, std::move(completion));
}

} // namespace platform
