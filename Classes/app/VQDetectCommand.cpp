#include "Classes/app/VQDetectCommand.h"

#include "VQQuillo/VQAudioManager.h"
#include "VQQuillo/VQDAudioEventDetector.h"
#include "platform/media/AudioCaptureUnit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Frames (10 ms) of non-voice that end speech and that are kept after it: the voice search's 1.5 s.
constexpr unsigned long kEndFrames = 150;

std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

// Prints the events as they come, on the main thread, and starts the next detection the way
// a voice search does: end points after the phrase, and after an end the phrase again (or the
// next utterance's end points).
class EventPrinter : public VQDAudioEventDetectorDelegate {
public:
    EventPrinter(VQCommandIO& io, bool spotter) : io_(io), spotter_(spotter) {}

    void eventDetectorDidReceiveAudioEvent(VQDAudioEventDetector* detector, unsigned long event) override {}
    void eventDetectorDidReceiveAudioEventWithTiming(VQDAudioEventDetector* detector,
                                                     const VQDAudioEventTiming& timing) override {
        switch (timing.event) {
        case VQDAudioEventHotPhrase:
            io_.out << secondsText(timing.decidedAt) << "  wake phrase\n";
            phrase_ = true;
            detector->startDetectingEndpoints();
            break;
        case VQDAudioEventVoiceStarted:
            io_.out << secondsText(timing.speechStart) << "  voice start\n";
            speech_ = true;
            break;
        case VQDAudioEventEndOfSpeech:
            io_.out << secondsText(timing.speechEnd) << "  end of speech (speech from " << secondsText(timing.speechStart)
                    << ", decided at " << secondsText(timing.decidedAt) << ")\n";
            speech_ = true;
            if (spotter_)
                detector->startDetectingHotPhrase();
            else
                detector->startDetectingEndpoints();
            break;
        default: break;
        }
        io_.out.flush();
    }

    bool heardSpeech() const { return speech_; }
    bool heardPhrase() const { return phrase_; }

private:
    VQCommandIO& io_;
    bool spotter_;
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
    if (options.spotter)
        detector->startDetectingHotPhrase();
    else
        detector->startDetectingEndpoints();

    Completion started;
    manager->startListeningWithCompletionHandler(started.handler());
    if (!io.wait([&] { return started.called; }, kMaximumWait) || started.error) {
        io.err << "varnello: listening did not start"
               << (started.error ? ": " + started.error->localizedDescription() : std::string()) << '\n';
        manager->removeAudioDestination(detector);
        return Failure;
    }

    auto ended = std::make_shared<std::atomic<bool>>(false);
    auto pad = std::make_shared<QuietPad>(fileRate);
    auto status = capture->start(
        [manager, pad](const std::int16_t* samples, std::size_t count) {
            pad->add(samples, count);
            manager->writeRawAudioData(pcm(samples, count));
        },
        [ended] { *ended = true; });
    bool ok = static_cast<bool>(status) && io.wait([&] { return ended->load(); }, kMaximumWait);
    if (!status) io.err << "varnello: " << options.file.string() << ": " << status.error().localizedDescription() << '\n';
    capture->stop();
    if (ok) {
        // The end rule needs non-voice after the speech: quiet, in the pieces a capture sends.
        const std::size_t piece = platform::AudioCaptureUnit::kFramesPerBuffer;
        const auto silence = pad->make(static_cast<std::size_t>(kTrailingSilence * fileRate) + piece);
        for (std::size_t at = 0; at + piece <= silence.size(); at += piece)
            manager->writeRawAudioData(pcm(silence.data() + at, piece));
    }

    Completion stopped;
    manager->stopListeningWithCompletionHandler(stopped.handler());
    bool caughtUp = false;
    const bool settled = io.wait([&] { return stopped.called; }, kMaximumWait);
    // Behind the analysis of everything sent, and behind the events it delivered.
    detector->audioSourceRunBlockWhenCaughtUp(nullptr, [&] { caughtUp = true; });
    io.wait([&] { return caughtUp; }, kMaximumWait);
    manager->removeAudioDestination(detector);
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
