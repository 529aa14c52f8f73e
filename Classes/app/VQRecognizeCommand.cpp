/*
 * Takes one recognition from launch to exit code: launch, data migration, choice of input, the
 * recognition run, then the summary, sync and optional drawing. The answer is printed from a
 * handler as soon as it is read, while the summary and the exit code wait for the settled run,
 * because they depend on whether the history was stored. Progress, summaries and errors go to the
 * error stream, which keeps the JSON object alone on the output unless the view tree is asked for
 * too.
 */
#include "Classes/app/VQRecognizeCommand.h"

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/Model/VQDPeravoServerMessage.h"
#include "Classes/app/VQHeadlessApplication.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VQSyncSendWait.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/recognition/VQDAudioLevelMeter.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "Classes/recognition/VQPendingSearches.h"
#include "Classes/recognition/VQRecognitionRun.h"
#include "Classes/recognition/VQSearchResultPresenter.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ViewDump.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

using Outcome = VQRecognitionRun::Outcome;

// Seconds of audio in an encoded upload: the 80-byte header, then frames of 20 ms each behind
// a 2-byte big-endian length.
double secondsInUpload(const platform::Data& upload) {
    // Walks the length prefixes without decoding any audio. An upload of 164 bytes holding two
    // 40-byte frames goes from 80 to 122 to 164, counts 2 frames and gives 0.04 s. Anything
    // shorter than the header and one length gives 0.
    constexpr std::size_t kHeader = 80;
    std::size_t at = kHeader;
    std::size_t frames = 0;
    while (at + 2 <= upload.size()) {
        const std::size_t length = (static_cast<std::size_t>(upload[at]) << 8) | upload[at + 1];
        // The upload is read while it is still growing, so the last frame may be incomplete; it is
        // left out until all its bytes are there.
        if (at + 2 + length > upload.size()) break;
        at += 2 + length;
        ++frames;
    }
    return frames * 0.02;
}

// These names are the values of "result" in the JSON output, so changing one changes what scripts
// read. The switch has no default, which lets a compiler warn when an outcome is added.
const char* outcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Found: return "found";
    case Outcome::NoResult: return "no result";
    case Outcome::Message: return "message";
    case Outcome::Failed: return "failed";
    case Outcome::Running: break;
    }
    return "running";
}

// The stations an answer names: a station answer opens the station's screen.
std::vector<std::shared_ptr<PeravoWebSite>> stationsOf(const PeravoItemList* results) {
    // Takes a raw pointer so that callers can pass a missing list, which gives no stations, just
    // like a list without any.
    std::vector<std::shared_ptr<PeravoWebSite>> stations;
    if (!results) return stations;
    for (const auto& item : *results)
        if (auto site = std::dynamic_pointer_cast<PeravoWebSite>(item); site && site->isStation()) stations.push_back(site);
    return stations;
}

// Prepares the audio manager's input and must succeed before the run starts. The error it returns
// is printed by the caller, which puts the file name or "no sound device" in front of it.
platform::Status useInput(const VQRecognizeCommand::Options& options, VQDAudioManager& manager) {
    auto io = manager.audioIO();
    // A file is all there: it goes as fast as the upload takes it, unless asked to be heard as a
    // microphone would hear it. Either way the search ends at the file's end or at the maximum
    // search length of audio, whichever comes first.
    if (!options.listen)
        return io->setInputFile(options.file, options.realtime ? platform::AudioCaptureUnit::Pacing::RealTime
                                                               : platform::AudioCaptureUnit::Pacing::AsFastAsPossible);
    const bool system = options.inputDevice.empty() || options.inputDevice == "default";
    // The system's device is asked for with nullopt, so an empty name and "default" take the same
    // path.
    auto unit = platform::AudioCaptureUnit::fromDevice(system ? std::nullopt : std::optional<std::string>(options.inputDevice));
    if (!unit) return unit.error();
    io->setCaptureUnit(std::move(unit).value());
    return platform::Status::success();
}

