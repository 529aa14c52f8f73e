#pragma once

#include "VQQuillo/VQAuthenticationManager.h"
#include "VQQuillo/VQGZipCompressor.h"
#include "library/StreamWire/LoopbackServer.h"
#include "library/StreamWire/WebSocketServerSession.h"

#include <functional>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace sdktest {

// A WebSocket server on 127.0.0.1 that runs a script against each connection and keeps what
// the client sent, as "text ..." or "binary ..." lines.
class ScriptedWebSocketPeer {
public:
    using Session = streamwire::WebSocketServerSession;
    using Script = std::function<void(ScriptedWebSocketPeer&, Session&)>;

    // With refuseWith set, every upgrade is answered with that HTTP status instead.
    explicit ScriptedWebSocketPeer(Script script, int refuseWith = 0)
        : script_(std::move(script)), refuseWith_(refuseWith), server_([this](streamwire::test::Peer& peer) { serve(peer); }) {}

    std::string url(const std::string& path = "/v1/audio") const {
        return "ws://127.0.0.1:" + std::to_string(server_.port()) + path;
    }

    // Reads one message and records it; false when the client closed or the read failed.
    bool read(Session& session) {
        auto message = session.read();
        if (!message || !*message) return false;
        std::lock_guard lock(mutex_);
        received_.push_back(std::string((*message)->binary ? "binary " : "text ") + (*message)->bytes);
        return true;
    }
    // Reads until the client's end of audio or close.
    void readToEnd(Session& session) {
        while (read(session))
            if (received().back() == "text {\"endOfAudio\":true}") return;
    }
    // Version, nonce, signature, acceptance.
    void handshake(Session& session, const std::string& nonce = "n0nce") {
        if (!read(session)) return;
        (void)session.sendText("{\"status\":\"ok\",\"nonce\":\"" + nonce + "\"}");
        if (!read(session)) return;
        (void)session.sendText("{\"status\":\"ok\"}");
    }
    std::vector<std::string> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    bool finished() const {
        std::lock_guard lock(mutex_);
        return finished_;
    }

    static std::string gzip(const std::string& text) {
        VQGZipCompressor compressor(true);
        std::string out;
        (void)compressor.compressData(platform::Data(text.begin(), text.end()),
                                      [&](const platform::Data& piece) { out.append(piece.begin(), piece.end()); });
        return out;
    }
    static std::string gunzip(const std::string& bytes) {
        VQGZipCompressor decompressor(false);
        std::string out;
        (void)decompressor.decompressData(platform::Data(bytes.begin(), bytes.end()),
                                          [&](const platform::Data& piece) { out.append(piece.begin(), piece.end()); });
        return out;
    }
    static std::string signature(const std::string& key, const std::string& nonce) {
        return *VQAuthenticationManager::instance()->encode(key, nonce);
    }

private:
    void serve(streamwire::test::Peer& peer) {
        auto head = peer.readUntil("\r\n\r\n");
        if (head && refuseWith_) {
            peer.write("HTTP/1.1 " + std::to_string(refuseWith_) + " Refused\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        } else if (head) {
            Session::Options options;
            options.timeout = 20;
            auto session = Session::accept(::dup(peer.fd()), *head, options);
            if (session) script_(*this, **session);
        }
        std::lock_guard lock(mutex_);
        finished_ = true;
    }

    Script script_;
    int refuseWith_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> received_;
    bool finished_ = false;
    streamwire::test::LoopbackServer server_;
};

} // namespace sdktest
