#include "tools/service/VarnelloService.h"

#include "tools/service/AccountHandler.h"
#include "tools/service/ItemHandler.h"
#include "tools/service/ListHandler.h"
#include "tools/service/MapHandler.h"
#include "tools/service/PageHandler.h"
#include "tools/service/PlaceSearchHandler.h"
#include "tools/service/PlayerMethodsHandler.h"
#include "tools/service/PreviewHandler.h"
#include "tools/service/ReverseGeocodeHandler.h"
#include "tools/service/ServiceError.h"
#include "tools/service/SessionDocumentHandler.h"
#include "tools/service/StationHandler.h"
#include "tools/service/StreamingLinkHandler.h"
#include "tools/service/TextSearchSuggestionsHandler.h"
#include "tools/service/WebTestPagesHandler.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace service {

namespace {
constexpr std::size_t kDrainLimit = 4 * 1024 * 1024;
constexpr auto kDrainTime = std::chrono::seconds(1);
// Out of descriptors or memory: waiting a moment beats retrying at full speed.
constexpr auto kAcceptBackOff = std::chrono::milliseconds(100);
constexpr std::size_t kAcceptsPerWake = 64;
constexpr auto kGentleCloseTime = std::chrono::seconds(1);
// Refused connections closed gently at once beyond the connection bound; past it they are
// closed outright, so a flood costs no more descriptors than this.
constexpr std::size_t kGentleRefusals = 512;

void setReceiveTimeout(int fd, int seconds) {
    timeval tv{seconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

void setBlocking(int fd, bool blocking) {
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
}

int millisecondsUntil(std::chrono::steady_clock::time_point when) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - std::chrono::steady_clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left + 1, 0, 1000));
}
} // namespace

VarnelloService::VarnelloService(ServiceConfig config)
    : config_(std::move(config)),
      recognition_(std::make_shared<RecognitionHandler>(ResultFixtures(config_.resources), config_.recognition)),
      logs_(std::make_shared<LogUploadHandler>(config_.logs)),
      clientStorage_(std::make_shared<ClientStorageHandler>(config_.clientStorage)),
      voice_(std::make_shared<QuilloVoiceHandler>(ResultFixtures(config_.resources), config_.voice)),
      accounts_(std::make_shared<AccountHandler>(ResultFixtures(config_.resources))) {
    router_.add(recognition_);
    router_.add(logs_);
    router_.add(clientStorage_);
    router_.add(std::make_shared<PageHandler>(
        ResultFixtures(config_.resources), [accounts = std::weak_ptr<AccountHandler>(accounts_)](const ServiceRequest& request) {
            auto handler = accounts.lock();
            auto user = handler ? handler->userForCookie(request.headers.get("Cookie")) : std::nullopt;
            return user && std::any_of(user->services.begin(), user->services.end(), [](const auto& service) {
                       auto name = service.find("name");
                       return name != service.end() && name->second == "spotify";
                   });
        }));
    router_.add(std::make_shared<ListHandler>(ResultFixtures(config_.resources)));
    router_.add(std::make_shared<ItemHandler>(ResultFixtures(config_.resources)));
    router_.add(std::make_shared<MapHandler>(ResultFixtures(config_.resources)));
    router_.add(std::make_shared<SessionDocumentHandler>(ResultFixtures(config_.resources), socialNetwork_));
    router_.add(std::make_shared<PlayerMethodsHandler>(ResultFixtures(config_.resources)));
    router_.add(std::make_shared<StationHandler>(ResultFixtures(config_.resources)));
    router_.add(voice_);
    router_.add(std::make_shared<TextSearchSuggestionsHandler>(ResultFixtures(config_.resources)));
    // Each signed-in user syncs a set of their own. A request without a session (no cookie, or
    // one the service no longer knows) is refused: a sync names no device, so one set of
    // signed-out records would be every such client's, and a home whose session was lost would
    // hand its account's records to all of them.
    sync_ = std::make_shared<SyncHandler>(
        config_.sync,
        [accounts = std::weak_ptr<AccountHandler>(accounts_)](const ServiceRequest& request) -> std::optional<std::string> {
            auto handler = accounts.lock();
            auto user = handler ? handler->userForCookie(request.headers.get("Cookie")) : std::nullopt;
            return user ? std::optional(user->id) : std::nullopt;
        });
    router_.add(sync_);
    // Before the streaming service, which takes every other "/v1/" path.
    // The contact form is signed as voice queries are: the voice platform's clients pass.
    auto feedback = config_.feedback;
    feedback.knownClientKey = [voice = std::weak_ptr<QuilloVoiceHandler>(voice_)](const std::string& id) {
        auto handler = voice.lock();
        return handler ? handler->keyFor(id) : std::nullopt;
    };
    feedback_ = std::make_shared<FeedbackHandler>(std::move(feedback));
    router_.add(feedback_);
    streaming_ = std::make_shared<StreamingLinkHandler>(
        [accounts = std::weak_ptr<AccountHandler>(accounts_)](const ServiceRequest& request) {
            auto handler = accounts.lock();
            auto user = handler ? handler->userForCookie(request.headers.get("Cookie")) : std::nullopt;
            return user ? user->id : std::string();
        },
        [accounts = std::weak_ptr<AccountHandler>(accounts_)](const ServiceRequest& request,
                                                              std::map<std::string, std::string> record) {
            if (auto handler = accounts.lock())
                (void)handler->setConnectedService(request.headers.get("Cookie"), std::move(record));
        });
    router_.add(streaming_);
    router_.add(socialNetwork_);
    // The accounts' stored links to the network are pairs it issued: it takes them, and answers
    // with the linked account's name.
    for (const auto& [token, secret] : accounts_->connectedPairs("twitter")) socialNetwork_->acceptAccessToken(token, secret);
    // The consent dialog is on the graph host, ahead of the graph's other paths.
    socialConsent_ = std::make_shared<SocialConsentHandler>(ResultFixtures(config_.resources));
    router_.add(socialConsent_);
    sharing_ = std::make_shared<ShareHandler>(ResultFixtures(config_.resources), accounts_);
    router_.add(sharing_);
    router_.add(accounts_);
    auto previews = std::make_shared<PreviewHandler>(ResultFixtures(config_.resources));
    streaming_->setAudioResponder([previews = std::weak_ptr<PreviewHandler>(previews)](ServiceExchange& exchange) {
        if (auto handler = previews.lock())
            handler->respondClip(exchange, false);
        else
            exchange.respond(404, "text/plain", asBytes("No sound\n"));
    });
    router_.add(previews);
    router_.add(std::make_shared<WebTestPagesHandler>(ResultFixtures(config_.resources)));
    router_.add(std::make_shared<ReverseGeocodeHandler>(ResultFixtures(config_.resources)));
    router_.add(std::make_shared<PlaceSearchHandler>(ResultFixtures(config_.resources)));
    ads_ = std::make_shared<AdsHandler>(ResultFixtures(config_.resources), config_.ads);
    router_.add(ads_);
}

