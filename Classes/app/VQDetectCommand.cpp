#include "Classes/app/VQDetectCommand.h"

#include "VQQuillo/VQAudioManager.h"
#include "VQQuillo/VQDAudioEventDetector.h"
#include "VQQuillo/VQMainQueue.h"
#include "platform/media/AudioCaptureUnit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Frames (10 ms) of non-voice that end speech and that are kept after it: the voice search's 1.5 s.
constexpr unsigned long kEndFrames = 150;

std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

// Takes the events on the main thread and starts the next detection the way a voice search
// does: end points after the phrase, and after an end the phrase again (or the next
// utterance's end points). With the spotter a second detector only spots, and is set to spot
// again after each phrase, so every phrase in the file is heard even while the first detector
// follows the speech after an earlier one (its own spots only lead it on to that speech). The
// two detectors run apart, so with the spotter the lines are kept and printed in the order of
// their times once the file is done; without it each is printed as it comes.
class EventPrinter : public VQDAudioEventDetectorDelegate {
public:
    EventPrinter(VQCommandIO& io, bool spotter) : io_(io), spotter_(spotter) {}

    void setSpotOnly(const VQDAudioEventDetector* detector) { spotOnly_ = detector; }
    // Where the file ends: what follows is the quiet pad, in which no speech starts.
    void setFileEnd(double seconds) { fileEnd_ = seconds; }

    void eventDetectorDidReceiveAudioEvent(VQDAudioEventDetector* detector, unsigned long event) override {}
    void eventDetectorDidReceiveAudioEventWithTiming(VQDAudioEventDetector* detector,
                                                     const VQDAudioEventTiming& timing) override {
        ++events_;
        if (detector == spotOnly_) {
            if (timing.event != VQDAudioEventHotPhrase) return;
            emit(timing.decidedAt, "  wake phrase\n");
            phrase_ = true;
            detector->startDetectingHotPhrase();
            return;
        }
        switch (timing.event) {
        case VQDAudioEventHotPhrase: detector->startDetectingEndpoints(); break;
        case VQDAudioEventVoiceStarted:
            // A detection restarted in the pad can take its first frames for a start.
            if (fileEnd_ && timing.speechStart >= *fileEnd_) break;
            emit(timing.speechStart, "  voice start\n");
            speech_ = true;
            break;
        case VQDAudioEventEndOfSpeech:
            if (!fileEnd_ || timing.speechStart < *fileEnd_) {
                emit(timing.speechEnd, "  end of speech (speech from " + secondsText(timing.speechStart) + ", decided at " +
                                           secondsText(timing.decidedAt) + ")\n");
                speech_ = true;
            }
            if (spotter_)
                detector->startDetectingHotPhrase();
            else
                detector->startDetectingEndpoints();
            break;
        default: break;
        }
    }

    // The kept lines, earliest first.
    void printKept() {
        std::stable_sort(kept_.begin(), kept_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [seconds, text] : kept_) io_.out << secondsText(seconds) << text;
        io_.out.flush();
        kept_.clear();
    }

    bool heardSpeech() const { return speech_; }
    bool heardPhrase() const { return phrase_; }
    unsigned long events() const { return events_; }

private:
    void emit(double seconds, const std::string& text) {
        if (spotter_) {
            kept_.emplace_back(seconds, text);
            return;
        }
        io_.out << secondsText(seconds) << text;
        io_.out.flush();
    }

    VQCommandIO& io_;
    bool spotter_;
    const VQDAudioEventDetector* spotOnly_ = nullptr;
    std::optional<double> fileEnd_;
    std::vector<std::pair<double, std::string>> kept_;
    unsigned long events_ = 0;
    bool speech_ = false;
    bool phrase_ = false;
};

// Waits on the main loop for a completion handler's error.
struct Completion {
    bool called = false;
    std::optional<platform::Error> error;
    VQAudioManager::CompletionHandler handler() {
        return [this](std::optional<platform::Error> e) {
            error = std::move(e);
            called = true;
        };
    }
};

// Quiet to follow the file with, like the file when nobody speaks: the detector measures
// quiet against the audio's first frame, so when the file opens quietly the pad is noise at
// the opening's level; when it opens loud (speech from its first moment), digital silence.
class QuietPad {
public:
    explicit QuietPad(unsigned rate) : window_(std::max(rate / 10, 1u)) {}

