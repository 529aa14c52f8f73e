#include "platform/net/private/NetworkThread.h"

#include "platform/foundation/Clock.h"
#include "platform/net/private/URLTransfer.h"

#include <curl/curl.h>
#include <pthread.h>

#include "platform/foundation/ResetRegistry.h"
#include <algorithm>
#include <cmath>
#include <future>

namespace platform {

NetworkThread& NetworkThread::shared() {
    // Never destroyed: transfers may still be running while the process exits.
    static NetworkThread* thread = new NetworkThread();
    return *thread;
}

NetworkThread::NetworkThread() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    std::promise<void> ready;
    auto future = ready.get_future();
    thread_ = std::thread([this, &ready] {
        pthread_setname_np(pthread_self(), "varnello.net");
        loop_ = RunLoop::currentLoop();
        ready.set_value();
        run();
    });
    future.wait();
    thread_.detach();
}

// The thread looks at its loop after every turn before it polls: work it gives itself needs
// no wake-up.
void NetworkThread::perform(std::function<void()> task) {
    loop_->perform(std::move(task));
    if (!isCurrent()) curl_multi_wakeup(multi_);
}

std::shared_ptr<Timer> NetworkThread::schedule(double delay, std::function<void()> task) {
    auto timer = loop_->schedule(delay, std::move(task));
    if (!isCurrent()) curl_multi_wakeup(multi_);
    return timer;
}

bool NetworkThread::isCurrent() const { return loop_->isCurrent(); }

void NetworkThread::add(const std::shared_ptr<URLTransfer>& transfer, CURL* easy) {
    transfers_[easy] = transfer;
    curl_multi_add_handle(multi_, easy);
}

void NetworkThread::remove(CURL* easy) {
    auto it = transfers_.find(easy);
    if (it == transfers_.end()) return;
    curl_multi_remove_handle(multi_, easy);
    auto keep = std::move(it->second); // the transfer may be freed once this returns
    transfers_.erase(it);
}

void NetworkThread::setConnectToForTesting(std::vector<std::string> entries) {
    std::lock_guard lock(mutex_);
    connectTo_ = std::move(entries);
}

std::vector<std::string> NetworkThread::connectTo() const {
    std::lock_guard lock(mutex_);
    return connectTo_;
}

void NetworkThread::resetForTesting() { shared().setConnectToForTesting({}); }

void NetworkThread::collectFinished() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = transfers_.find(msg->easy_handle);
        if (it == transfers_.end()) continue;
        auto transfer = it->second;
        transfer->complete(msg->data.result);
    }
}

int NetworkThread::pollTimeoutMilliseconds() {
    long curlWait = -1;
    curl_multi_timeout(multi_, &curlWait);
    double wait = curlWait < 0 ? 1.0 : curlWait / 1000.0;
    auto clock = Clock::current();
    if (auto deadline = loop_->nextDeadline()) {
        // A manual clock moves without telling anyone: look again soon.
        double untilDue = clock->isManual() ? 0.001 : *deadline - clock->uptime();
        wait = std::min(wait, std::max(0.0, untilDue));
    }
    return static_cast<int>(std::ceil(std::min(wait, 1.0) * 1000.0));
}

void NetworkThread::run() {
    while (true) {
        loop_->runPending();
        int running = 0;
        curl_multi_perform(multi_, &running);
        collectFinished();
        if (loop_->runPending() > 0) continue;
        curl_multi_poll(multi_, nullptr, 0, pollTimeoutMilliseconds(), nullptr);
    }
}

} // namespace platform

namespace {
[[maybe_unused]] const bool kResetRegistered = platform::ResetRegistry::add(&platform::NetworkThread::resetForTesting);
} // namespace
