// The SDK's HTTP query streamer on loopback, next to BM_RawLoopbackRoundTrip of the same run
// (goal: each under 5 ms): an encoded block handed to the streamer until the server has read
// it, and an answer piece written by the server until the delegate holds it.
#include "VQQuillo/VQHTTPSocketFileStreamer.h"
#include "platform/foundation/RunLoop.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace sdkhttpstreamerbench {

// Measures one direction of a streamed HTTP exchange at a time over a single loopback connection
// that lasts for the whole run. Loopback plays the server on blocking sockets, the streamer under
// test connects to it, and CountingDelegate adds up what comes back. streamerLatency does the
// handshake untimed, then times either an upload block or an answer chunk in each iteration. The
// server's blocking calls share the thread that pumps the main run loop, so main-loop work runs
// only where runPending is called.
class CountingDelegate : public VQFileStreamerDelegate {
public:
    void fileStreamerDidComplete(VQFileStreamer*) override { complete = true; }
    void fileStreamerDidReceiveData(VQFileStreamer*, const platform::Data& data, VQResponseDataFormat) override {
        received += data.size();
    }
    std::size_t received = 0;
    bool complete = false;
};

struct Loopback {
    int listener = -1;
    int peer = -1;
    std::uint16_t port = 0;

    // Port 0 lets the system pick a free port, which getsockname then reads back. Listening starts
    // here, so a client may connect before accept() is called.
    Loopback() {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener, 1);
        socklen_t len = sizeof addr;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    ~Loopback() {
        if (peer >= 0) ::close(peer);
        ::close(listener);
    }
    void accept() {
        // Blocks until a client connects, so the streamer must have been started first.
        peer = ::accept(listener, nullptr, nullptr);
        const int one = 1;
        ::setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    // Reads until the received bytes end with the marker.
    bool readUntil(const std::string& marker) {
        std::string got;
        char buffer[4096];
        // Only the end of what has arrived is compared. Bytes behind the marker would hide it and
        // keep the loop reading, so the caller must expect the sender to pause right after it.
        while (got.size() < marker.size() || got.compare(got.size() - marker.size(), marker.size(), marker) != 0) {
            const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }
    void write(const std::string& bytes) { ::send(peer, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
};

std::string chunk(const std::string& data) {
    char size[32];
    // The size line is in hex: the 24-byte answer piece used below goes out as "18", CRLF, the
    // piece, CRLF.
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return size + data + "\r\n";
}

void streamerLatency(benchmark::State& state, bool answer) {
    Loopback server;
    auto delegate = std::make_shared<CountingDelegate>();
    auto streamer = VQHTTPSocketFileStreamer::initWithURLStringAndExtraHeadersAndEndTags(
        "http://127.0.0.1:" + std::to_string(server.port) + "/q");
    streamer->setDelegate(delegate);
    streamer->start();
    server.accept();
    if (!server.readUntil("\r\n\r\n")) {
        state.SkipWithError("no request head");
        return;
    }
    // The response head goes out before the upload has ended, so both directions are open and no
    // iteration pays for it.
    server.write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
    const std::string block(70, 'b'); // about one encoded wideband frame
    const std::string piece = "{\"partial\":\"some words\"}";
    auto& main = platform::RunLoop::main();
    std::size_t expected = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (answer) {
            server.write(chunk(piece));
            // A running total, since the delegate's counter is never reset: after three pieces of
            // 24 bytes it must reach 72. The loop below polls without sleeping, so no timer delay
            // enters the result.
            expected += piece.size();
            while (delegate->received < expected) main.runPending();
        } else {
            streamer->appendBytes(reinterpret_cast<const std::uint8_t*>(block.data()), block.size());
            // The CRLF that closes the chunk is awaited too, so the next iteration starts with
            // nothing of this block left in the socket.
            if (!server.readUntil(block + "\r\n")) {
                state.SkipWithError("block not read");
                break;
            }
        }
        const auto end = std::chrono::steady_clock::now();
        // Both registrations use manual time, so this value is the one reported.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    // Cancel, release, then drain the main loop, so that work already queued there runs while the
    // delegate and the server still exist.
    streamer->cancel();
    streamer.reset();
    main.runPending();
}

void BM_SdkHTTPStreamerBlockToServer(benchmark::State& state) { streamerLatency(state, false); }
void BM_SdkHTTPStreamerAnswerToDelegate(benchmark::State& state) { streamerLatency(state, true); }
// Bounded iterations keep the stored upload and answer small.
BENCHMARK(BM_SdkHTTPStreamerBlockToServer)->UseManualTime()->Iterations(2000);
BENCHMARK(BM_SdkHTTPStreamerAnswerToDelegate)->UseManualTime()->Iterations(2000);

} // namespace sdkhttpstreamerbench
