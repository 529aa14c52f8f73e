#pragma once

#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceHandler.h"

#include "platform/foundation/Result.h"

#include <map>
#include <mutex>
#include <string>

namespace streamwire {
class WebSocketServerSession;
}

namespace service {

struct VoiceOptions {
    // json, xml, error (a status error) or silent (no answer at all). With json, a WebSocket query
    // that carries the application's page context gets the JSON answer and then the XML one;
    // add-to-playlist answers it as json does, its page holding the command to add the song shown;
    // suggested-content, the command that shows the sheet of what to ask.
    std::string answer = "json";
    // Audio frames between two partial transcripts (0.3 s of 20 ms frames, one word of the transcription).
    std::uint64_t partialEveryPackets = 15;
    // The HTTP answer object gzipped, announced by "Quillo-Response-Content-Encoding".
    bool gzip = false;
};

// The voice platform: "/v1/audio" over a WebSocket or as a chunked POST, "/v1/text" over a
// WebSocket or as a signed POST (the query as the transcription), "/v1/musicsearch" as a signed
// chunked POST of Speex audio answered with one track. A WebSocket query speaks the version, nonce and signature handshake; only clients
// listed in quillo/clients.json pass. The request information must carry a "RequestID"; the
// Speex audio is decoded as it comes, with a partial transcript every half second of it, and
// the answer follows the end of the audio.
class QuilloVoiceHandler : public ServiceHandler {
public:
    // Request information is small; more is refused rather than inflated without end.
    static constexpr std::uint64_t kMaxRequestInfoBytes = 64 * 1024;

    explicit QuilloVoiceHandler(ResultFixtures fixtures = ResultFixtures(), VoiceOptions options = {});

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

    void setOptions(VoiceOptions options);
    VoiceOptions options() const;

    // The signature a client with this key gives for the nonce; an error for a key that is not
    // URL-safe Base64.
    static platform::Result<std::string> signatureFor(const std::string& key, const std::string& nonce);
    // The key of a client of quillo/clients.json; none for another. Any thread.
    std::optional<std::string> keyFor(const std::string& clientID) const;

private:
    void serveWebSocket(ServiceExchange& exchange, bool text);
    void serveHttpAudio(ServiceExchange& exchange);
    void serveHttpText(ServiceExchange& exchange);
    void serveMusic(ServiceExchange& exchange);
    // The answer body, gzipped when the options say so (with its announcing header).
    void respondAnswer(ServiceExchange& exchange, const VoiceOptions& options, std::string answer);
    // Version, nonce, signature; false (after telling the client) when any of it is wrong.
    bool handshake(streamwire::WebSocketServerSession& session);
    // The gzipped request information as JSON with a "RequestID"; none when it is not.
    std::optional<platform::Dictionary> requestInfo(const std::string& gzipped) const;
    // A bare name is one of "quillo/"; others are paths under the fixtures.
    std::string fixture(const std::string& name) const;
    std::string answerFor(const VoiceOptions& options, bool noFrames) const;
    // 403 with the text clients show.
    static void refuseClient(ServiceExchange& exchange);
    // The request is signed with the key of a listed client.
    bool signedByKnownClient(const ServiceRequest& request) const;

    ResultFixtures fixtures_;
    mutable std::mutex mutex_;
    VoiceOptions options_;
    std::map<std::string, std::string> clients_; // id -> key
};

} // namespace service