VarnelloService::~VarnelloService() { stop(); }

platform::Result<std::uint16_t> VarnelloService::start(std::uint16_t port) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int one = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 512) != 0 || ::pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0) {
        const std::string why = std::strerror(errno);
        stop();
        return serviceError(ServiceErrorCode::ListenFailed, "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + why);
    }
    socklen_t len = sizeof addr;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    lines_[RecognitionLine].limits = config_.recognitionLine;
    lines_[UploadLine].limits = config_.uploadLine;
    lines_[PlainLine].limits = config_.plainLine;
    try {
        headThread_ = std::thread([this] { headLoop(); });
    } catch (const std::system_error& error) {
        stop();
        return serviceError(ServiceErrorCode::ListenFailed, std::string("cannot start the service's threads: ") + error.what());
    }
    return port_;
}

void VarnelloService::stop() {
    if (stopping_.exchange(true)) return;
    logs_->release();
    feedback_->release();
    if (wakeFds_[1] >= 0) {
        const char byte = 0;
        (void)!::write(wakeFds_[1], &byte, 1);
    }
    if (headThread_.joinable()) headThread_.join();
    {
        std::lock_guard lock(mutex_);
        for (int fd : serving_) ::shutdown(fd, SHUT_RDWR);
        for (auto& line : lines_) {
            for (auto& waiting : line.waiting) finish(waiting.fd);
            line.waiting.clear();
        }
    }
    for (auto& line : lines_) line.changed.notify_all();
    // The head thread, which starts workers, has ended: the list no longer changes.
    for (auto& worker : workers_) worker.join();
    workers_.clear();
    for (int* fd : {&listenFd_, &wakeFds_[0], &wakeFds_[1]}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

void VarnelloService::headLoop() {
    std::list<PendingHead> heads; // in order of arrival, so also of deadline (as closing_ is)
    Clock::time_point acceptPausedUntil{};
    std::vector<pollfd> polled;
    std::vector<std::list<PendingHead>::iterator> polledHeads;
    std::vector<std::list<Closing>::iterator> polledClosing;
    while (!stopping_.load()) {
        const auto now = Clock::now();
        while (!heads.empty() && heads.front().deadline <= now) {
            headTimeouts_.fetch_add(1);
            refuseGently(heads.front().fd, 408, "The request head took too long");
            heads.pop_front();
        }
        while (!closing_.empty() && closing_.front().deadline <= now) {
            finish(closing_.front().fd);
            closing_.pop_front();
        }
        const bool accepting = now >= acceptPausedUntil;
        polled.assign({pollfd{wakeFds_[0], POLLIN, 0}, pollfd{accepting ? listenFd_ : -1, POLLIN, 0}});
        polledHeads.clear();
        for (auto it = heads.begin(); it != heads.end(); ++it) {
            polled.push_back({it->fd, POLLIN, 0});
            polledHeads.push_back(it);
        }
        polledClosing.clear();
        for (auto it = closing_.begin(); it != closing_.end(); ++it) {
            polled.push_back({it->fd, POLLIN, 0});
            polledClosing.push_back(it);
        }
        int timeout = 1000;
        if (!heads.empty()) timeout = std::min(timeout, millisecondsUntil(heads.front().deadline));
        if (!closing_.empty()) timeout = std::min(timeout, millisecondsUntil(closing_.front().deadline));
        if (!accepting) timeout = std::min(timeout, millisecondsUntil(acceptPausedUntil));
        if (::poll(polled.data(), polled.size(), timeout) < 0 && errno != EINTR) break;
        for (std::size_t i = 0; i < polledHeads.size(); ++i) {
            if (polled[i + 2].revents == 0) continue;
            PendingHead& head = *polledHeads[i];
            if (!readHead(head)) continue;
            if (head.parser.state() == streamwire::HeadParser::State::Failed) {
                const auto& info = head.parser.error().userInfo;
                const auto detail = info.find("detail");
                const bool tooLong =
                    detail != info.end() && detail->second.stringValue() == std::optional<std::string>("head too long");
                refuseGently(head.fd, tooLong ? 431 : 400, tooLong ? "The request head is too large" : "Malformed request head");
            }
            heads.erase(polledHeads[i]);
        }
        const std::size_t closingFirst = 2 + polledHeads.size();
        for (std::size_t i = 0; i < polledClosing.size(); ++i)
            if (polled[closingFirst + i].revents != 0 && drain(*polledClosing[i])) closing_.erase(polledClosing[i]);
        if (polled[1].revents & POLLIN) acceptAll(heads, acceptPausedUntil);
    }
    for (auto& head : heads) finish(head.fd);
    for (auto& gone : closing_) finish(gone.fd);
    closing_.clear();
}

void VarnelloService::refuseGently(int fd, int status, const std::string& why) {
    setBlocking(fd, true);
    refuse(fd, status, why);
    setBlocking(fd, false);
    ::shutdown(fd, SHUT_WR);
    Closing& entry = closing_.emplace_back();
    entry.fd = fd;
    entry.deadline = Clock::now() + kGentleCloseTime;
    if (drain(entry)) closing_.pop_back();
}

bool VarnelloService::drain(Closing& closing) {
    std::uint8_t buffer[4096];
    while (closing.drained < kDrainLimit) {
        const ssize_t n = ::recv(closing.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
        if (n <= 0) break;
        closing.drained += static_cast<std::size_t>(n);
    }
    finish(closing.fd);
    return true;
}

void VarnelloService::acceptAll(std::list<PendingHead>& heads, Clock::time_point& acceptPausedUntil) {
    for (std::size_t n = 0; n < kAcceptsPerWake; ++n) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                acceptPausedUntil = Clock::now() + kAcceptBackOff;
            return;
        }
        const bool full = open_.load() >= config_.maxConnections;
        if (full && open_.load() >= config_.maxConnections + kGentleRefusals) {
            refusedBusy_.fetch_add(1);
            refuse(fd, 503, "The service is busy");
            ::close(fd);
            continue;
        }
        open_.fetch_add(1);
        if (full) {
            // Answered, then closed once the request is read: closed at once, a connection whose
            // request is unread gets a reset in place of the answer.
            refusedBusy_.fetch_add(1);
            refuseGently(fd, 503, "The service is busy");
            continue;
        }
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        PendingHead& head = heads.emplace_back();
        head.fd = fd;
        head.deadline = Clock::now() + std::chrono::seconds(config_.headTimeoutSeconds);
    }
}

bool VarnelloService::readHead(PendingHead& head) {
    std::uint8_t buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(head.fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
        if (n <= 0) {
            finish(head.fd); // gone before its head was whole
            return true;
        }
        const std::size_t used = head.parser.consume(std::span(buffer, static_cast<std::size_t>(n)));
        if (head.parser.state() == streamwire::HeadParser::State::Done) {
            hand({head.fd, head.parser.startLine(), head.parser.headers(), std::vector<std::uint8_t>(buffer + used, buffer + n)});
            return true;
        }
        if (head.parser.state() == streamwire::HeadParser::State::Failed) return true; // the loop refuses it
    }
}

VarnelloService::LineKind VarnelloService::kindOf(const Ready& ready) const {
    if (auto request = ServiceRequest::fromHead(ready.startLine, ready.headers)) {
        if (recognition_->handles(*request) || voice_->handles(*request)) return RecognitionLine;
    }
    const auto length = ready.headers.get("Content-Length");
    const bool body = ready.headers.contains("Transfer-Encoding") || (length && streamwire::trimmed(*length) != "0");
    return body ? UploadLine : PlainLine;
}

void VarnelloService::hand(Ready ready) {
    setBlocking(ready.fd, true);
    setReceiveTimeout(ready.fd, config_.idleTimeoutSeconds);
    Line& line = lines_[kindOf(ready)];
    const int fd = ready.fd;
    {
        std::lock_guard lock(mutex_);
        // Each worker takes one request at a time: the line holds one for each of its workers,
        // started or not, and its waiting room beyond.
        const std::size_t held = line.waiting.size() + line.serving;
        bool room = held < line.threads;
        if (!room && line.threads < std::max<std::size_t>(1, line.limits.workers)) {
            try {
                workers_.emplace_back([this, &line] { workerLoop(line); });
                ++line.threads;
                room = true;
            } catch (const std::system_error&) {
                // Out of threads: the request may still wait for one of the line's own.
            }
        }
        room = room || (line.threads > 0 && held < line.threads + line.limits.waiting);
        if (room) {
            line.waiting.push_back(std::move(ready));
            line.changed.notify_one();
            return;
        }
    }
    refusedBusy_.fetch_add(1);
    refuseGently(fd, 503, "The service is busy");
}

void VarnelloService::workerLoop(Line& line) {
    std::unique_lock lock(mutex_);
    for (;;) {
        line.changed.wait(lock, [&] { return stopping_.load() || !line.waiting.empty(); });
        if (stopping_.load()) return;
        Ready ready = std::move(line.waiting.front());
        line.waiting.pop_front();
        ++line.serving;
        serving_.insert(ready.fd);
        lock.unlock();
        serve(ready);
        lock.lock();
        serving_.erase(ready.fd);
        finish(ready.fd);
        --line.serving;
    }
}

void VarnelloService::serve(Ready& ready) {
    const int fd = ready.fd;
    if (auto request = ServiceRequest::fromHead(ready.startLine, std::move(ready.headers))) {
        const BodyLimits limits{config_.maxRequestBody, config_.bodyTimeoutSeconds, config_.bodyRateGraceSeconds,
                                config_.minBodyBytesPerSecond, config_.idleTimeoutSeconds};
        ServiceExchange exchange(fd, std::move(*request), std::move(ready.rest), limits);
        router_.route(exchange);
    } else {
        refuse(fd, 400, "Malformed request line");
    }

    // Close gently: a client still sending must not get a reset that eats the answer. The
    // draining is bounded in bytes and in time, so a trickling client cannot keep the thread.
    ::shutdown(fd, SHUT_WR);
    const auto until = Clock::now() + kDrainTime;
    std::uint8_t buffer[4096];
    std::size_t drained = 0;
    while (drained < kDrainLimit) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, millisecondsUntil(until)) <= 0) break;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n <= 0) break;
        drained += static_cast<std::size_t>(n);
        if (Clock::now() >= until) break;
    }
}

void VarnelloService::finish(int fd) {
    ::close(fd);
    open_.fetch_sub(1);
}

void VarnelloService::refuse(int fd, int status, const std::string& why) {
    ServiceExchange exchange(fd, ServiceRequest{}, {}, BodyLimits{0});
    const std::string body = errorDocument(why);
    exchange.respond(status, kXmlContentType, std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
}

} // namespace service