// Called for a settled NoResult only: it reads the run's transaction and handler without checking
// them. Without a streamer the search is handed over with empty audio. A failure to store is
// reported but does not change the exit code.
void saveUnmatched(const VQRecognitionRun& run, VQCommandIO& io) {
    const auto& transaction = *run.transaction();
    const platform::Data audio = transaction.streamer() ? transaction.streamer()->streamedFileData() : platform::Data();
    auto saved =
        VQPendingSearches::storeUnmatchedSearch(platform::Date(transaction.queryStartTime()), audio,
                                                static_cast<float>(transaction.prebufferDuration()), run.handler()->searchId());
    if (saved)
        io.err << "varnello: kept as an unmatched search (varnello resend sends it again)\n";
    else
        io.err << "varnello: the search could not be kept: " << saved.error().localizedDescription() << '\n';
}

// A signed-in user's search is pushed before the program ends, as the running application
// would push it moments after storing it.
void sendToSync(const VQRecognitionRun& run, VQCommandIO& io) {
    const auto& query = run.handler() ? run.handler()->currentQuery() : nullptr;
    // Without a sync ID there is nothing to wait for, and nothing is printed.
    if (!query || !query->syncID()) return;
    // Only the two outcomes the user can act on are reported. Neither changes the exit code, since
    // the search is already in the history by now.
    switch (VQSyncSendWait::waitForSearch(*query->syncID(), io.wait)) {
    case VQSyncSendWait::NotSent: io.err << "varnello: the search is not synced yet (varnello sync sends it)\n"; break;
    case VQSyncSendWait::NoSession:
        io.err << "varnello: the search is not synced: the session has ended (varnello account login, then varnello sync)\n";
        break;
    default: break;
    }
}

} // namespace

// Meant for a settled run: whether the history was stored is not known earlier. Failed and Running
// both fall to the default and give 2.
int VQRecognizeCommand::exitCodeFor(const VQRecognitionRun& run) {
    switch (run.outcome()) {
    case Outcome::Found: return run.historyStored() ? Found : Failure; // an answer the history lost is no success
    case Outcome::NoResult:
    case Outcome::Message: return NoResult;
    default: return Failure;
    }
}

// Does in one call what run() does in two steps, where the answer comes first and the summary
// follows once the run has settled.
void VQRecognizeCommand::printOutcome(const VQRecognitionRun& run, bool json, VQCommandIO& io) {
    printAnswer(run, run.outcome(), json, io);
    if (!json) printSummary(run, io);
}