    // On the capture thread: the power of each 100 ms of the file.
    void add(const std::int16_t* samples, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            sum_ += static_cast<double>(samples[i]) * samples[i];
            if (++filled_ == window_) {
                powers_.push_back(sum_ / static_cast<double>(window_));
                sum_ = 0;
                filled_ = 0;
            }
        }
    }

    // Once the capture has stopped: how many samples the file had.
    std::size_t samples() const { return powers_.size() * window_ + filled_; }

    std::vector<std::int16_t> make(std::size_t count) const {
        std::vector<std::int16_t> out(count, 0);
        if (powers_.empty()) return out;
        std::vector<double> sorted = powers_;
        std::sort(sorted.begin(), sorted.end());
        // Within 3 dB of the file's quietest tenth, the opening is the file's silence.
        if (powers_.front() > 2.0 * sorted[sorted.size() / 10] || powers_.front() <= 0) return out;
        std::mt19937 random(1);
        std::normal_distribution<double> noise(0.0, std::sqrt(powers_.front()));
        for (auto& s : out) s = static_cast<std::int16_t>(std::clamp(noise(random), -32768.0, 32767.0));
        return out;
    }

private:
    std::size_t window_;
    std::vector<double> powers_;
    double sum_ = 0;
    std::size_t filled_ = 0;
};

using Detectors = std::vector<std::shared_ptr<VQDAudioEventDetector>>;

// Runs the block on the main queue once every detector has analysed what it was sent so far,
// behind the events they sent before it.
void whenCaughtUp(const Detectors& detectors, std::function<void()> block) {
    auto left = std::make_shared<std::size_t>(detectors.size());
    for (const auto& detector : detectors)
        detector->audioSourceRunBlockWhenCaughtUp(nullptr, [left, block] {
            if (--*left == 0) block();
        });
}

// The last stage of the fan-out, after the detectors: it lets the file's next piece go only once
// the detectors have analysed this one and the main queue has taken the events it raised. An
// idle detector lets audio go by (as it does a microphone's), and an event restarts it from the
// main queue, so a file read faster than the main queue answers would lose the audio between a
// phrase and its restart on a busy machine. Held this way, a file is heard as a microphone is.
class PieceGate : public VQAudioDestination, public std::enable_shared_from_this<PieceGate> {
public:
    explicit PieceGate(Detectors detectors) : detectors_(std::move(detectors)) {}

    // On the capture thread: true once `pieces` pieces have been taken, false after `timeout`.
    bool waitForPieces(unsigned long pieces, std::chrono::seconds timeout) {
        std::unique_lock lock(mutex_);
        return taken_.wait_for(lock, timeout, [&] { return piecesTaken_ >= pieces; });
    }

    void audioSourceWillBeginSending(VQAudioSource*) override {}
    void audioSourceAvailableData(VQAudioSource*, VQAudioData) override {
        whenCaughtUp(detectors_, [self = shared_from_this()] {
            std::lock_guard lock(self->mutex_);
            ++self->piecesTaken_;
            self->taken_.notify_all();
        });
    }
    void audioSourceDidFinishSending(VQAudioSource*, FinishHandler completion) override {
        if (completion) dispatch_main_queue([completion = std::move(completion)] { completion(true); });
    }
    void audioSourceDidCancel(VQAudioSource*, CancelHandler completion) override {
        if (completion) dispatch_main_queue(std::move(completion));
    }
    void audioSourceRunBlockWhenCaughtUp(VQAudioSource*, Block block) override {
        if (block) dispatch_main_queue(std::move(block));
    }

private:
    Detectors detectors_;
    std::mutex mutex_;
    std::condition_variable taken_;
    unsigned long piecesTaken_ = 0;
};

VQAudioData pcm(const std::int16_t* samples, std::size_t count) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples);
    return std::make_shared<const platform::Data>(bytes, bytes + count * 2);
}

} // namespace

