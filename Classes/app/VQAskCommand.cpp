#include "Classes/app/VQAskCommand.h"

#include "Classes/app/VQAskScreenMoments.h"
#include "Classes/net/VQServerHosts.h"
#include "QuilloCommandParser/QuilloDataCommandResult.h"
#include "QuilloCommandParser/QuilloDataCommandResultArray.h"
#include "QuilloCommandParser/QuilloDataQuilloServer.h"
#include "QuilloCommandParser/QuilloDataQuilloServerDisambiguation.h"
#include "QuilloCommandParser/QuilloDataQuilloServerDisambiguationChoiceData.h"
#include "QuilloCommandParser/QuilloDataQuilloServerDisambiguationChoiceDataArray.h"
#include "QuilloSDK/Quillo.h"
#include "QuilloSDK/QuilloMusicSearch.h"
#include "QuilloSDK/QuilloTextSearch.h"
#include "QuilloSDK/QuilloVoiceSearch.h"
#include "QuilloSDK/VarnelloQuillonet.h"
#include "VQQuillo/QuilloDataPartialTranscript.h"
#include "VQQuillo/VQSpeechManager.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/TerminalText.h"
#include "platform/media/AudioCaptureUnit.h"
#include "platform/media/AudioPlaybackSink.h"
#include "platform/ui/ViewController.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

std::optional<std::string> fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::optional<std::string>(value) : std::nullopt;
}

VQAudioData pcm(const std::int16_t* samples, std::size_t count) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples);
    return std::make_shared<const platform::Data>(bytes, bytes + count * 2);
}

// What the host heard of one search.
struct Answer {
    bool ended = false;
    std::optional<platform::Error> error;
    std::string transcript, written, spoken;
    std::optional<std::string> xml;
};

void take(Answer& answer, const std::optional<platform::Error>& error, const QuilloVoiceSearchResponse& response) {
    answer.ended = true;
    answer.error = error;
    if (response.data) answer.xml = std::string(response.data->begin(), response.data->end());
    auto server = std::dynamic_pointer_cast<QuilloDataQuilloServer>(response.object);
    if (!server) return;
    if (auto disambiguation = server->disambiguation(); disambiguation && disambiguation->choiceData())
        if (auto choice = disambiguation->choiceData()->objectAt<QuilloDataQuilloServerDisambiguationChoiceData>(0))
            answer.transcript = choice->transcription().value_or("");
    if (auto results = server->allResults(); results && results->count() > 0)
        if (auto result = results->objectAt<QuilloDataCommandResult>(0)) {
            answer.written = result->writtenResponse().value_or("");
            answer.spoken = result->spokenResponse().value_or("");
        }
}

platform::Value metricsValue(const VQReportingSearchMetrics& metrics) {
    platform::Dictionary value;
    auto put = [&](const char* key, const std::optional<std::string>& text) {
        if (text) value[key] = *text;
    };
    put("searchSubmitMethod", metrics.searchSubmitMethod);
    put("stopSearchMethod", metrics.stopSearchMethod);
    put("stopSearchState", metrics.stopSearchState);
    put("requestId", metrics.requestId);
    put("responseId", metrics.responseId);
    put("transcriptionText", metrics.transcriptionText());
    value["transcriptionTotalCount"] = static_cast<long long>(metrics.transcriptionTotalCount());
    value["transcriptionUniqueCount"] = static_cast<long long>(metrics.transcriptionUniqueCount());
    value["audioDetected"] = metrics.audioDetected;
    if (metrics.startDate && metrics.stopDate)
        value["recordingSeconds"] =
            metrics.stopDate->timeIntervalSinceReferenceDate() - metrics.startDate->timeIntervalSinceReferenceDate();
    return platform::Value(std::move(value));
}

int print(const VQAskCommand::Options& options, const Answer& answer, bool statusError,
          const std::shared_ptr<const VQReportingSearchMetrics>& metrics, VQCommandIO& io);

} // namespace

int VQAskCommand::run(const Options& options, VQCommandIO& io, const Screen* screen) {
    const int sources = !options.file.empty() + options.listen + options.text.has_value() + options.music.has_value();
    if (sources != 1) {
        io.err << "varnello: ask needs one of FILE, --listen, --text WORDS or --music FILE\n";
        return Failure;
    }
    const auto service = VQServerHosts::serviceOverride();
    if (!service) {
        io.err << "varnello: ask needs --service HOST:PORT\n";
        return Failure;
    }
    Quillo::setClientID(options.clientID ? *options.clientID : fromEnvironment("QUILLO_CLIENT_ID").value_or(""));
    Quillo::setClientKey(options.clientKey ? *options.clientKey : fromEnvironment("QUILLO_CLIENT_KEY").value_or(""));
    if (options.text) return runText(options, *service, io);
    if (options.music) return runMusic(options, *service, io);
    if (options.screen && !screen) {
        io.err << "varnello: ask --screen needs the application\n";
        return Failure;
    }
    return runVoice(options, *service, io, options.screen ? screen : nullptr);
}