// The outcome is a parameter because the answer handler calls this before the run has settled,
// when the run's own outcome may not be final yet.
void VQRecognizeCommand::printAnswer(const VQRecognitionRun& run, VQRecognitionRun::Outcome outcome, bool json, VQCommandIO& io) {
    const auto& handler = run.handler();
    const auto message = handler ? handler->serverMessage() : nullptr;
    const auto results = handler ? handler->itemList() : nullptr;
    if (json) {
        // Stays an empty array when there is no list or when a message replaces the result, so
        // "tracks" is present in every object.
        platform::Array tracks;
        if (results && !handler->messageReplacesResult())
            for (const auto& item : *results) {
                const auto* track = dynamic_cast<const PeravoTrack*>(item.get());
                // The class alone does not decide: an item of the track class with another item
                // type is skipped, here and in the text output below.
                if (!track || track->itemType() != PeravoDataTypeTrack) continue;
                tracks.push_back(platform::Value(platform::Dictionary{{"id", VQCommandIO::jsonText(track->trackId())},
                                                                      {"title", VQCommandIO::jsonText(track->title())},
                                                                      {"artist", VQCommandIO::jsonText(track->artistName())},
                                                                      {"album", VQCommandIO::jsonText(track->albumName())}}));
            }
        platform::Dictionary object{{"result", platform::Value(outcomeName(outcome))},
                                    {"tracks", platform::Value(std::move(tracks))},
                                    {"searchId", VQCommandIO::jsonText(handler ? handler->searchId() : std::nullopt)}};
        // The stored search's ID, as the other commands take it.
        if (handler && handler->currentQuery() && handler->currentQuery()->syncID())
            object["id"] = platform::Value(*handler->currentQuery()->syncID());
        // The object names just the first station, while the text output below prints a line for
        // each.
        if (results && !handler->messageReplacesResult())
            if (const auto stations = stationsOf(results.get()); !stations.empty())
                object["station"] =
                    platform::Value(platform::Dictionary{{"id", VQCommandIO::jsonText(stations.front()->siteId())},
                                                         {"name", VQCommandIO::jsonText(stations.front()->title())},
                                                         {"description", VQCommandIO::jsonText(stations.front()->subtitle())}});
        if (message)
            object["message"] =
                platform::Value(platform::Dictionary{{"type", platform::Value(static_cast<long long>(message->type()))},
                                                     {"title", VQCommandIO::jsonText(message->title())},
                                                     {"text", VQCommandIO::jsonText(message->text())}});
        // "error" and "pending" appear for a failed search only, so a reader has to check "result"
        // before expecting them.
        if (outcome == Outcome::Failed) {
            object["error"] = platform::Value(run.failureReason());
            object["pending"] = platform::Value(run.pendingQuery() != nullptr);
        }
        io.printJSON(platform::Value(std::move(object)));
        return;
    }
    // An inline message is part of the result page, not a message of its own.
    if (message && message->type() != VQDPeravoServerMessage::Inline) {
        // The message is the result the user sees when it stands in place of one.
        std::ostream& to = handler->messageReplacesResult() ? io.out : io.err;
        // A message without a title prints its text alone, and one without text still ends its
        // line.
        if (message->title()) to << *message->title() << ": ";
        to << message->text().value_or("") << '\n';
    }
    // The message above is printed for other outcomes too, but stations and tracks belong to
    // Found, which is taken to come with an item list.
    if (outcome != Outcome::Found) return;
    for (const auto& station : stationsOf(results.get()))
        io.out << "station: " << station->title().value_or("?") << " - " << station->subtitle().value_or("") << '\n';
    for (const auto& item : *results) {
        const auto* track = dynamic_cast<const PeravoTrack*>(item.get());
        if (!track || track->itemType() != PeravoDataTypeTrack) continue;
        io.out << track->title().value_or("?") << " - " << track->artistName().value_or("?") << " - "
               << track->albumName().value_or("?") << '\n';
    }
}

void VQRecognizeCommand::printSummary(const VQRecognitionRun& run, VQCommandIO& io) {
    const auto& handler = run.handler();
    // The stored search's ID is the one the other commands take.
    auto searchID = [&handler] {
        // The sync ID exists only once there is a stored query; until then the handler's search ID
        // stands in, and "none" when there is neither. Used for Found only, as it needs a handler.
        const auto stored = handler->currentQuery() ? handler->currentQuery()->syncID() : std::nullopt;
        return stored.value_or(handler->searchId().value_or("none"));
    };
    switch (run.outcome()) {
    case Outcome::Found:
        // Checked before the counts, so an answer that was not stored is never announced as found;
        // exitCodeFor gives 2 for the same case. A resent search still has its pending entry, a
        // new one has nothing left.
        if (!run.historyStored()) {
            io.err << "varnello: the answer could not be added to the history (is the disk full?): "
                   << (run.isResend() ? "the search stays pending (varnello resend sends it again)\n" : "the search is lost\n");
            break;
        }
        // With 0 tracks and a station it says "a station found", with 0 tracks and no station "0
        // tracks found", and with 1 track "1 track found".
        if (handler->countOfFoundTracks() == 0 && !stationsOf(handler->itemList().get()).empty())
            io.err << "varnello: a station found (search " << searchID() << ")\n";
        else
            io.err << "varnello: " << handler->countOfFoundTracks() << (handler->countOfFoundTracks() == 1 ? " track" : " tracks")
                   << " found (search " << searchID() << ")\n";
        break;
    case Outcome::NoResult: io.err << "varnello: no result\n"; break;
    case Outcome::Message: break;
    case Outcome::Failed:
        io.err << "varnello: the search failed: " << run.failureReason() << '\n';
        // A pending search can be sent again, so that is said first. The loss is reported only
        // when there is no pending query and storing failed; otherwise the reason above stands
        // alone.
        if (run.pendingQuery())
            io.err << "varnello: the search is kept as pending (varnello resend sends it again)\n";
        else if (!run.historyStored())
            io.err << "varnello: the recording could not be kept (is the disk full?): the search is lost\n";
        break;
    case Outcome::Running: io.err << "varnello: the search did not finish in time\n"; break;
    }
}

