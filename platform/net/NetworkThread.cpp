#include "platform/net/private/NetworkThread.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/ThreadStorageRoot.h"
#include "platform/net/private/CurlLibrary.h"
#include "platform/net/private/URLTransfer.h"

#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <future>
#include <utility>

namespace platform {

namespace {

// Set while this thread holds the transfer lock: the tasks to run once it lets go.
thread_local std::vector<std::function<void()>>* tEndOfTurn = nullptr;

} // namespace

NetworkThread& NetworkThread::shared() {
    // Never destroyed: transfers may still be running while the process exits.
    static NetworkThread* thread = new NetworkThread();
    return *thread;
}

NetworkThread::NetworkThread() {
    multi_ = curl().multiInit();
    curl().multiSetopt(multi_, CURLMOPT_SOCKETFUNCTION, &NetworkThread::socketCallback);
    curl().multiSetopt(multi_, CURLMOPT_SOCKETDATA, this);
    epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event wakeEvent{};
    wakeEvent.events = EPOLLIN;
    wakeEvent.data.fd = wakeFd_;
    ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &wakeEvent);
    std::promise<void> ready;
    auto future = ready.get_future();
    thread_ = std::thread([this, &ready] {
        ThreadStorageRoot root;
        pthread_setname_np(pthread_self(), "varnello.net");
        loop_ = RunLoop::currentLoop();
        ready.set_value();
        run();
    });
    future.wait();
    thread_.detach();
}

void NetworkThread::wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
}

// The thread looks at its loop after every turn before it waits: work it gives itself needs no
// wake-up. A thread in a turn of its own wakes it once the lock is let go, and only for work due
// before that thread's wait ends. A manual clock's deadlines are looked at every millisecond
// anyway.
void NetworkThread::wakeFor(std::optional<double> delay) {
    if (isCurrent()) return;
    if (!tEndOfTurn) {
        wake();
        return;
    }
    // The transfer lock is held from here.
    if (!delay || (!Clock::current()->isManual() && endsBeforeWait(*delay))) wakeAfterTurn_ = true;
}

// With the transfer lock held.
bool NetworkThread::endsBeforeWait(double delay) const {
    return std::chrono::steady_clock::now() + std::chrono::duration<double>(delay) < waitEnds_;
}

void NetworkThread::perform(std::function<void()> task) {
    loop_->perform(std::move(task));
    wakeFor(std::nullopt);
}

void NetworkThread::atEndOfTurn(std::function<void()> task) {
    if (tEndOfTurn)
        tEndOfTurn->push_back(std::move(task));
    else
        task();
}

// Lets the lock go, then runs what the turn left for its end.
void NetworkThread::endTurn(std::unique_lock<std::mutex>& lock) {
    auto tasks = std::move(endOfTurn_);
    endOfTurn_.clear();
    tEndOfTurn = nullptr;
    lock.unlock();
    for (auto& task : tasks) task();
}

// A request started this way goes out without waiting for the network thread to be scheduled;
// that thread is only told to watch the new socket, while the server works on the answer.
void NetworkThread::performNowIfFree(std::function<void()> task) {
    if (isCurrent()) {
        perform(std::move(task));
        return;
    }
    std::unique_lock lock(transferMutex_, std::try_to_lock);
    if (!lock.owns_lock()) {
        perform(std::move(task));
        return;
    }
    tEndOfTurn = &endOfTurn_;
    {
        // Whatever the task holds (a transfer that ended at once) is let go under the lock.
        auto run = std::move(task);
        run();
    }
    act(CURL_SOCKET_TIMEOUT, 0);
    collectFinished();
    // The new sockets are in the epoll set already; the network thread is woken only if
    // libcurl now wants to act before that thread's wait ends.
    long due = -1;
    curl().multiTimeout(multi_, &due);
    const bool wakeNow = std::exchange(wakeAfterTurn_, false) || (due >= 0 && endsBeforeWait(due / 1000.0));
    endTurn(lock);
    if (wakeNow) wake();
}

std::shared_ptr<Timer> NetworkThread::schedule(double delay, std::function<void()> task) {
    auto timer = loop_->schedule(delay, std::move(task));
    wakeFor(delay);
    return timer;
}

