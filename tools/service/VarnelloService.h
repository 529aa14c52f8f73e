#pragma once

#include "tools/service/RecognitionHandler.h"
#include "tools/service/ServiceRouter.h"

#include "platform/foundation/Result.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace service {

struct ServiceConfig {
    std::filesystem::path resources = ResultFixtures::defaultDirectory();
    RecognitionOptions recognition;
    std::uint64_t maxRequestBody = 32 * 1024 * 1024;
    int idleTimeoutSeconds = 30; // a client silent this long loses its connection
};

// The local stand-in of the maker's servers: listens on 127.0.0.1, one thread per connection,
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

private:
    struct Worker {
        std::thread thread;
        int fd = -1;
        std::atomic<bool> done{false};
    };

    void acceptLoop();
    void serve(Worker& worker);
    void reapFinished();

    ServiceConfig config_;
    ServiceRouter router_;
    std::shared_ptr<RecognitionHandler> recognition_;
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    std::mutex workersMutex_;
    std::list<Worker> workers_;
};

} // namespace service
