/*
 * Answers voice, text and music queries in the formats of a voice platform, with prepared
 * documents from the fixtures instead of real recognition. handle() sends a WebSocket upgrade
 * through the handshake and then to the audio or text exchange, while a POST has to carry a valid
 * signature before its body is read. Uploaded audio runs through a SpeexUploadParser, and its
 * packet count and duration drive the partial transcripts and the choice between an answer and an
 * error. Each query works on one copy of the options, taken under the mutex, so setOptions() does
 * not change a query that already holds its copy. The client keys are filled in by the constructor
 * and only read afterwards, so looking them up takes no lock.
 */
#include "tools/service/QuilloVoiceHandler.h"

#include "tools/service/Gzip.h"
#include "tools/service/ServiceRouter.h"
#include "tools/service/SpeexUploadParser.h"

#include "library/StreamWire/ContentDecoder.h"
#include "library/StreamWire/HeaderList.h"
#include "library/StreamWire/WebSocketServerSession.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Hashing.h"
#include "platform/foundation/JSONSerialization.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace service {

namespace {

using streamwire::WebSocketServerSession;

constexpr const char* kAudioPath = "/v1/audio";
constexpr const char* kTextPath = "/v1/text";
// The application's typed queries go to its voice endpoint with "text" appended.
constexpr const char* kAudioTextPath = "/v1/audio/text";
constexpr const char* kMusicPath = "/v1/musicsearch";

std::string text(const platform::Data& data) { return std::string(data.begin(), data.end()); }
platform::Data bytes(const std::string& text) { return platform::Data(text.begin(), text.end()); }

// Falls back to an empty object when serialization fails, so callers have a JSON text to send in
// either case.
std::string json(const platform::Dictionary& object) {
    auto data = platform::JSONSerialization::dataWithJSONObject(platform::Value(object));
    return data ? text(*data) : "{}";
}

// An array, a bare string or a number is valid JSON but gives none here, because callers look up
// members by name straight away.
std::optional<platform::Dictionary> parseObject(const std::string& text) {
    auto value = platform::JSONSerialization::JSONObjectWithData(bytes(text));
    if (!value || !value->isDictionary()) return std::nullopt;
    return value->dictionary();
}

std::string replaced(std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

// What the local platform "hears": one more word of the transcription per 0.3 s of audio.
constexpr const char* kTranscription = "what is the weather in lisbon";
constexpr double kSecondsPerWord = 0.3;
// Quiet after speech from which the audio may stop.
constexpr double kSafeToStopSilence = 1.0;
// How long a query that hears no speech listens, as a platform waits for a user to begin.
constexpr double kNoSpeechSeconds = 5.0;

// Reveals whole words by the length of the audio, not by its content: 0.95 s / 0.3 gives 3 words,
// "what is the", and from 1.8 s on all six are there. The small addition keeps a quotient that
// rounds to just under a whole number from losing a word.
std::string heardSoFar(double seconds) {
    const auto words = static_cast<std::size_t>(seconds / kSecondsPerWord + 1e-9);
    const std::string all = kTranscription;
    std::string heard;
    std::size_t at = 0;
    for (std::size_t count = 0; count < words && at < all.size(); ++count) {
        // After the last word find() returns npos, which the minimum turns into the text's end;
        // the next start then lies past the end and stops the loop.
        const auto end = std::min(all.find(' ', at), all.size());
        heard += (heard.empty() ? "" : " ") + all.substr(at, end - at);
        at = end + 1;
    }
    return heard;
}

// The audio may stop once quiet follows the speech. A query that hears no speech at all (the
// user said nothing, or a file's question was over before the query began) is not left to listen
// for ever: it may stop once it has waited for speech long enough, and the question it makes out
// of the time heard is whole.
bool safeToStopAudio(const SpeexUploadParser& audio) {
    if (audio.speechHeard()) return audio.silenceAfterSpeechSeconds() >= kSafeToStopSilence;
    // Five spaces make six words, so the transcription needs 6 * 0.3 + 1.0 = 2.8 s. The 5 s wait
    // is longer and decides; a transcription of more than 13 words would take over.
    const auto words = static_cast<double>(std::count(kTranscription, kTranscription + std::strlen(kTranscription), ' ') + 1);
    return audio.seconds() >= std::max(kNoSpeechSeconds, words * kSecondsPerWord + kSafeToStopSilence);
}

// Both the transcript and DurationMS come from the seconds of audio parsed so far, not from
// elapsed time, so a fast upload gets the same partials as one sent in real time.
std::string partial(const SpeexUploadParser& audio, bool done) {
    return json({{"Format", platform::Value("QuilloVoiceQueryPartialTranscript")},
                 {"FormatVersion", platform::Value("1.0")},
                 {"PartialTranscript", platform::Value(heardSoFar(audio.seconds()))},
                 {"DurationMS", platform::Value(static_cast<long long>(audio.seconds() * 1000.0))},
                 {"Done", platform::Value(done)},
                 {"SafeToStopAudio", platform::Value(safeToStopAudio(audio))}});
}

// The request line and header fields again, as a WebSocket accept reads them.
std::string headText(const ServiceRequest& request) {
    // Built from the parsed request because the exchange has already consumed the head, while the
    // session's accept wants to read one itself. The blank line at the end separates it from any
    // frame bytes appended after it.
    std::string head = request.method + " " + request.target + " HTTP/1.1\r\n";
    for (const auto& [name, value] : request.headers.fields()) head += name + ": " + value + "\r\n";
    return head + "\r\n";
}

} // namespace

QuilloVoiceHandler::QuilloVoiceHandler(ResultFixtures fixtures, VoiceOptions options)
    : fixtures_(std::move(fixtures)), options_(std::move(options)) {
    // A missing or unparsable list leaves clients_ empty, and then no signature or handshake
    // passes.
    if (auto list = fixtures_.file("quillo/clients.json")) {
        if (auto parsed = parseObject(*list)) {
            const platform::Value root(std::move(*parsed));
            const auto& clients = root["clients"];
            if (clients.isArray())
                for (const auto& client : clients.array()) {
                    auto id = client["id"].stringValue();
                    auto key = client["key"].stringValue();
                    // An entry lacking a string id or key is skipped, and of two entries with the
                    // same id the later one wins.
                    if (id && key) clients_[*id] = *key;
                }
        }
    }
}

bool QuilloVoiceHandler::handles(const ServiceRequest& request) const {
    return request.path == kAudioPath || request.path == kTextPath || request.path == kAudioTextPath ||
           request.path == kMusicPath;
}

void QuilloVoiceHandler::setOptions(VoiceOptions options) {
    std::lock_guard lock(mutex_);
    options_ = std::move(options);
}

// Returns a copy, so the caller can go on using it after the lock is released.
VoiceOptions QuilloVoiceHandler::options() const {
    std::lock_guard lock(mutex_);
    return options_;
}

std::optional<std::string> QuilloVoiceHandler::keyFor(const std::string& clientID) const {
    const auto it = clients_.find(clientID);
    if (it == clients_.end()) return std::nullopt;
    return it->second;
}

// A fixture that cannot be read becomes an empty string, and the query is then answered with an
// empty document instead of failing.
std::string QuilloVoiceHandler::fixture(const std::string& name) const {
    auto content = fixtures_.file(name.find('/') == std::string::npos ? "quillo/" + name : name);
    return content ? *content : std::string();
}

// The key arrives in the URL-safe alphabet, so '-' and '_' are mapped to '+' and '/' before
// decoding, and the result is mapped back after encoding. The decoded bytes, not the key's text,
// are the HMAC key. The handshake passes its nonce as the message; signed POSTs pass a header
// value joined to a timestamp.
platform::Result<std::string> QuilloVoiceHandler::signatureFor(const std::string& key, const std::string& nonce) {
    auto keyBytes = platform::Base64::decodeStrict(replaced(replaced(key, '-', '+'), '_', '/'));
    if (!keyBytes) return keyBytes.error();
    const std::string signature = platform::Base64::encode(platform::Hashing::hmacSha256(*keyBytes, bytes(nonce)));
    return replaced(replaced(signature, '+', '-'), '/', '_');
}

void QuilloVoiceHandler::handle(ServiceExchange& exchange) {
    const auto& request = exchange.request();
    const bool upgrade = request.headers.hasToken("Upgrade", "websocket");
    // Tested before the method, since an upgrade request is a GET. An upgrade on the music path is
    // not a text query and so takes the audio exchange.
    if (upgrade) return serveWebSocket(exchange, request.path == kTextPath || request.path == kAudioTextPath);
    if (request.path == kAudioPath && request.method == "POST") return serveHttpAudio(exchange);
    if (request.path == kTextPath && request.method == "POST") return serveHttpText(exchange);
    if (request.path == kMusicPath && request.method == "POST") return serveMusic(exchange);
    // Reached by plain GETs and also by a POST to kAudioTextPath, which is served over a WebSocket
    // only.
    const std::string body = errorDocument("This method needs a WebSocket");
    exchange.respond(400, kXmlContentType, asBytes(body));
}

bool QuilloVoiceHandler::handshake(WebSocketServerSession& session) {
    // Tells the client the reason twice, in a JSON message and in the close frame (1008, policy
    // violation). The results are ignored because the connection is given up either way. It
    // returns false so that a check can refuse and leave in one statement.
    const auto refuse = [&](const char* why) {
        (void)session.sendText(json({{"status", platform::Value("error")}, {"message", platform::Value(why)}}));
        (void)session.close(1008, why);
        return false;
    };
    auto version = session.read();
    // A failed read or a connection that has ended leaves nobody to tell, so this returns without
    // a refusal.
    if (!version || !*version) return false;
    const auto hello = parseObject((*version)->bytes);
    if (!hello || platform::Value(*hello)["version"].stringValue() != "1.0-vq") return refuse("unsupported version");

    // Hashing the random bytes gives 40 hex characters, which fit in a JSON string as raw bytes
    // would not. The nonce is new for each connection, so a signature made for one does not match
    // another.
    const std::string nonce = platform::Hashing::sha1Hex(text(platform::Hashing::randomBytes(16)));
    if (!session.sendText(json({{"status", platform::Value("ok")}, {"nonce", platform::Value(nonce)}}))) return false;

    auto answer = session.read();
    if (!answer || !*answer) return false;
    const auto signed_ = parseObject((*answer)->bytes);
    if (!signed_) return refuse("malformed signature message");
    const platform::Value reply(*signed_);
    const auto id = reply["access_id"].stringValue();
    const auto signature = reply["signature"].stringValue();
    const auto key = id ? keyFor(*id) : std::nullopt;
    // A missing id, an unknown id and an undecodable key all end as an error result, so the client
    // gets the same message as for a wrong signature. The sizes are compared first because
    // CRYPTO_memcmp reads the same number of bytes from both sides.
    const auto expected =
        key ? signatureFor(*key, nonce) : platform::Result<std::string>(platform::Error("service", 1, "no key"));
    // Compared in constant time: the answer must not tell how much of a guess was right.
    const bool valid = signature && expected && signature->size() == expected->size() &&
                       CRYPTO_memcmp(signature->data(), expected->data(), expected->size()) == 0;
    if (!valid) return refuse("client verification failed");
    return static_cast<bool>(session.sendText(json({{"status", platform::Value("ok")}})));
}

std::optional<platform::Dictionary> QuilloVoiceHandler::requestInfo(const std::string& gzipped) const {
    streamwire::ContentDecoder decoder(streamwire::ContentDecoder::Coding::Gzip, kMaxRequestInfoBytes);
    platform::Data plain;
    const auto input = std::span(reinterpret_cast<const std::uint8_t*>(gzipped.data()), gzipped.size());
    // Decoding and finishing must both succeed, so a gzip stream that breaks off is refused even
    // if the part already unpacked would parse.
    if (!decoder.decode(input, plain) || !decoder.finish()) return std::nullopt;
    auto info = parseObject(text(plain));
    if (!info || !platform::Value(*info)["RequestID"].stringValue()) return std::nullopt;
    return info;
}

void QuilloVoiceHandler::serveWebSocket(ServiceExchange& exchange, bool textQuery) {
    const auto& bodyStart = exchange.bytesAfterHead();
    WebSocketServerSession::Options sessionOptions;
    sessionOptions.maxMessageBytes = 1024 * 1024;
    sessionOptions.timeout = 20;
    // The session gets a duplicate descriptor, so that closing one of the two does not invalidate
    // the other. Bytes that arrived together with the head are already off the socket; they are
    // appended here, or the client's first frames would be lost.
    auto accepted = WebSocketServerSession::accept(
        ::dup(exchange.socket()), headText(exchange.request()) + std::string(bodyStart.begin(), bodyStart.end()), sessionOptions);
    if (!accepted) return;
    auto& session = **accepted;
    if (!handshake(session)) return;

    auto first = session.read();
    if (!first || !*first) return;
    // The first message after the handshake must be binary; request information sent as text is
    // refused like an undecodable one.
    const auto info = (*first)->binary ? requestInfo((*first)->bytes) : std::nullopt;
    if (!info) {
        (void)session.sendText(
            json({{"status", platform::Value("error")}, {"message", platform::Value("bad request information")}}));
        (void)session.close(1008, "bad request information");
        return;
    }
    const auto options = this->options();

    if (textQuery) {
        // The application's context asks for its page documents; a bare query gets the plain answer.
        const bool page = info->contains("StoredGlobalPagesToMatch");
        const std::string xml = fixture(page ? "page-answer.xml" : "text-answer.xml");
        // Only the XML is gzipped, and it goes as a binary message after the plain JSON text. The
        // typed query itself is not looked at here.
        const auto packed = gzipCompress(asBytes(xml));
        if (session.sendText(fixture(page ? "page-answer.json" : "text-answer.json")) && session.sendBinary(text(packed)))
            (void)session.close(1000, "");
        return;
    }

    SpeexUploadParser audio;
    std::uint64_t partialsSent = 0;
    bool ended = false;
    while (!ended) {
        auto message = session.read();
        if (!message || !*message) return; // gone or silent too long
        if (!(*message)->binary) {
            const auto control = parseObject((*message)->bytes);
            // A text message that does not parse as an object is skipped and the audio goes on.
            ended = control && platform::Value(*control)["endOfAudio"].boolValue();
            continue;
        }
        const auto& frame = (*message)->bytes;
        if (!audio.push(std::span(reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size()))) {
            (void)session.close(1007, "undecodable audio");
            return;
        }
        // Sends at most one partial per message. If a single message brings 45 packets with
        // partialEveryPackets at 15, then 45 / 15 = 3 exceeds 0 and one partial goes out; the next
        // two messages each send another until the count has caught up. The option is a divisor
        // and must be at least 1.
        if (audio.packets() / options.partialEveryPackets > partialsSent) {
            ++partialsSent;
            if (!session.sendText(partial(audio, false))) return;
        }
    }
    // An upload without a single packet may fail to finish, and that is tolerated: it gets the
    // error answer below instead of a 1007 close, which is kept for audio that cannot be decoded.
    const bool noFrames = audio.packets() == 0;
    if (!audio.finish() && !noFrames) {
        (void)session.close(1007, "undecodable audio");
        return;
    }
    // Keeps reading and discarding so that the connection stays open without an answer until the
    // client leaves or a read fails. The final partial is held back as well.
    if (options.answer == "silent") {
        while (true) {
            auto message = session.read();
            if (!message || !*message) return;
        }
    }
    if (!session.sendText(partial(audio, true))) return;
    // The application asks through its facade, which takes the JSON answer and then the XML one;
    // its queries carry its page context and get a page document, whose commands show the answer.
    // add-to-playlist answers such a query with the command that adds the song on screen to the
    // playlist, suggested-content with the command that shows the sheet of what to ask.
    const bool addToPlaylist = options.answer == "add-to-playlist";
    const bool suggestedContent = options.answer == "suggested-content";
    // The page needs both the right option and the client's page context. "json" with the context
    // gets the JSON and then the page document, without it the JSON alone; "xml" gets the plain
    // XML document even with the context.
    const bool page =
        (options.answer == "json" || addToPlaylist || suggestedContent) && info->contains("StoredGlobalPagesToMatch");
    const bool xml = options.answer == "xml" || page;
    const std::string document = fixture(!page              ? "quillo/voice-answer.xml"
                                         : addToPlaylist    ? "quillo/add-to-playlist-answer.xml"
                                         : suggestedContent ? "quillo/suggested-content-answer.xml"
                                                            : "quillo/voice-page-answer.xml");
    // The JSON has to go first, and the document follows only if that send succeeded. Without
    // audio frames the XML branch is passed over, and answerFor() picks the error document
    // whatever the option.
    const bool sent = xml && !noFrames ? session.sendText(fixture("voice/answer.json")) && session.sendText(document)
                                       : static_cast<bool>(session.sendText(answerFor(options, noFrames)));
    if (sent) (void)session.close(1000, "");
}

// Options other than "error" share the one JSON answer; what sets them apart is decided by the
// callers.
std::string QuilloVoiceHandler::answerFor(const VoiceOptions& options, bool noFrames) const {
    return fixture(options.answer == "error" || noFrames ? "voice/error.json" : "voice/answer.json");
}

void QuilloVoiceHandler::serveHttpAudio(ServiceExchange& exchange) {
    const auto& request = exchange.request();
    const auto options = this->options();
    // Checked before the body is read, so an unknown client's audio is never decoded.
    if (!signedByKnownClient(request)) return refuseClient(exchange);
    // The request information leads the body by the announced length, or rides in a header.
    std::uint64_t infoLength = 0;
    std::string infoText;
    if (auto announced = request.headers.get("Quillo-Request-Info-Length")) {
        const auto length = streamwire::parseDecimal64(*announced);
        if (!length || *length > kMaxRequestInfoBytes) {
            const std::string body = errorDocument("bad request information length");
            return exchange.respond(400, kXmlContentType, asBytes(body));
        }
        // An announced length wins over the header form. With the header form infoLength stays 0,
        // so the whole body counts as audio.
        infoLength = *length;
    } else if (auto header = request.headers.get("Quillo-Request-Info")) {
        infoText = *header;
    }

    SpeexUploadParser audio;
    std::uint64_t partialsSent = 0;
    std::uint64_t audioBytes = 0;
    bool started = false;
    // Starts the response only when there is a first object to send. Until then a bad query can
    // still be answered with a 400. The gzip header is added here because headers cannot follow
    // the first chunk.
    const auto begin = [&] {
        if (started) return;
        started = true;
        streamwire::HeaderList extra;
        if (options.gzip) extra.add("Quillo-Response-Content-Encoding", "gzip");
        exchange.beginChunked(200, "application/json", extra);
    };
    // Frames an object as a newline, its size in bytes, a newline and the bytes, so "{}" goes out
    // as "\n2\n{}". Because the size comes first, a gzipped answer may contain newlines.
    const auto sendObject = [&](const std::string& object) {
        begin();
        exchange.writeChunk(asBytes("\n" + std::to_string(object.size()) + "\n" + object));
    };
    const auto status = exchange.readBody([&](std::span<const std::uint8_t> piece) -> platform::Status {
        // Pieces need not line up with the end of the request information. With an announced
        // length of 300, pieces of 200 and 200 bytes give 200 and then 100 to infoText, and the
        // last 100 go to the audio parser.
        while (!piece.empty() && infoText.size() < infoLength) {
            const auto take = std::min<std::size_t>(piece.size(), infoLength - infoText.size());
            infoText.append(reinterpret_cast<const char*>(piece.data()), take);
            piece = piece.subspan(take);
        }
        if (piece.empty()) return {};
        audioBytes += piece.size();
        if (auto pushed = audio.push(piece); !pushed) return pushed;
        // Runs while the body is still arriving, so partials reach the client during its upload,
        // at most one per piece.
        if (audio.packets() / options.partialEveryPackets > partialsSent) {
            ++partialsSent;
            sendObject(partial(audio, false));
        }
        return {};
    });
    const auto info = parseObject(infoText);
    const bool noFrames = audio.packets() == 0;
    // finish() stands first so that it runs even when there were no packets.
    const bool decoded = audio.finish() || noFrames;
    const bool valid = status && decoded && info && platform::Value(*info)["RequestID"].stringValue();
    // Said on the log: a query that carried no audio is answered with an error, and a test
    // that meets one should show what the upload held.
    if (noFrames)
        std::fprintf(stderr, "varnello-service: a voice query carried no audio (%llu bytes after its request information)\n",
                     static_cast<unsigned long long>(audioBytes));
    if (!valid) {
        // Once a partial has gone out the 200 status is sent and can no longer become a 400.
        if (started) return exchange.endChunked(); // the answer ends without its result
        const std::string body = errorDocument("bad voice query");
        return exchange.respond(400, kXmlContentType, asBytes(body));
    }
    if (options.answer == "silent") return; // the connection closes without an answer
    sendObject(partial(audio, true));
    // Page answers exist only on the WebSocket side; here "add-to-playlist" and
    // "suggested-content" get the plain JSON answer.
    std::string answer = options.answer == "xml" && !noFrames ? fixture("quillo/voice-answer.xml") : answerFor(options, noFrames);
    // Packed before it is framed, so the size sent ahead counts the gzipped bytes. The partials
    // stay plain even with gzip on.
    if (options.gzip) {
        const auto packed = gzipCompress(asBytes(answer));
        answer.assign(packed.begin(), packed.end());
    }
    sendObject(answer);
    exchange.endChunked();
}

void QuilloVoiceHandler::refuseClient(ServiceExchange& exchange) {
    const std::string body = "Client authentication failed";
    exchange.respond(403, "text/plain", asBytes(body));
}

void QuilloVoiceHandler::respondAnswer(ServiceExchange& exchange, const VoiceOptions& options, std::string answer) {
    streamwire::HeaderList extra;
    if (options.gzip) {
        const auto packed = gzipCompress(asBytes(answer));
        answer.assign(packed.begin(), packed.end());
        extra.add("Quillo-Response-Content-Encoding", "gzip");
    }
    exchange.respond(200, "application/json", asBytes(answer), extra);
}

// Unlike over the WebSocket, the request information is plain JSON making up the whole body, and
// the query is a request parameter. Of the answer options only "error" matters here, so "silent"
// and "xml" get the JSON answer too.
void QuilloVoiceHandler::serveHttpText(ServiceExchange& exchange) {
    const auto& request = exchange.request();
    const auto options = this->options();
    if (!signedByKnownClient(request)) return refuseClient(exchange);
    const auto info = readSmallBody(exchange, kMaxRequestInfoBytes, "request information");
    if (!info) return;
    const auto query = request.parameter("query");
    const auto parsed = parseObject(*info);
    if (!query || !parsed || !platform::Value(*parsed)["RequestID"].stringValue()) {
        const std::string body = errorDocument("bad text query");
        return exchange.respond(400, kXmlContentType, asBytes(body));
    }
    if (options.answer == "error") return respondAnswer(exchange, options, fixture("voice/error.json"));
    // What was typed is what the platform "heard".
    auto answer = parseObject(fixture("voice/answer.json")).value_or(platform::Dictionary());
    auto& choices = answer["Disambiguation"].mutableDictionary()["ChoiceData"].mutableArray();
    // Only the first choice takes the typed text; with an empty list the document goes out without
    // it.
    if (!choices.empty()) choices[0].mutableDictionary()["Transcription"] = *query;
    respondAnswer(exchange, options, json(answer));
}

// The whole body is audio, with no request information in front. The answer option is not
// consulted; only gzip has an effect.
void QuilloVoiceHandler::serveMusic(ServiceExchange& exchange) {
    const auto& request = exchange.request();
    const auto options = this->options();
    if (!signedByKnownClient(request)) return refuseClient(exchange);
    SpeexUploadParser audio;
    const auto status = exchange.readBody([&](std::span<const std::uint8_t> piece) { return audio.push(piece); });
    const bool noFrames = audio.packets() == 0;
    if (!status || !(audio.finish() || noFrames)) {
        const std::string body = errorDocument("bad music query");
        return exchange.respond(400, kXmlContentType, asBytes(body));
    }
    // No audio, no match: an answer without tracks.
    respondAnswer(exchange, options, noFrames ? fixture("voice/music-none.json") : fixture("voice/music.json"));
}

// The client header reads "id;timestamp;signature", split at its first two semicolons. For
// "abc;1700;SIG=" they stand at 3 and 8, which gives "abc", "1700" and "SIG=". The signed message
// is the other header's value followed directly by the timestamp, so "r1" makes "r11700".
bool QuilloVoiceHandler::signedByKnownClient(const ServiceRequest& request) const {
    const auto client = request.headers.get("Quillo-Client-Authentication");
    const auto requestAuthentication = request.headers.get("Quillo-Request-Authentication");
    if (!client || !requestAuthentication) return false;
    const std::string value = *client;
    const auto first = value.find(';');
    const auto second = first == std::string::npos ? std::string::npos : value.find(';', first + 1);
    if (second == std::string::npos) return false;
    const auto key = keyFor(value.substr(0, first));
    if (!key) return false;
    const std::string timestamp = value.substr(first + 1, second - first - 1);
    auto expected = signatureFor(*key, *requestAuthentication + timestamp);
    const std::string given = value.substr(second + 1);
    return expected && expected->size() == given.size() && CRYPTO_memcmp(expected->data(), given.data(), given.size()) == 0;
}

} // namespace service