bool NetworkThread::isCurrent() const { return loop_->isCurrent(); }

void NetworkThread::add(const std::shared_ptr<URLTransfer>& transfer, CURL* easy) {
    curl().easySetopt(easy, CURLOPT_OPENSOCKETFUNCTION, &NetworkThread::openSocket);
    curl().easySetopt(easy, CURLOPT_OPENSOCKETDATA, this);
    curl().easySetopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &NetworkThread::closeSocket);
    curl().easySetopt(easy, CURLOPT_CLOSESOCKETDATA, this);
    transfers_[easy] = transfer;
    curl().multiAddHandle(multi_, easy);
}

void NetworkThread::remove(CURL* easy) {
    auto it = transfers_.find(easy);
    if (it == transfers_.end()) return;
    curl().multiRemoveHandle(multi_, easy);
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

void NetworkThread::setLongestWaitForTesting(double seconds) { longestWait_ = seconds; }

void NetworkThread::resetForTesting() {
    shared().setConnectToForTesting({});
    shared().setLongestWaitForTesting(1.0);
}

// Called by libcurl, with the transfer lock held, whenever what it waits for on a socket changes.
int NetworkThread::socketCallback(CURL*, curl_socket_t socket, int what, void* self, void*) {
    static_cast<NetworkThread*>(self)->watch(socket, what);
    return 0;
}

// A connection's socket that libcurl no longer waits on stays in the set: it is mostly a
// kept-alive connection that the next request watches again. Should it stir while unwanted (its
// server closed it), it leaves the set then; closing it takes it out of the books. Any other
// socket (a resolver's) leaves the set at once and is always set anew: its closing is not seen
// here, so its entry may have outlived it.
void NetworkThread::watch(curl_socket_t socket, int what) {
    if (what == CURL_POLL_REMOVE) {
        auto it = watched_.find(socket);
        if (it == watched_.end()) return;
        if (connections_.count(socket)) {
            it->second.wanted = false;
        } else {
            unwatch(socket);
            watched_.erase(it);
        }
        return;
    }
    std::uint32_t events = 0;
    if (what & CURL_POLL_IN) events |= EPOLLIN;
    if (what & CURL_POLL_OUT) events |= EPOLLOUT;
    auto [it, added] = watched_.try_emplace(socket);
    it->second.wanted = true;
    if (!added && it->second.events == events && connections_.count(socket)) return;
    it->second.events = events;
    epoll_event event{};
    event.events = events;
    event.data.fd = socket;
    if (::epoll_ctl(epollFd_, added ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, socket, &event) == 0) return;
    if (!added && errno == ENOENT)
        ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, socket, &event);
    else if (added && errno == EEXIST)
        ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, socket, &event);
}

// With the transfer lock held: whether libcurl should hear of an event on the socket. A
// connection that libcurl gave up as it connected was closed without a word (see closeSocket),
// and the event may come from a wait that began before.
bool NetworkThread::takeEvent(curl_socket_t socket) {
    auto it = watched_.find(socket);
    if (it == watched_.end() || it->second.wanted) return true;
    if (!unwatch(socket)) connections_.erase(socket);
    watched_.erase(it);
    return false;
}

// With the transfer lock held: takes the socket out of the epoll set; false if the number no
// longer names a socket in it. The number may be one that libcurl closed behind our back and
// another thread's file has now: the kernel matches the file as well as the number, so the call
// then fails and changes nothing. It goes past ThreadSanitizer's wrapper, which would take that
// for a race on the number with the other thread.
bool NetworkThread::unwatch(curl_socket_t socket) {
    return ::syscall(SYS_epoll_ctl, epollFd_, EPOLL_CTL_DEL, socket, nullptr) == 0;
}

// Called by libcurl, with the transfer lock held, for each socket it connects with. An entry
// left under the new number belonged to a socket closed since, and gone from the set.
curl_socket_t NetworkThread::openSocket(void* self, curlsocktype, curl_sockaddr* address) {
    const curl_socket_t socket = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (socket == CURL_SOCKET_BAD) return socket;
    auto* thread = static_cast<NetworkThread*>(self);
    thread->watched_.erase(socket);
    thread->connections_.insert(socket);
    return socket;
}

