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

#include <array>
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

struct ServiceLine {
    std::size_t workers = 1;
    std::size_t waiting = 0;
};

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
    // Requests whose head has arrived are served in lines by kind: recognitions (the song search
    // and the assistant's voice queries), other requests with a body, requests without one. Each
    // line starts workers of its own as requests come, up to its bound, and keeps room for requests
    // waiting for one; past both a request gets a 503. Slow uploads of one kind never hold the
    // workers of another, and the recognition line holds as many uploads streamed as they are
    // recorded as the connections allow.
    ServiceLine recognitionLine{1024, 256};
    ServiceLine uploadLine{64, 128};
    ServiceLine plainLine{16, 64};
};

// The local stand-in of the maker's servers: listens on 127.0.0.1. One thread reads every
// connection's head (bounded in time and size) and hands the request to the line of its kind,
// whose threads serve it, one request per connection ("Connection: close"), routed to the
// handler of its method family. Its methods are called from one thread, the one that owns it.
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
    // A line of requests of one kind and the workers that serve it (guarded by mutex_).
    struct Line {
        ServiceLine limits;
        std::deque<Ready> waiting;
        std::size_t threads = 0; // workers started for this line
        std::size_t serving = 0; // of which serving a request
        std::condition_variable changed;
    };
    enum LineKind : std::size_t { RecognitionLine, UploadLine, PlainLine, LineCount };

    LineKind kindOf(const Ready& ready) const;
    void hand(Ready ready);
    void refuseGently(int fd, int status, const std::string& why);
    // True when the connection is closed.
    bool drain(Closing& closing);
    void workerLoop(Line& line);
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
    std::vector<std::thread> workers_; // started by the head thread, joined on stop

    std::list<Closing> closing_; // refused connections being closed gently (head thread only)

    std::mutex mutex_;
    std::array<Line, LineCount> lines_;
    std::set<int> serving_; // sockets in a worker's hands, shut down on stop
};

} // namespace service
