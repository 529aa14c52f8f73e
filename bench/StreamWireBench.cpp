// The wire core's own cost on the recognition path, next to a raw loopback round trip measured
// in the same run: the reader's work from the arrival of the closing root tag to completion,
// and the framing of one encoded block on its way to the socket.
#include "library/StreamWire/ChunkedUpload.h"
#include "library/StreamWire/ResponseReader.h"

#include "library/StreamWire/WireTestData.h" // from tests/

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace streamwirebench {

std::span<const std::uint8_t> bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string resultDocument() {
    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<corvane search_id=\"1\" content_type=\"omr\"><tracks>";
    for (int i = 0; i < 7; ++i)
        doc += "<track track_id=\"20000" + std::to_string(i) + "\" track_name=\"Track " + std::to_string(i) +
               "\" album_name=\"Album\" play_time=\"214\"><artist artist_id=\"4\" artist_name=\"Artist\"/></track>";
    return doc + "</tracks></corvane>\n";
}

std::string chunk(const std::string& data) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return size + data + "\r\n";
}

// Everything before the closing tag, then the piece that carries it (server keeps the socket open).
void readerClosingTag(benchmark::State& state, bool compressed) {
    const std::string doc = resultDocument();
    std::string head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n";
    std::string body = compressed ? streamwire::test::compress(doc) : doc;
    if (compressed) head += "Content-Encoding: gzip\r\n";
    head += "\r\n";
    const std::size_t tail = compressed ? 24 : 12; // the last piece holds "</corvane>"
    const std::string before = head + chunk(body.substr(0, body.size() - tail));
    const std::string last = chunk(body.substr(body.size() - tail));
    for (auto _ : state) {
        streamwire::ResponseReader reader;
        reader.append(bytes(before));
        const auto start = std::chrono::steady_clock::now();
        reader.append(bytes(last));
        const auto end = std::chrono::steady_clock::now();
        if (!reader.isComplete()) state.SkipWithError("not complete at the closing tag");
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void BM_ReaderClosingTagToCompletion_Chunked(benchmark::State& state) { readerClosingTag(state, false); }
void BM_ReaderClosingTagToCompletion_ChunkedGzip(benchmark::State& state) { readerClosingTag(state, true); }
BENCHMARK(BM_ReaderClosingTagToCompletion_Chunked)->UseManualTime();
BENCHMARK(BM_ReaderClosingTagToCompletion_ChunkedGzip)->UseManualTime();

// One 20 ms wideband frame with its length prefix, framed and copied into a write buffer.
void BM_ChunkFramingPerBlock(benchmark::State& state) {
    const std::string block(44, 'x');
    std::uint8_t out[4096];
    auto upload = std::make_unique<streamwire::ChunkedUpload>();
    std::uint64_t offset = 0;
    int blocks = 0;
    for (auto _ : state) {
        upload->append(bytes(block));
        offset += upload->copyBody(offset, out, sizeof out);
        benchmark::DoNotOptimize(out);
        if (++blocks == 600) { // one 12-second upload, then a fresh one
            state.PauseTiming();
            upload = std::make_unique<streamwire::ChunkedUpload>();
            offset = 0;
            blocks = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ChunkFramingPerBlock);

// The baseline: 64 bytes to an echo server on loopback and back, on plain sockets.
void BM_RawLoopbackRoundTrip(benchmark::State& state) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener, 1);
    socklen_t len = sizeof addr;
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    std::thread echo([listener] {
        const int fd = ::accept(listener, nullptr, nullptr);
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        char buffer[64];
        ssize_t n;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) ::send(fd, buffer, static_cast<std::size_t>(n), 0);
        ::close(fd);
    });
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    const int one = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    char buffer[64] = {};
    for (auto _ : state) {
        ::send(client, buffer, sizeof buffer, 0);
        std::size_t got = 0;
        while (got < sizeof buffer) {
            const ssize_t n = ::recv(client, buffer + got, sizeof buffer - got, 0);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
    }
    ::close(client);
    echo.join();
    ::close(listener);
}
BENCHMARK(BM_RawLoopbackRoundTrip)->UseRealTime();

} // namespace streamwirebench
