#pragma once

#include "tools/service/AccountHandler.h"
#include "tools/service/AdsHandler.h"
#include "tools/service/ClientStorageHandler.h"
#include "tools/service/FeedbackHandler.h"
#include "tools/service/LogUploadHandler.h"
#include "tools/service/QuilloVoiceHandler.h"
#include "tools/service/RecognitionHandler.h"
#include "tools/service/ServiceRouter.h"
#include "tools/service/ShareHandler.h"
#include "tools/service/SocialConsentHandler.h"
#include "tools/service/SocialNetworkHandler.h"
#include "tools/service/StreamingLinkHandler.h"
#include "tools/service/SyncHandler.h"

#include "library/StreamWire/HeadParser.h"
#include "platform/foundation/Result.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace service {

struct ServiceConfig {
    std::filesystem::path resources = ResultFixtures::defaultDirectory();
    RecognitionOptions recognition;
    LogEndpointOptions logs;
    ClientStorageOptions clientStorage;
    VoiceOptions voice;
    SyncOptions sync;
    FeedbackOptions feedback;
    AdsOptions ads;
    std::uint64_t maxRequestBody = 32 * 1024 * 1024;
    int idleTimeoutSeconds = 30; // a client silent this long inside a body loses its connection
    // A body's time spent waiting for the client, in total, and the rate the client must keep
    // once it has had bodyRateGraceSeconds of that: a trickling client loses its connection
    // (an upload streamed as it is recorded sends some kilobytes a second).
    int bodyTimeoutSeconds = 60;
    int bodyRateGraceSeconds = 5;
    std::size_t minBodyBytesPerSecond = 256;
    // The whole head must arrive within this time, however the client paces its bytes.
    int headTimeoutSeconds = 10;
    // Connections open at once, waiting for their head or being served; past it new ones get a 503.
    // Heads wait on one thread, so this costs descriptors and a small buffer each, not threads.
    std::size_t maxConnections = 2048;
    // Threads that serve requests whose head has arrived, and the requests of each kind (with a
    // body, without) that may wait for one; past that a request gets a 503. Enough for the app's own uploads and retries at once.
    std::size_t workerThreads = 32;
    std::size_t maxWaitingRequests = 64;
    // Workers kept for requests without a body, so clients slow to send bodies never hold them all.
    std::size_t workersForBodilessRequests = 8;
};

// The local stand-in of the maker's servers: listens on 127.0.0.1. One thread reads every
// connection's head (bounded in time and size), a fixed pool of threads serves the requests,
// one request per connection ("Connection: close"), routed to the handler of its method family.
class VarnelloService {
public:
    explicit VarnelloService(ServiceConfig config = {});
    ~VarnelloService();
    VarnelloService(const VarnelloService&) = delete;
    VarnelloService& operator=(const VarnelloService&) = delete;

    // Port 0 picks a free one; answers the port listened on.
    platform::Result<std::uint16_t> start(std::uint16_t port);
    void stop();
    std::uint16_t port() const { return port_; }

    ServiceRouter& router() { return router_; }
    RecognitionHandler& recognition() { return *recognition_; }
    LogUploadHandler& logs() { return *logs_; }
    ClientStorageHandler& clientStorage() { return *clientStorage_; }
    QuilloVoiceHandler& voice() { return *voice_; }
    AccountHandler& accounts() { return *accounts_; }
    SyncHandler& sync() { return *sync_; }
    StreamingLinkHandler& streaming() { return *streaming_; }
    SocialNetworkHandler& socialNetwork() { return *socialNetwork_; }
    FeedbackHandler& feedback() { return *feedback_; }
    ShareHandler& sharing() { return *sharing_; }
    SocialConsentHandler& socialConsent() { return *socialConsent_; }
    AdsHandler& ads() { return *ads_; }

    // What the service holds now, for tests and the abuse check.
    std::size_t openConnections() const { return open_.load(); }
    std::uint64_t refusedBusy() const { return refusedBusy_.load(); }
    std::uint64_t headTimeouts() const { return headTimeouts_.load(); }

private:
    using Clock = std::chrono::steady_clock;
    struct PendingHead {
        int fd = -1;
        Clock::time_point deadline;
        streamwire::HeadParser parser;
        std::vector<std::uint8_t> rest; // body bytes that came with the head
    };
    struct Ready {
        int fd = -1;
        std::string startLine;
        streamwire::HeaderList headers;
        std::vector<std::uint8_t> rest;
        bool hasBody() const;
    };
    // A refused connection closed gently: its unread bytes are drained for a while first, so the
    // answer is not lost to a reset.
    struct Closing {
        int fd = -1;
        Clock::time_point deadline;
        std::size_t drained = 0;
    };

    void headLoop();
    void acceptAll(std::list<PendingHead>& heads, Clock::time_point& acceptPausedUntil);
    // True when the connection left the head loop (done, failed or gone).
    bool readHead(PendingHead& head);
    void hand(Ready ready);
    void refuseGently(int fd, int status, const std::string& why, std::list<Closing>& closing);
    // True when the connection is closed.
    bool drain(Closing& closing);
    bool canTakeWork() const;        // with mutex_ held
    std::size_t bodyWorkers() const; // workers that may serve a request with a body
    void workerLoop();
    void serve(Ready& ready);
    void finish(int fd);
    void refuse(int fd, int status, const std::string& why);

    ServiceConfig config_;
    ServiceRouter router_;
    std::shared_ptr<RecognitionHandler> recognition_;
    std::shared_ptr<LogUploadHandler> logs_;
    std::shared_ptr<ClientStorageHandler> clientStorage_;
    std::shared_ptr<QuilloVoiceHandler> voice_;
    std::shared_ptr<AccountHandler> accounts_;
    std::shared_ptr<SyncHandler> sync_;
    std::shared_ptr<StreamingLinkHandler> streaming_;
    std::shared_ptr<SocialNetworkHandler> socialNetwork_ = std::make_shared<SocialNetworkHandler>();
    std::shared_ptr<FeedbackHandler> feedback_;
    std::shared_ptr<ShareHandler> sharing_;
    std::shared_ptr<SocialConsentHandler> socialConsent_;
    std::shared_ptr<AdsHandler> ads_;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> open_{0};
    std::atomic<std::uint64_t> refusedBusy_{0};
    std::atomic<std::uint64_t> headTimeouts_{0};
    std::thread headThread_;
    std::vector<std::thread> workers_;

    std::mutex mutex_;
    std::condition_variable readyChanged_;
    std::deque<Ready> ready_;
    std::deque<Ready> readyWithBody_;
    std::size_t idleWorkers_ = 0;
    std::size_t servingBodies_ = 0; // workers on a request with a body
    std::set<int> serving_;         // sockets in a worker's hands, shut down on stop
};

} // namespace service
