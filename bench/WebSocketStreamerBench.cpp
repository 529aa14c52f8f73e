// The SDK's WebSocket query streamer on loopback, next to a bare Beast client sending the same
// block to the same server in the same run (goal: within 2x): a 200-byte encoded block handed
// to the streamer until the server has read it.
#include "VQQuillo/VQWebSocketFileStreamer.h"
#include "library/StreamWire/WebSocketServerSession.h"

#include "LoopbackListener.h"

#include <benchmark/benchmark.h>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace websocketstreamerbench {

const std::string kBlock(200, 'q');
constexpr const char* kKey = "YmVuY2gta2V5LWZvci13ZWJzb2NrZXQ="; // URL-safe Base64

// Accepts one connection, answers the handshake when asked to, and counts every message after.
class CountingServer {
public:
    explicit CountingServer(bool handshake) {
        thread_ = std::thread([this, handshake] {
            const int fd = listener_.accept();
            std::string head;
            char c;
            while (head.find("\r\n\r\n") == std::string::npos && ::read(fd, &c, 1) == 1) head += c;
            auto session = streamwire::WebSocketServerSession::accept(fd, head);
            if (!session) return;
            auto& s = **session;
            if (handshake) {
                (void)s.read();
                (void)s.sendText("{\"status\":\"ok\",\"nonce\":\"n\"}");
                (void)s.read();
                (void)s.sendText("{\"status\":\"ok\"}");
            }
            while (true) {
                auto message = s.read();
                if (!message || !*message) return;
                std::lock_guard lock(mutex_);
                ++count_;
                changed_.notify_all();
            }
        });
    }
    ~CountingServer() { thread_.join(); }
    int port() const { return listener_.port(); }
    // Waits until the server has read more than `seen` messages; answers the new count.
    long waitBeyond(long seen) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return count_ > seen; });
        return count_;
    }

private:
    LoopbackListener listener_;
    std::mutex mutex_;
    std::condition_variable changed_;
    long count_ = 0;
    std::thread thread_;
};

void BM_WebSocketStreamerBlockToServer(benchmark::State& state) {
    CountingServer server(true);
    auto streamer =
        VQWebSocketFileStreamer::initWithURL("ws://127.0.0.1:" + std::to_string(server.port()) + "/v1/audio", "bench", kKey);
    streamer->start();
    const std::string leading = "{\"RequestID\":\"bench\"}";
    streamer->appendBytes(reinterpret_cast<const std::uint8_t*>(leading.data()), leading.size());
    long seen = server.waitBeyond(0);
    for (auto _ : state) {
        streamer->appendBytes(reinterpret_cast<const std::uint8_t*>(kBlock.data()), kBlock.size());
        seen = server.waitBeyond(seen);
    }
    streamer->cancel();
}
BENCHMARK(BM_WebSocketStreamerBlockToServer)->UseRealTime();

void BM_BareBeastBlockToServer(benchmark::State& state) {
    namespace net = boost::asio;
    namespace websocket = boost::beast::websocket;
    CountingServer server(false);
    net::io_context io;
    websocket::stream<net::ip::tcp::socket> ws(io);
    net::ip::tcp::resolver resolver(io);
    net::connect(ws.next_layer(), resolver.resolve("127.0.0.1", std::to_string(server.port())));
    ws.handshake("127.0.0.1", "/v1/audio");
    ws.binary(true);
    long seen = 0;
    for (auto _ : state) {
        ws.write(net::buffer(kBlock));
        seen = server.waitBeyond(seen);
    }
    boost::beast::error_code ignored;
    ws.close(websocket::close_code::normal, ignored);
}
BENCHMARK(BM_BareBeastBlockToServer)->UseRealTime();

} // namespace websocketstreamerbench