int VQAskCommand::runVoice(const Options& options, const std::string& service, VQCommandIO& io, const Screen* screen) {
    std::shared_ptr<platform::AudioCaptureUnit> capture;
    if (!options.listen) {
        auto unit = platform::AudioCaptureUnit::fromFile(options.file, platform::AudioCaptureUnit::Pacing::RealTime);
        if (!unit) {
            io.err << "varnello: " << options.file.string() << ": " << unit.error().localizedDescription() << '\n';
            return Failure;
        }
        capture = std::move(unit).value();
    }
    const std::string endpoint = std::string(options.webSocket ? "ws" : "http") + "://" + service + "/v1/audio";

    std::shared_ptr<platform::AudioPlaybackSink> sink;
    if (options.speechWav) {
        sink = platform::AudioPlaybackSink::fileSink(*options.speechWav);
    } else if (auto device = platform::AudioPlaybackSink::deviceSink()) {
        sink = *device;
    } else {
        io.err << "varnello: no sound device for the spoken answer: " << device.error().localizedDescription() << '\n';
        sink = platform::AudioPlaybackSink::nullSink();
    }
    VQSpeechManager::instance()->setOutputSink(sink);

    auto search = QuilloVoiceSearch::instance();
    std::optional<platform::Error> listenError;
    bool listening = false;
    auto started = [&](const std::optional<platform::Error>& error) {
        listenError = error;
        listening = true;
    };
    // The facade listens the application's way and turns on XML answers; --listen opens the
    // microphone through the SDK.
    if (options.listen)
        search->startListeningWithCompletionHandler(started);
    else if (options.xml || screen)
        VarnelloQuillonet::instance()->setupWithInputSampleRate(capture->sampleRate(), started);
    else
        search->setupRawModeWithInputSampleRate(capture->sampleRate(), started);
    if (!io.wait([&] { return listening && (listenError || search->state() == QuilloVoiceSearchStateReady); }, kMaximumWait) ||
        listenError) {
        io.err << "varnello: listening did not start" << (listenError ? ": " + listenError->localizedDescription() : "") << '\n';
        return Failure;
    }

    Answer answer;
    platform::Dictionary requestInfo = options.xml || screen ? options.facadeRequestInfo : platform::Dictionary();
    requestInfo["InputLanguageIETFTag"] = platform::Value("en-US");
    // With the listening screen: its moments are drawn as the main loop waits.
    VQAskScreenMoments moments(screen);
    if (screen) {
        auto root = screen->rootViewController();
        if (!root) {
            io.err << "varnello: the application has no screen to show the listening screen over\n";
            return Failure;
        }
        const platform::Rect bounds = root->view()->bounds();
        VarnelloQuillonet::instance()->presentListeningViewControllerInViewControllerFromPoint(
            root, {bounds.midX(), bounds.maxY()}, nullptr, requestInfo, endpoint,
            [&](const std::optional<platform::Error>& error, const QuilloVoiceSearchResponse& response,
                const std::optional<platform::Value>&,
                const std::optional<platform::Dictionary>&) { take(answer, error, response); });
    } else {
        search->startSearchWithRequestInfo(
            requestInfo, endpoint,
            [&](const std::optional<platform::Error>& error, QuilloVoiceSearchResponseType type,
                const QuilloVoiceSearchResponse& response, const std::optional<platform::Value>&,
                const std::optional<platform::Dictionary>&) {
                if (type == QuilloVoiceSearchResponseTypePartialTranscription && !error) {
                    if (auto partial = std::dynamic_pointer_cast<QuilloDataPartialTranscript>(response.object))
                        io.err << "partial: " << platform::terminalText(partial->partialTranscript().value_or("")) << '\n';
                    return;
                }
                take(answer, error, response);
            });
    }
    const auto wait = [&](const std::function<bool()>& done, double seconds) {
        return io.wait([&] { return moments.watch() || done(); }, seconds);
    };
    wait([&] { return answer.ended || search->state() == QuilloVoiceSearchStateRecording; }, kMaximumWait);

    auto fileEnded = std::make_shared<std::atomic<bool>>(false);
    if (!answer.ended && !capture) {
        // The microphone: the SDK's end-of-speech detection or the service's mark ends it.
        wait([&] { return answer.ended || search->state() != QuilloVoiceSearchStateRecording; }, kMaximumWait);
        if (!answer.ended && search->state() == QuilloVoiceSearchStateRecording) search->stopSearch();
    } else if (!answer.ended) {
        auto status = capture->start(
            [search](const std::int16_t* samples, std::size_t count) { search->writeRawAudioData(pcm(samples, count)); },
            [fileEnded] { *fileEnded = true; });
        if (!status) {
            io.err << "varnello: " << options.file.string() << ": " << status.error().localizedDescription() << '\n';
            search->cancelSearch();
        }
        wait([&] { return answer.ended || fileEnded->load() || search->state() != QuilloVoiceSearchStateRecording; },
             capture->duration() + kMaximumWait);
        capture->stop();
        // The file is over and nobody ended the recording: the user submits.
        if (!answer.ended && search->state() == QuilloVoiceSearchStateRecording) search->stopSearch();
    }
    if (!wait([&] { return answer.ended; }, kMaximumWait)) {
        io.err << "varnello: no answer from " << endpoint << '\n';
        search->cancelSearch();
        return Failure;
    }
    if (screen) {
        // The listening screen goes, and the application shows the answer as it shows its own:
        // that is the answer's moment.
        bool dismissed = false;
        VarnelloQuillonet::instance()->dismissListeningViewControllerAnimated(true, [&] { dismissed = true; });
        io.wait([&] { return dismissed; }, kMaximumWait);
        if (answer.xml && screen->openAnswer) {
            screen->openAnswer(*answer.xml);
            if (screen->answerShown && !io.wait(screen->answerShown, kMaximumWait))
                io.err << "varnello: the answer did not show within " << kMaximumWait << " s\n";
        }
        moments.drawAnswer();
    }
    // The SDK speaks the answer; wait until it is done. The answer may reach us before the engine
    // has moved on from Searching, so wait for it to leave both.
    io.wait(
        [&] {
            const auto state = search->state();
            return state != QuilloVoiceSearchStateSearching && state != QuilloVoiceSearchStateSpeaking;
        },
        kMaximumWait);
    // Ends the answer's stream: a WAV file gets its final header.
    sink->stop();

    const bool statusError = answer.error && answer.error->domain == QuilloVoiceSearchErrorDomain &&
                             (answer.error->code == 3 || answer.error->code == 4);
    const int code = print(options, answer, statusError, search->lastSearchMetrics(), io);
    if (platform::Status written = sink->fileStatus(); !written) {
        io.err << "varnello: the spoken answer was not written: "
               << platform::terminalText(written.error().localizedDescription()) << '\n';
        return Failure;
    }
    return code;
}

