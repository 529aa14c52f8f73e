// sdk-query: voice and text queries through the SDK's public classes, against any voice
// platform (the local service in the demo and tests). Each answer object goes to stdout on a
// line of its own; failures go to stderr with exit code 2.
#include "QuilloSDK/Quillo.h"
#include "VQLogSchema/VQLogger.h"
#include "VQQuillo/VQAudioManager.h"
#include "VQQuillo/VQAuthenticationManager.h"
#include "VQQuillo/VQChunkParser.h"
#include "VQQuillo/VQGZipCompressor.h"
#include "VQQuillo/VQStreamingAudioManager.h"
#include "VQQuillo/VQURLEncoder.h"
#include "VQQuillo/VQWebSocketTextSearch.h"
#include "VQQuillo/VQXMLResponseParser.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/RunLoop.h"
#include "tools/sdk-query/QuilloEventCalls.h"

#include <CLI/CLI.hpp>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

constexpr int kFailed = 2;
// Host audio goes in blocks of this many milliseconds, at the pace a microphone would give them.
constexpr int kBlockMilliseconds = 20;
// After the audio, the answer must be complete within this time, whatever the server keeps sending.
constexpr double kAnswerSeconds = 20;
// A gzipped answer object inflates to at most this much; a larger one is refused.
constexpr std::size_t kMaxInflatedObjectBytes = 4 * 1024 * 1024;

struct Credentials {
    std::string clientID;
    std::string clientKey;
};

void fail(const std::string& what, const platform::Error& error) {
    std::fprintf(stderr, "sdk-query: %s: %s %ld: %s\n", what.c_str(), error.domain.c_str(), error.code,
                 error.localizedDescription().c_str());
}

// One line per text: a line break inside an object would split it for the reader.
void printLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

// An XML answer as the element tree the SDK's XML parser builds, written as compact JSON.
std::string xmlTree(const std::string& xml) {
    struct Waiter : VQXMLResponseParserDelegate {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        void finish() {
            std::lock_guard lock(mutex);
            done = true;
            ended.notify_all();
        }
        void XMLResponseParserDidComplete(VQXMLResponseParser*) override { finish(); }
        void XMLResponseParserDidFailWithError(VQXMLResponseParser*, const platform::Error&) override { finish(); }
    };
    auto waiter = std::make_shared<Waiter>();
    auto parser = VQXMLResponseParser::init();
    parser->setDelegate(waiter);
    parser->write(xml);
    parser->complete();
    std::unique_lock lock(waiter->mutex);
    waiter->ended.wait(lock, [&] { return waiter->done; });
    if (parser->error()) return xml;
    auto json = platform::JSONSerialization::dataWithJSONObject(parser->root());
    return json ? std::string(json->begin(), json->end()) : xml;
}

// Runs the main loop until done is set; false when the time ran out first.
bool runUntil(const std::atomic<bool>& done, double seconds = 1e9) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done.load()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        platform::RunLoop::main().runFor(0.02);
    }
    return true;
}

bool gzipped(const std::string& bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F && static_cast<unsigned char>(bytes[1]) == 0x8B;
}

// A gzipped object inflated, within the cap; none when it is corrupt, cut short or too large.
std::optional<std::string> inflated(const std::string& bytes) {
    VQGZipCompressor inflater(false);
    std::string out;
    bool tooLarge = false;
    const auto status = inflater.decompressData(platform::Data(bytes.begin(), bytes.end()), [&](const platform::Data& piece) {
        if (out.size() + piece.size() > kMaxInflatedObjectBytes) tooLarge = true;
        if (!tooLarge) out.append(piece.begin(), piece.end());
    });
    if (!status || tooLarge || !inflater.outputComplete()) return std::nullopt;
    return out;
}

struct Wave {
    int sampleRate = 0;
    std::vector<std::int16_t> samples; // the first channel
};