// The text is written before the PNG, so it is out even when the drawing fails. A page that is not
// ready in time is no error: it is noted and shown as it stands.
platform::Status VQRecognizeCommand::showResult(const VQRecognitionRun& run, const Options& options, VQCommandIO& io) {
    const auto page = run.shownPage();
    const auto presenter = VQSearchResultPresenter::installed();
    auto ready = [&] {
        // Layout runs at each look, so that readiness is judged on a laid-out window.
        if (auto window = platform::Window::keyWindow()) window->layoutIfNeeded();
        // Without an opened page or an installed presenter there is nothing to wait for, and the
        // first look succeeds.
        return !page || !presenter || presenter->isResultPageReady(page);
    };
    if (!io.wait(ready, kDrawingWait))
        io.err << "varnello: the result page did not finish loading in " << kDrawingWait << " s: shown as it is\n";
    auto window = platform::Window::keyWindow();
    if (!window) return platform::Error("VarnelloErrorDomain", 2, "the application shows no window");
    // Laid out once more, because the wait may have ended by timeout with content still arriving;
    // the dump and the drawing then see the same layout.
    window->layoutIfNeeded();
    if (options.text) io.out << platform::ViewDump::dump(*window) << std::flush;
    if (options.png.empty()) return platform::Status::success();
    if (auto drawn = platform::ViewRenderer::renderToPNG(*window, options.png, kDrawingScale); !drawn)
        return platform::Error("VarnelloErrorDomain", 2, options.png.string() + ": " + drawn.error().localizedDescription());
    return platform::Status::success();
}