namespace {

int print(const VQAskCommand::Options& options, const Answer& answer, bool statusError,
          const std::shared_ptr<const VQReportingSearchMetrics>& metrics, VQCommandIO& io) {
    if (options.json) {
        platform::Dictionary object{{"transcript", platform::Value(answer.transcript)},
                                    {"written", platform::Value(answer.written)},
                                    {"spoken", platform::Value(answer.spoken)}};
        if (answer.xml) object["xml"] = *answer.xml;
        if (answer.error)
            object["error"] = platform::Dictionary{{"domain", platform::Value(answer.error->domain)},
                                                   {"code", platform::Value(static_cast<long long>(answer.error->code))},
                                                   {"description", platform::Value(answer.error->localizedDescription())}};
        if (metrics) object["metrics"] = metricsValue(*metrics);
        if (auto text = platform::JSONSerialization::dataWithJSONObject(platform::Value(object)))
            io.out << std::string(text->begin(), text->end()) << '\n';
    } else if (answer.xml) {
        io.out << platform::terminalText(*answer.xml, true) << '\n';
    } else if (!answer.error) {
        io.out << "transcript: " << platform::terminalText(answer.transcript) << '\n'
               << "written: " << platform::terminalText(answer.written) << '\n'
               << "spoken: " << platform::terminalText(answer.spoken) << '\n';
    }
    if (answer.error) {
        io.err << "varnello: " << platform::terminalText(answer.error->localizedDescription()) << '\n';
        return statusError ? VQAskCommand::StatusError : VQAskCommand::Failure;
    }
    return VQAskCommand::Answered;
}

} // namespace

