// varnello-service: the local stand-in of the maker's servers on 127.0.0.1.
#include "tools/service/ResultFixtures.h"
#include "tools/service/TlsListener.h"
#include "tools/service/VarnelloService.h"

#include "platform/foundation/JSONSerialization.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

namespace {

// Reads the whole file byte for byte. A file that cannot be opened gives an empty string and no
// error, so callers depend on the option checks having found the file first.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fixtures' test consumer of the social network ("social/consumer.json"), as the voice
// platform's test client is theirs; none when the file is missing or not key and secret.
std::optional<std::pair<std::string, std::string>> fixtureConsumer(const std::filesystem::path& resources) {
    auto text = service::ResultFixtures(resources).file("social/consumer.json");
    if (!text) return std::nullopt;
    auto value = platform::JSONSerialization::JSONObjectWithData(platform::Data(text->begin(), text->end()));
    if (!value || !value->isDictionary()) return std::nullopt;
    auto key = (*value)["key"].stringValue();
    auto secret = (*value)["secret"].stringValue();
    // An empty key counts as no consumer, but an empty secret is let through, as it is when the
    // key comes from the environment.
    if (!key || key->empty() || !secret) return std::nullopt;
    return std::make_pair(*key, *secret);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Local stand-in of the Varnello servers, listening on 127.0.0.1"};
    service::ServiceConfig config;
    // Kept as an int so that the range check sees the number as typed: 70000 is refused here,
    // where a 16-bit variable could not hold it. The later cast to 16 bits then loses nothing.
    int port = 0;
    std::string timing = "late";
    // Starts from the configured folder, so leaving out --resources keeps that default when the
    // string is copied back after parsing.
    std::string resources = config.resources.string();
    app.add_option("-p,--port", port, "Port to listen on (0 picks a free one)")->required()->check(CLI::Range(0, 65535));
    app.add_option("--resources", resources, "Folder of the answer fixtures")->check(CLI::ExistingDirectory);
    // Options bound straight to a config field are written during parsing. Those bound to a local
    // string need translating afterwards, or must leave the config's own default alone when not
    // given.
    app.add_option("--answer", config.recognition.answer,
                   "Recognition answer: one-track, several-tracks, one-album, one-artist, no-result, server-message, "
                   "results-with-messages "
                   "(several tracks with inline messages above and below), station, station-track (a song heard on a "
                   "station), lyrics (a track with timed lyrics)")
        ->check(CLI::IsMember({"one-track", "several-tracks", "one-album", "one-artist", "no-result", "server-message",
                               "results-with-messages", "station", "station-track", "lyrics"}));
    app.add_option("--answer-timing", timing, "Answer recognitions after the upload (late) or while it runs (early)")
        ->check(CLI::IsMember({"early", "late"}));
    app.add_option("--early-after-frames", config.recognition.earlyAfterPackets, "Frames to receive before an early answer")
        ->check(CLI::PositiveNumber);
    app.add_flag("--stamp-answers", config.recognition.stampAnswers,
                 "Note each recognition answer on stderr with the monotonic clock's time");
    int tlsPort = -1;
    std::string tlsCertificate;
    std::string tlsKey;
    auto* tls = app.add_option("--tls-port", tlsPort, "Also listen for TLS on this port (0 picks a free one)")
                    ->check(CLI::Range(0, 65535));
    // needs covers one direction only: a certificate or key without --tls-port is refused by the
    // parser. A port without both files is caught by the check after parsing.
    app.add_option("--tls-certificate", tlsCertificate, "PEM certificate (chain) of the TLS listener")
        ->check(CLI::ExistingFile)
        ->needs(tls);
    app.add_option("--tls-key", tlsKey, "PEM private key of the TLS listener")->check(CLI::ExistingFile)->needs(tls);
    std::string recordLogs;
    std::string logAnswer = "ok";
    app.add_option("--record-logs", recordLogs, "Append each analytics batch received to this file, one JSON line each");
    app.add_option("--log-answer", logAnswer, "Answer analytics batches with ok, error, 500 or a stall")
        ->check(CLI::IsMember({"ok", "error", "500", "stall"}));
    std::string recordAds;
    app.add_option("--record-ads", recordAds, "Append each ad log and tracking pixel received to this file, one line each");
    std::string recordClientStorage;
    app.add_option("--record-client-storage", recordClientStorage,
                   "Append each client-storage upload received to this file, one JSON line each");
    app.add_option("--client-storage-status", config.clientStorage.status, "Answer client-storage uploads with this status")
        ->check(CLI::Range(200, 599));
    app.add_option("--voice-answer", config.voice.answer,
                   "Voice query answer: json, xml, error, silent, add-to-playlist or suggested-content")
        ->check(CLI::IsMember({"json", "xml", "error", "silent", "add-to-playlist", "suggested-content"}));
    std::string syncData;
    std::vector<std::string> syncFailures;
    app.add_option("--sync-data", syncData, "Keep the sync ledgers in this folder across runs");
    app.add_option("--sync-fail", syncFailures, "Answer a sync method with success false: METHOD:ERROR[:TIMES]");
    app.add_flag("--sync-skew", config.sync.skew, "Report sync checksums one too high");
    app.add_flag("--voice-gzip", config.voice.gzip, "Gzip the voice answer over HTTP");
    std::string feedbackAnswer = "true";
    app.add_option("--feedback-client-id", config.feedback.clientID, "The client whose signed contact forms pass");
    app.add_option("--feedback-answer", feedbackAnswer,
                   "Answer contact forms with true, false, string, {}, 500, 201, empty, html or a stall")
        ->check(CLI::IsMember({"true", "false", "string", "{}", "500", "201", "empty", "stall"}));
    std::string socialConsent = "grant";
    app.add_option("--social-consent", socialConsent, "The social network's consent dialog grants or refuses its token")
        ->check(CLI::IsMember({"grant", "refuse"}));
    // Returns from main on a bad command line and also after --help, with the exit code the parser
    // picks. The bound variables hold the user's values only below this line.
    CLI11_PARSE(app, argc, argv);
    // An empty string means the option was not given, here and for the record files below, and the
    // config then keeps its default.
    if (!syncData.empty()) config.sync.dataDirectory = syncData;
    // --sync-fail may be repeated, and each value adds one entry in the order given. The first
    // malformed one ends the program with status 2 before anything listens.
    for (const auto& text : syncFailures) {
        auto failure = service::SyncOptions::parseFailure(text);
        if (!failure) {
            std::fprintf(stderr, "varnello-service: --sync-fail wants METHOD:ERROR[:TIMES], not \"%s\"\n", text.c_str());
            return 2;
        }
        config.sync.failures.push_back(*failure);
    }
    if (tls->count() && (tlsCertificate.empty() || tlsKey.empty())) {
        std::fprintf(stderr, "varnello-service: --tls-port needs --tls-certificate and --tls-key\n");
        return 2;
    }
    if (!recordLogs.empty()) config.logs.recordFile = recordLogs;
    // The client key comes from the environment, so it shows in no process list.
    if (const char* key = std::getenv("VARNELLO_FEEDBACK_CLIENT_KEY")) config.feedback.clientKey = key;
    const std::map<std::string, service::FeedbackAnswer> feedbackAnswers = {
        {"true", service::FeedbackAnswer::Success},      {"false", service::FeedbackAnswer::Failure},
        {"string", service::FeedbackAnswer::StringTrue}, {"{}", service::FeedbackAnswer::EmptyObject},
        {"500", service::FeedbackAnswer::ServerError},   {"201", service::FeedbackAnswer::Created},
        {"empty", service::FeedbackAnswer::Empty},       {"stall", service::FeedbackAnswer::Stall},
        {"html", service::FeedbackAnswer::NotJSON}};
    config.feedback.answer = feedbackAnswers.at(feedbackAnswer);
    if (!recordClientStorage.empty()) config.clientStorage.recordFile = recordClientStorage;
    if (!recordAds.empty()) config.ads.recordFile = recordAds;
    const std::map<std::string, service::LogAnswer> answers = {{"ok", service::LogAnswer::Ok},
                                                               {"error", service::LogAnswer::Error},
                                                               {"500", service::LogAnswer::ServerError},
                                                               {"stall", service::LogAnswer::Stall}};
    // at throws on a word missing from the map, so a new word in the --log-answer check needs an
    // entry in this map too.
    config.logs.answer = answers.at(logAnswer);
    config.resources = resources;
    config.recognition.timing = timing == "early" ? service::AnswerTiming::Early : service::AnswerTiming::Late;

    // Wait for the end signal on this thread; the service's threads never see it.
    sigset_t signals;
    // Must run before the server is built: threads inherit the mask of the thread that starts
    // them. One started earlier could take SIGTERM with its default action and end the process
    // without the stops below. sigwait also needs its signals blocked beforehand.
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    // The server takes the config by value, so every setting must be final here; changes to config
    // below would not reach it. It is copied, not moved, because config.resources is still read
    // for the fixture consumer.
    service::VarnelloService server(config);
    // This and the consumer below are set before start, so the first request already meets them.
    server.socialConsent().setRefusing(socialConsent == "refuse");
    // The social network's consumer comes from the environment, else from the fixtures; without
    // one every signed request to the network is refused.
    if (const char* key = std::getenv("VARNELLO_SOCIAL_CONSUMER_KEY")) {
        const char* secret = std::getenv("VARNELLO_SOCIAL_CONSUMER_SECRET");
        server.socialNetwork().setConsumer(key, secret ? secret : "");
    } else if (auto consumer = fixtureConsumer(config.resources)) {
        server.socialNetwork().setConsumer(consumer->first, consumer->second);
    }
    // The result holds the port really listened on, which differs from the requested one when that
    // is 0. Failures from here on exit with 1, while the option checks above exit with 2.
    auto started = server.start(static_cast<std::uint16_t>(port));
    if (!started) {
        std::fprintf(stderr, "varnello-service: %s\n", started.error().localizedDescription().c_str());
        return 1;
    }
    std::unique_ptr<service::TlsListener> tlsListener;
    if (tls->count()) {
        // Comes after start because the listener is given the service's real port: with --port 0
        // that number does not exist earlier. It is declared after the server, so an early return
        // destroys the listener first.
        tlsListener = std::make_unique<service::TlsListener>(readText(tlsCertificate), readText(tlsKey));
        auto listening = tlsListener->start(static_cast<std::uint16_t>(tlsPort), *started);
        if (!listening) {
            std::fprintf(stderr, "varnello-service: %s\n", listening.error().localizedDescription().c_str());
            return 1;
        }
        std::printf("varnello-service TLS on 127.0.0.1:%u\n", static_cast<unsigned>(*listening));
    }
    std::printf("varnello-service listening on 127.0.0.1:%u\n", static_cast<unsigned>(*started));
    // Stdout is usually fully buffered when it is a pipe, and the thread blocks next. Without the
    // flush, a script waiting to read the chosen ports would see nothing until the program ends.
    std::fflush(stdout);
    int received = 0;
    // Returns on either signal, including one that arrived during startup and has been pending
    // since the mask was set. Both lead to the same shutdown and exit status 0.
    sigwait(&signals, &received);
    // Stops in reverse order of starting, so the service is still up while the TLS listener that
    // was given its port shuts down.
    if (tlsListener) tlsListener->stop();
    server.stop();
    return 0;
}
