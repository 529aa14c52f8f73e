// varnello-service: the local stand-in of the maker's servers on 127.0.0.1.
#include "tools/service/VarnelloService.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <map>

int main(int argc, char** argv) {
    CLI::App app{"Local stand-in of the Varnello servers, listening on 127.0.0.1"};
    service::ServiceConfig config;
    int port = 0;
    std::string timing = "late";
    std::string resources = config.resources.string();
    app.add_option("-p,--port", port, "Port to listen on (0 picks a free one)")->required()->check(CLI::Range(0, 65535));
    app.add_option("--resources", resources, "Folder of the answer fixtures")->check(CLI::ExistingDirectory);
    app.add_option("--answer", config.recognition.answer,
                   "Recognition answer: one-track, several-tracks, no-result, server-message")
        ->check(CLI::IsMember({"one-track", "several-tracks", "no-result", "server-message"}));
    app.add_option("--answer-timing", timing, "Answer recognitions after the upload (late) or while it runs (early)")
        ->check(CLI::IsMember({"early", "late"}));
    app.add_option("--early-after-frames", config.recognition.earlyAfterPackets, "Frames to receive before an early answer")
        ->check(CLI::PositiveNumber);
    app.add_option("--voice-answer", config.voice.answer, "Voice query answer: json, xml, error or silent")
        ->check(CLI::IsMember({"json", "xml", "error", "silent"}));
    CLI11_PARSE(app, argc, argv);
    config.resources = resources;
    config.recognition.timing = timing == "early" ? service::AnswerTiming::Early : service::AnswerTiming::Late;

    // Wait for the end signal on this thread; the service's threads never see it.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    service::VarnelloService server(config);
    auto started = server.start(static_cast<std::uint16_t>(port));
    if (!started) {
        std::fprintf(stderr, "varnello-service: %s\n", started.error().localizedDescription().c_str());
        return 1;
    }
    std::printf("varnello-service listening on 127.0.0.1:%u\n", static_cast<unsigned>(*started));
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