int VQAskCommand::runText(const Options& options, const std::string& service, VQCommandIO& io) {
    Answer answer;
    QuilloTextSearch::instance()->searchWithQuery(
        *options.text, platform::Dictionary{{"InputLanguageIETFTag", platform::Value("en-US")}}, "http://" + service + "/v1/text",
        [&](const std::optional<platform::Error>& error, const std::string&,
            const std::shared_ptr<QuilloDataQuilloServer>& response, const std::optional<platform::Value>&,
            const platform::Dictionary&) {
            QuilloVoiceSearchResponse taken;
            taken.object = response;
            take(answer, error, taken);
        });
    if (!io.wait([&] { return answer.ended; }, kMaximumWait)) {
        io.err << "varnello: no answer to the typed query\n";
        QuilloTextSearch::instance()->cancelSearch();
        return Failure;
    }
    const bool statusError = answer.error && answer.error->domain == QuilloTextSearchErrorDomain && answer.error->code == 2;
    return print(options, answer, statusError, nullptr, io);
}

int VQAskCommand::runMusic(const Options& options, const std::string& service, VQCommandIO& io) {
    auto unit = platform::AudioCaptureUnit::fromFile(*options.music, platform::AudioCaptureUnit::Pacing::RealTime);
    if (!unit) {
        io.err << "varnello: " << options.music->string() << ": " << unit.error().localizedDescription() << '\n';
        return Failure;
    }
    auto capture = std::move(unit).value();
    // The music query streams what the SDK hears: the file, fed in raw mode.
    auto search = QuilloVoiceSearch::instance();
    std::optional<platform::Error> listenError;
    std::atomic<bool> listening = false;
    search->setupRawModeWithInputSampleRate(capture->sampleRate(), [&](const std::optional<platform::Error>& error) {
        listenError = error;
        listening = true;
    });
    if (!io.wait([&] { return listening && (listenError || search->state() == QuilloVoiceSearchStateReady); }, kMaximumWait) ||
        listenError) {
        io.err << "varnello: listening did not start" << (listenError ? ": " + listenError->localizedDescription() : "") << '\n';
        return Failure;
    }

    struct Heard {
        std::mutex mutex;
        bool ended = false;
        std::optional<platform::Error> error;
        std::string text;
    };
    auto heard = std::make_shared<Heard>();
    auto music = QuilloMusicSearch::instance();
    music->startSearchWithEndPointURL(
        "http://" + service + "/v1/musicsearch",
        [heard](const std::optional<platform::Error>& error, const std::optional<std::string>& text) {
            std::lock_guard lock(heard->mutex);
            heard->ended = true;
            heard->error = error;
            heard->text = text.value_or("");
        });
    const auto ended = [heard] {
        std::lock_guard lock(heard->mutex);
        return heard->ended;
    };
    io.wait([&] { return ended() || music->state() == QuilloMusicSearchStateRecording; }, kMaximumWait);
    auto fileEnded = std::make_shared<std::atomic<bool>>(false);
    auto status = capture->start(
        [search](const std::int16_t* samples, std::size_t count) { search->writeRawAudioData(pcm(samples, count)); },
        [fileEnded] { *fileEnded = true; });
    if (!status) {
        io.err << "varnello: " << options.music->string() << ": " << status.error().localizedDescription() << '\n';
        music->cancelSearch();
    }
    // The query stops listening by itself after a while; a shorter file ends it sooner.
    io.wait([&] { return ended() || fileEnded->load() || music->state() != QuilloMusicSearchStateRecording; },
            capture->duration() + kMaximumWait);
    if (!ended() && music->state() == QuilloMusicSearchStateRecording) music->stopSearch();
    // Past the end of the file nothing more is heard.
    if (!io.wait(ended, kMaximumWait)) {
        capture->stop();
        io.err << "varnello: no answer from the music search\n";
        music->cancelSearch();
        return Failure;
    }
    capture->stop();
    std::lock_guard lock(heard->mutex);
    if (heard->error) {
        io.err << "varnello: " << heard->error->localizedDescription() << '\n';
        return Failure;
    }
    std::string title, artist;
    if (auto root = platform::JSONSerialization::JSONObjectWithData(platform::Data(heard->text.begin(), heard->text.end()))) {
        const auto& group = (*root)["tracks_grouped"][0];
        title = group["track_name"].stringValue().value_or("");
        artist = group["artist_name_group"]["artist_name"].stringValue().value_or("");
    }
    if (options.json) {
        platform::Dictionary object{{"title", platform::Value(title)}, {"artist", platform::Value(artist)}};
        if (auto text = platform::JSONSerialization::dataWithJSONObject(platform::Value(object)))
            io.out << std::string(text->begin(), text->end()) << '\n';
    } else if (!title.empty()) {
        io.out << platform::terminalText(title) << " - " << platform::terminalText(artist) << '\n';
    }
    if (title.empty()) {
        io.err << "varnello: no matching track\n";
        return StatusError;
    }
    return Answered;
}