std::optional<Wave> readWave(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return std::nullopt;
    std::vector<std::int16_t> frames(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_short(file, frames.data(), info.frames);
    sf_close(file);
    Wave wave;
    wave.sampleRate = info.samplerate;
    for (sf_count_t i = 0; i < read; ++i) wave.samples.push_back(frames[static_cast<std::size_t>(i * info.channels)]);
    return wave;
}

// Prints each answer object as the chunk parser completes it.
class AnswerPrinter : public VQStreamingAudioManagerDelegate, public VQChunkParserDelegate {
public:
    std::atomic<bool> done{false};
    std::optional<platform::Error> error;
    int objects = 0;

    void streamingAudioManagerDidBecomeReady(VQStreamingAudioManager*, VQResponseFormat format) override {
        parser_ = VQChunkParser::initWithResponseFormat(format);
        parser_->setDelegate(delegateSelf);
    }
    void streamingAudioManagerDidReceiveData(VQStreamingAudioManager*, const platform::Data& data, VQResponseDataFormat format,
                                             std::uint64_t statusCode, const std::optional<VQFileStreamer::Headers>&) override {
        if (statusCode == 200) {
            if (parser_) parser_->appendData(data, format);
        } else if (!error) {
            error =
                platform::Error("VQHTTPErrorDomain", static_cast<long>(statusCode), "The server answered with an error status");
        }
    }
    void streamingAudioManagerDidCompleteWithError(VQStreamingAudioManager*,
                                                   const std::optional<platform::Error>& failure) override {
        if (failure && !error) error = failure;
        if (!failure && parser_) parser_->finishData();
        done = true;
    }

    void chunkParserDidStartChunk(VQChunkParser*, VQResponseDataFormat) override { current_.clear(); }
    void chunkParserDidParseData(VQChunkParser*, const platform::Data& data, VQResponseDataFormat) override {
        current_.append(data.begin(), data.end());
    }
    void chunkParserDidEndChunk(VQChunkParser*, VQResponseDataFormat) override {
        if (gzipped(current_)) {
            auto plain = inflated(current_);
            if (!plain) {
                if (!error)
                    error = platform::Error("VQGZipCompressorErrorDomain", VQGZipCompressor::DecompressionFailed,
                                            "A gzipped answer object is corrupt or too large");
                return;
            }
            current_ = std::move(*plain);
        }
        ++objects;
        const bool xml =
            current_.find_first_not_of(" \t\r\n") != std::string::npos && current_[current_.find_first_not_of(" \t\r\n")] == '<';
        printLine(xml && xmlTreeWanted ? xmlTree(current_) : current_);
    }
    void chunkParserDidFail(VQChunkParser*) override {
        if (!error) error = platform::Error("VQChunkParserErrorDomain", 1, "The answer's framing is broken");
    }

    std::weak_ptr<VQChunkParserDelegate> delegateSelf;
    bool xmlTreeWanted = false;

private:
    std::shared_ptr<VQChunkParser> parser_;
    std::string current_;
};

int voice(const std::string& service, const std::string& file, bool http, bool xmlTreeWanted, const Credentials& credentials) {
    auto wave = readWave(file);
    if (!wave || wave->samples.empty()) {
        std::fprintf(stderr, "sdk-query: cannot read audio from %s\n", file.c_str());
        return kFailed;
    }
    auto audio = VQAudioManager::instance();
    audio->configureWithPreferredInputSampleRate(wave->sampleRate, 16000, false, true, true, true);
    std::atomic<bool> listening{false};
    std::optional<platform::Error> listenError;
    audio->startListeningWithCompletionHandler([&](std::optional<platform::Error> error) {
        listenError = std::move(error);
        listening = true;
    });
    runUntil(listening);
    if (listenError) {
        fail("listening failed", *listenError);
        return kFailed;
    }

    const auto prepared =
        QuilloCommon::prepareRequestInfo(platform::Dictionary{{"InputLanguageIETFTag", platform::Value("en-US")}}, true);
    VQFileStreamer::Headers headers = prepared.headers;
    std::optional<platform::Data> leading = prepared.JSONData;
    if (http) {
        auto signature = VQAuthenticationManager::instance()->authenticationHeadersForRequestID(
            platform::Value(prepared.requestInfo)["RequestID"].stringValue().value_or(""), prepared.userID, credentials.clientID,
            credentials.clientKey, prepared.timestamp);
        if (!signature) {
            fail("cannot sign the request", signature.error());
            return kFailed;
        }
        headers.insert(signature->begin(), signature->end());
        headers["Quillo-Request-Info-Length"] = std::to_string(prepared.JSONData.size());
    }

    auto printer = std::make_shared<AnswerPrinter>();
    printer->delegateSelf = printer;
    printer->xmlTreeWanted = xmlTreeWanted;
    auto manager = VQStreamingAudioManager::init();
    manager->setDelegate(printer);
    const std::string url = std::string(http ? "http" : "ws") + "://" + service + "/v1/audio";
    manager->startStreamingToURL(url, headers, credentials.clientID, credentials.clientKey, false, true, leading);

    // The host's audio in real time, from a thread of its own as a capture callback would.
    std::atomic<bool> fed{false};
    std::thread feeder([&] {
        const std::size_t block = static_cast<std::size_t>(wave->sampleRate) * kBlockMilliseconds / 1000;
        auto next = std::chrono::steady_clock::now();
        for (std::size_t at = 0; at < wave->samples.size() && !printer->done; at += block) {
            const auto count = std::min(block, wave->samples.size() - at);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(wave->samples.data() + at);
            audio->writeRawAudioData(std::make_shared<const platform::Data>(bytes, bytes + count * 2));
            next += std::chrono::milliseconds(kBlockMilliseconds);
            std::this_thread::sleep_until(next);
        }
        audio->writeRawAudioData(nullptr);
        fed = true;
    });
    runUntil(fed);
    feeder.join();
    std::atomic<bool> stopped{false};
    audio->stopListeningWithCompletionHandler([&](std::optional<platform::Error>) { stopped = true; });
    runUntil(stopped);
    manager->stopStreaming();
    if (!runUntil(printer->done, kAnswerSeconds)) {
        manager->cancelStreaming();
        std::fprintf(stderr, "sdk-query: the voice query failed: no complete answer within %.0f s of the end of the audio\n",
                     kAnswerSeconds);
        return kFailed;
    }
    if (printer->error) {
        fail("the voice query failed", *printer->error);
        return kFailed;
    }
    return printer->objects > 0 ? 0 : kFailed;
}

int text(const std::string& service, const std::string& words, const Credentials& credentials) {
    const auto prepared = QuilloCommon::prepareRequestInfo(platform::Dictionary{{"Query", platform::Value(words)}}, false);
    platform::URLRequest request("ws://" + service + "/v1/text?query=" + VQURLEncoder::RFC3986EncodedStringForString(words));
    for (const auto& [name, value] : prepared.headers) request.setValueForHTTPHeaderField(value, name);
    std::atomic<bool> done{false};
    std::optional<platform::Error> failure;
    auto search = VQWebSocketTextSearch::initWithRequest(
        request, words, prepared.JSONData, credentials.clientID, credentials.clientKey,
        [&](std::optional<platform::Error> error, const std::string&, std::optional<platform::Data> xml,
            std::optional<platform::Dictionary> json, const platform::Value&, const platform::Value&) {
            failure = std::move(error);
            if (json) {
                auto compact = platform::JSONSerialization::dataWithJSONObject(platform::Value(*json));
                printLine(compact ? std::string(compact->begin(), compact->end()) : "{}");
            }
            if (xml) printLine(std::string(xml->begin(), xml->end()));
            done = true;
        });
    search->start();
    runUntil(done);
    if (failure) {
        fail("the text query failed", *failure);
        return kFailed;
    }
    return 0;
}

// Sends one analytics event through its class and prints what reaches the sink: the event and
// group, then each parameter as NAME=VALUE in the order the class gives them.
int schema(const std::string& event, const std::vector<std::string>& assignments) {
    const auto& calls = quillo_event_calls::calls();
    auto call = calls.find(event);
    if (call == calls.end()) {
        std::fprintf(stderr, "sdk-query: no analytics event %s\n", event.c_str());
        return kFailed;
    }
    platform::Dictionary values;
    for (const auto& assignment : assignments) {
        auto equals = assignment.find('=');
        const std::string name = assignment.substr(0, equals);
        const auto& accepted = call->second.arguments;
        if (equals == std::string::npos || std::find(accepted.begin(), accepted.end(), name) == accepted.end()) {
            std::string names;
            for (const auto& a : accepted) names += " " + a;
            std::fprintf(stderr, "sdk-query: %s is not NAME=VALUE for %s (names:%s)\n", assignment.c_str(), event.c_str(),
                         names.empty() ? " none" : names.c_str());
            return kFailed;
        }
        values[name] = assignment.substr(equals + 1);
    }
    VQLogger::setObserver([](const std::string& sentEvent, const std::string& group, const platform::Dictionary& parameters,
                             const std::optional<std::vector<std::string>>& keys) {
        printLine(sentEvent + " " + group);
        for (const auto& key : keys.value_or(std::vector<std::string>{})) {
            auto value = parameters.find(key);
            printLine(key + "=" + (value == parameters.end() ? "" : value->second.stringValue().value_or("")));
        }
    });
    call->second.call(values);
    VQLogger::setObserver(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Voice and text queries through the Quillonet SDK"};
    std::string service = "127.0.0.1:8080";
    Credentials credentials;
    if (const char* id = std::getenv("QUILLO_CLIENT_ID")) credentials.clientID = id;
    if (const char* key = std::getenv("QUILLO_CLIENT_KEY")) credentials.clientKey = key;
    std::uint64_t logMask = 0;
    app.add_option("--service", service, "Voice platform as HOST:PORT");
    app.add_option("--client-id", credentials.clientID, "Client ID (else QUILLO_CLIENT_ID)");
    app.add_option("--client-key", credentials.clientKey, "Client key, URL-safe Base64 (else QUILLO_CLIENT_KEY)");
    app.add_option("--log", logMask, "SDK logging mask: 1 audio archive, 2 data trace, 4 event trace");
    app.require_subcommand(1);

    auto* voiceCommand = app.add_subcommand("voice", "Stream a WAV file as a voice query, in real time");
    std::string file;
    bool http = false;
    voiceCommand->add_option("FILE", file, "Audio file")->required()->check(CLI::ExistingFile);
    voiceCommand->add_flag("--http", http, "Chunked HTTP instead of a WebSocket");
    bool xmlTreeWanted = false;
    voiceCommand->add_flag("--xml-tree", xmlTreeWanted, "Print an XML answer as the SDK's element tree, in JSON");

    auto* textCommand = app.add_subcommand("text", "Send a text query over a WebSocket");
    std::string words;
    textCommand->add_option("WORDS", words, "The query")->required();

    auto* schemaCommand =
        app.add_subcommand("schema", "Send one analytics event through its class and print what reaches the sink");
    std::string event;
    std::vector<std::string> assignments;
    schemaCommand->add_option("EVENT", event, "Event name, as uiEvent")->required();
    schemaCommand->add_option("VALUES", assignments, "Parameter values as NAME=VALUE");
    CLI11_PARSE(app, argc, argv);
    if (schemaCommand->parsed()) return schema(event, assignments);

    if (credentials.clientID.empty() || credentials.clientKey.empty()) {
        std::fprintf(
            stderr,
            "sdk-query: a client ID and key are needed (--client-id/--client-key or QUILLO_CLIENT_ID/QUILLO_CLIENT_KEY)\n");
        return kFailed;
    }
    Quillo::setClientID(credentials.clientID);
    Quillo::setClientKey(credentials.clientKey);
    Quillo::setLoggingOption(logMask);
    const int status =
        voiceCommand->parsed() ? voice(service, file, http, xmlTreeWanted, credentials) : text(service, words, credentials);
    if (logMask) (void)Quillo::writeCacheToFile();
    return status;
}