// Failures before the run starts are written to the error stream even with JSON asked for: the
// output stays empty and the exit code is 2.
int VQRecognizeCommand::run(const Options& options, VQCommandIO& io) {
    VQHeadlessApplication application;
    if (auto launched = application.launch(); !launched) {
        io.err << "varnello: " << launched.error().localizedDescription() << '\n';
        return Failure;
    }
    // This wait has its own 120 s, apart from the 120 s for the recognition below, so the two
    // together can take 240 s.
    if (!application.waitForDataMigration(io.wait, kMaximumWait)) {
        io.err << "varnello: the data migration did not finish\n";
        return Failure;
    }
    auto manager = VQSession::sharedInstance()->audioManager();
    if (auto input = useInput(options, *manager); !input) {
        io.err << "varnello: " << (options.listen ? std::string("no sound device") : options.file.string()) << ": "
               << input.error().localizedDescription() << '\n';
        return Failure;
    }

    const std::string searchHost = VQServerHosts::searchHost();
    auto run = VQRecognitionRun::live(manager, searchHost);
    std::shared_ptr<platform::Timer> ticker;
    // The answer is printed the moment it is read; the history follows.
    bool answerShown = false;
    // The handler uses this function's locals by reference, among them the ticker, which is still
    // null if the answer arrives before it is scheduled. The ticker is cancelled and its line
    // erased before printing, so that progress does not mix with the answer.
    run->setAnswerHandler([&](Outcome answered) {
        answerShown = true;
        if (ticker) ticker->cancel();
        if (io.terminal) io.err << "\r\033[K" << std::flush;
        printAnswer(*run, answered, options.json, io);
        io.out << std::flush;
    });
    // The settled outcome ends the wait at once rather than at the waiter's next look.
    run->setSettledHandler([] { platform::RunLoop::main().stop(); });
    // Both handlers are set before this, so an answer or an end that comes during the start is not
    // missed.
    run->start();
    // On a terminal a second, plain PCM recording measures the level shown with the progress.
    std::shared_ptr<VQDAudioLevelMeter> meter;
    // Only for input paced in real time, and while capture runs: a file unit that has ended
    // would start again from its beginning, into the search as well.
    if (io.terminal && (options.listen || options.realtime) && manager->isRecording()) {
        meter = std::make_shared<VQDAudioLevelMeter>();
        manager->startSyncRecordingToAudioDestination(meter, VQDAudioEncoderOptions{.codecName = "wav", .sampleRate = 8000});
    }
    // May be called repeatedly: the exchange empties the meter, so the first call cancels the
    // recording and later ones do nothing. It is called from the ticker and again after the wait.
    auto stopMeter = [&] {
        if (meter) manager->cancelRecordingToAudioDestination(std::exchange(meter, nullptr), nullptr);
    };
    // Progress on a terminal only: the recording's end is reported by the capture unit.
    if (io.terminal && !answerShown)
        ticker = platform::RunLoop::main().schedule(
            0.2,
            [&, weakRun = std::weak_ptr(run)] {
                // A weak pointer, so that the ticker does not keep the run alive.
                auto current = weakRun.lock();
                if (!current || current->isDone()) return;
                auto transaction = current->transaction();
                // Once recording ends the meter is let go, and the progress line changes from the
                // level to the state of the answer.
                if (!transaction->isRecording()) stopMeter();
                if (!transaction->streamer()) return;
                char line[256];
                // Counted afresh from the whole upload at each tick, five times a second.
                const double sent = secondsInUpload(transaction->streamer()->streamedFileData());
                // A pending retry takes precedence over the listening line. Seconds are rounded
                // up, so 2.1 shows as 3 and 0 does not appear before the time is up.
                if (const auto left = transaction->streamer()->retrySecondsLeft())
                    std::snprintf(line, sizeof line, "\rno answer from the search server %s: retrying, %.0f s left\033[K",
                                  searchHost.c_str(), std::ceil(*left));
                else if (meter)
                    std::snprintf(line, sizeof line, "\rListening: %.1f s sent, level %.0f dB\033[K", sent,
                                  meter->takePeakDecibels());
                else
                    std::snprintf(line, sizeof line, "\rListening: %.1f s sent, %s\033[K", sent,
                                  current->handler() ? "answer received" : "waiting for the answer");
                // Each line starts with a carriage return and ends by clearing to the line's end,
                // so a shorter text leaves nothing of a longer one behind.
                io.err << line << std::flush;
            },
            0.2);
    io.wait([&] { return run->isDone(); }, kMaximumWait);
    // The ticker goes before the line is erased, or a later tick could draw it again among the
    // results.
    if (ticker) ticker->cancel();
    stopMeter();
    if (io.terminal) io.err << "\r\033[K" << std::flush;
    // Reached when the time ran out. What follows asks the run again, so it reports the state
    // after the cancel.
    if (!run->isDone()) run->cancel();

    // No answer was read, as after a failure or a timeout; the outcome is printed now, so JSON
    // output still gets its one object.
    if (!answerShown) printAnswer(*run, run->outcome(), options.json, io);
    if (!options.json) printSummary(*run, io);
    if (options.saveUnmatched && run->outcome() == Outcome::NoResult) saveUnmatched(*run, io);
    // Only a stored search is waited for; one missing from the history has nothing to sync.
    if (run->outcome() == Outcome::Found && run->historyStored()) sendToSync(*run, io);
    // A run still not done after the cancel counts as a failure, whatever its outcome says.
    int code = run->isDone() ? exitCodeFor(*run) : Failure;
    if (!options.png.empty() || options.text) {
        if (auto shown = showResult(*run, options, io); !shown) {
            io.err << "varnello: " << shown.error().localizedDescription() << '\n';
            // A drawing that fails overrides even a found result, though the tracks have been
            // printed by then.
            code = Failure;
        }
    }
    // A file that ended leaves its capture thread finished but not joined: join it before exit.
    manager->audioIO()->stopCapture();
    // Comes last, since the sync wait, the page and the capture above still use the application's
    // session, window and audio manager.
    application.terminate();
    return code;
}