int VQDetectCommand::run(const Options& options, VQCommandIO& io) {
    auto unit = platform::AudioCaptureUnit::fromFile(options.file, platform::AudioCaptureUnit::Pacing::AsFastAsPossible);
    if (!unit) {
        io.err << "varnello: " << options.file.string() << ": " << unit.error().localizedDescription() << '\n';
        return Failure;
    }
    auto capture = std::move(unit).value();
    const unsigned fileRate = capture->sampleRate();

    auto manager = VQAudioManager::instance();
    manager->configureWithPreferredInputSampleRate(fileRate, 16000, false, false, false, true);
    auto detector = std::make_shared<VQDAudioEventDetector>(kEndFrames, kEndFrames, manager->outputSampleRate());
    auto printer = std::make_shared<EventPrinter>(io, options.spotter);
    detector->setDelegate(printer);
    manager->addAudioDestination(detector);
    std::shared_ptr<VQDAudioEventDetector> spotting;
    if (options.spotter) {
        spotting = std::make_shared<VQDAudioEventDetector>(kEndFrames, kEndFrames, manager->outputSampleRate());
        spotting->setDelegate(printer);
        printer->setSpotOnly(spotting.get());
        manager->addAudioDestination(spotting);
        spotting->startDetectingHotPhrase();
        detector->startDetectingHotPhrase();
    } else {
        detector->startDetectingEndpoints();
    }
    const Detectors detectors = spotting ? Detectors{detector, spotting} : Detectors{detector};
    auto gate = std::make_shared<PieceGate>(detectors);
    manager->addAudioDestination(gate);
    // The detectors and the gate leave the manager on every way out, and what was heard is printed.
    const auto removeDetectors = [&] {
        manager->removeAudioDestination(detector);
        if (spotting) manager->removeAudioDestination(spotting);
        manager->removeAudioDestination(gate);
        printer->printKept();
    };

    Completion started;
    manager->startListeningWithCompletionHandler(started.handler());
    if (!io.wait([&] { return started.called; }, kMaximumWait) || started.error) {
        io.err << "varnello: listening did not start"
               << (started.error ? ": " + started.error->localizedDescription() : std::string()) << '\n';
        removeDetectors();
        return Failure;
    }

    auto ended = std::make_shared<std::atomic<bool>>(false);
    auto pad = std::make_shared<QuietPad>(fileRate);
    // A main queue that stops answering (it is behind a wait that gave up) lets the file go on ungated.
    auto gated = std::make_shared<std::atomic<bool>>(true);
    auto piecesSent = std::make_shared<unsigned long>(0);
    auto status = capture->start(
        [manager, pad, gate, gated, piecesSent](const std::int16_t* samples, std::size_t count) {
            pad->add(samples, count);
            manager->writeRawAudioData(pcm(samples, count));
            ++*piecesSent;
            if (*gated && !gate->waitForPieces(*piecesSent, std::chrono::seconds(kPieceWait))) *gated = false;
        },
        [ended] { *ended = true; });
    bool ok = static_cast<bool>(status) && io.wait([&] { return ended->load(); }, kMaximumWait);
    if (!status) io.err << "varnello: " << options.file.string() << ": " << status.error().localizedDescription() << '\n';
    capture->stop();
    if (ok) {
        printer->setFileEnd(static_cast<double>(pad->samples()) / fileRate);
        // The end rule needs non-voice after the speech: quiet, in the pieces a capture sends.
        const std::size_t piece = platform::AudioCaptureUnit::kFramesPerBuffer;
        const auto silence = pad->make(static_cast<std::size_t>(kTrailingSilence * fileRate) + piece);
        for (std::size_t at = 0; at + piece <= silence.size(); at += piece)
            manager->writeRawAudioData(pcm(silence.data() + at, piece));
    }

    Completion stopped;
    manager->stopListeningWithCompletionHandler(stopped.handler());
    const bool settled = io.wait([&] { return stopped.called; }, kMaximumWait);
    // Behind the analysis of everything sent, and behind the events it delivered; an event
    // starts the next detection over the audio still queued, so wait again until none comes.
    for (unsigned long seen = ~0ul; seen != printer->events();) {
        seen = printer->events();
        // Shared: a block that comes after a timed-out wait still has its flag.
        auto caughtUp = std::make_shared<bool>(false);
        whenCaughtUp(detectors, [caughtUp] { *caughtUp = true; });
        if (!io.wait([&] { return *caughtUp; }, kMaximumWait)) break;
    }
    removeDetectors();
    if (!ok || !settled) {
        io.err << "varnello: the file did not play to its end\n";
        return Failure;
    }
    if (options.spotter ? !printer->heardPhrase() : !printer->heardSpeech()) {
        io.err << "varnello: " << (options.spotter ? "no wake phrase in " : "no speech in ") << options.file.string() << '\n';
        return NoSpeech;
    }
    return Found;
}