// Called by libcurl, with the transfer lock held, to close a socket openSocket() gave it; the
// socket leaves the epoll set as it closes. libcurl 7.88 does not call it for a socket it gives
// up before it connects (a transfer cancelled then): it closes that one itself, and may say
// CURL_POLL_REMOVE after, so our books keep the number until it is used again.
int NetworkThread::closeSocket(void* self, curl_socket_t socket) {
    auto* thread = static_cast<NetworkThread*>(self);
    thread->connections_.erase(socket);
    thread->watched_.erase(socket);
    return ::close(socket);
}

void NetworkThread::act(curl_socket_t socket, int events) {
    int running = 0;
    curl().multiSocketAction(multi_, socket, events, &running);
}

void NetworkThread::collectFinished() {
    int left = 0;
    while (CURLMsg* msg = curl().multiInfoRead(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = transfers_.find(msg->easy_handle);
        if (it == transfers_.end()) continue;
        auto transfer = it->second;
        transfer->complete(msg->data.result);
    }
}

// With the transfer lock held; notes when the wait will end.
int NetworkThread::waitMilliseconds() {
    long curlWait = -1;
    curl().multiTimeout(multi_, &curlWait);
    const double longest = longestWait_.load();
    double wait = curlWait < 0 ? longest : curlWait / 1000.0;
    auto clock = Clock::current();
    if (auto deadline = loop_->nextDeadline()) {
        // A manual clock moves without telling anyone: look again soon.
        double untilDue = clock->isManual() ? 0.001 : *deadline - clock->uptime();
        wait = std::min(wait, std::max(0.0, untilDue));
    }
    const int milliseconds = static_cast<int>(std::ceil(std::min(wait, longest) * 1000.0));
    waitEnds_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    return milliseconds;
}

// What a task of the loop delivers (a time-out's failure, a transfer that could not start) is
// handed on inside the task, not at the end of the turn: the loop counts as busy only while a
// task runs, and whoever waits for it to go idle (a test moving its clock past a time-out)
// must then find the delivery already posted.
std::size_t NetworkThread::runLoopTasks() {
    tEndOfTurn = nullptr;
    const std::size_t ran = loop_->runPending();
    tEndOfTurn = &endOfTurn_;
    return ran;
}

void NetworkThread::run() {
    constexpr int kMaxEvents = 64; // more wait for the next turn
    epoll_event events[kMaxEvents];
    int ready = 0;
    std::unique_lock lock(transferMutex_);
    tEndOfTurn = &endOfTurn_;
    while (true) {
        runLoopTasks();
        // A socket closed since the wait is unknown to libcurl, and one opened again under the
        // same number only sees a spurious readiness.
        for (int i = 0; i < ready; ++i) {
            const int fd = events[i].data.fd;
            const std::uint32_t seen = events[i].events;
            if (fd == wakeFd_ || !takeEvent(fd)) continue;
            int what = 0;
            if (seen & (EPOLLIN | EPOLLHUP)) what |= CURL_CSELECT_IN;
            if (seen & EPOLLOUT) what |= CURL_CSELECT_OUT;
            if (seen & EPOLLERR) what |= CURL_CSELECT_ERR;
            act(fd, what);
        }
        ready = 0;
        long due = -1;
        curl().multiTimeout(multi_, &due);
        if (due == 0) act(CURL_SOCKET_TIMEOUT, 0);
        collectFinished();
        if (runLoopTasks() > 0) continue;

        const int timeout = waitMilliseconds();
        endTurn(lock);
        ready = std::max(0, ::epoll_wait(epollFd_, events, kMaxEvents, timeout));
        for (int i = 0; i < ready; ++i) {
            if (events[i].data.fd != wakeFd_) continue;
            std::uint64_t count = 0;
            [[maybe_unused]] auto read = ::read(wakeFd_, &count, sizeof count);
        }
        lock.lock();
        tEndOfTurn = &endOfTurn_;
    }
}

} // namespace platform

namespace {
[[maybe_unused]] const bool kNetworkThreadResetRegistered =
    platform::ResetRegistry::add(&platform::NetworkThread::resetForTesting);
} // namespace
