/*
 * Turns a stream of captured audio into wake-phrase, voice-start and end-of-speech events. The
 * source's thread appends bytes to remainderArray_ and queues a pass; the pass, on the detector
 * queue, takes blocks off the list, feeds the spotter or the voice-activity detector according to
 * the mode, and posts events to the main queue. samplesConsumed_ counts what the passes have taken
 * and is the common clock for event times and for the phrase mark in the held audio. A stream has
 * to begin with audioSourceWillBeginSending, which resets the list and that clock together.
 */
#include "VQQuillo/VQDAudioEventDetector.h"

#include "QuilloSDK/Quillo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr unsigned kSpotterRate = 16000;
// Spare blocks kept by a stream's block list: 2.5 s of backlog before it allocates.
constexpr std::uint32_t kSpareBlocks = 20;

// The option is tested on each call, but the caller has already built the string by then, so keep
// this off paths that run for each sample.
void trace(const std::string& line) {
    if (Quillo::loggingOptions() & QuilloLoggingOptionEventTrace) Quillo::cacheLogContent(line);
}

} // namespace

VQDAudioEventDetector::VQDAudioEventDetector(unsigned long frameLength, unsigned long endFrameDelay, double inputSampleRate,
                                             DbnAmBase* model)
    : detectorQueue_(platform::DispatchQueue::create(std::string(kVQQueueLabelPrefix) + ".audioeventdetector")),
      spotter_(std::make_unique<WakeupPhraseSpotter>(model)) {
    // The rate has to be stored before blockBytes() reads it below. The list starts without spare
    // blocks; they are added when a stream begins.
    setFrameLength(frameLength);
    setEndFrameDelay(endFrameDelay);
    setInputSampleRate(inputSampleRate);
    remainderArray_ = std::make_unique<VQLocklessBlockList>(blockBytes(), 0);
    heldAudio_ = std::make_shared<VQHeldAudio>(
        inputSampleRate > 0 && inputSampleRate < 1e7 ? static_cast<std::uint32_t>(inputSampleRate) : 0);
}

VQDAudioEventDetector::~VQDAudioEventDetector() = default;

// The mutex keeps a concurrent setDelegate from changing the weak pointer while it is being
// locked. The result is null once the delegate is gone, and otherwise keeps it alive for the
// caller.
std::shared_ptr<VQDAudioEventDetectorDelegate> VQDAudioEventDetector::delegate() const {
    std::lock_guard lock(delegateMutex_);
    return delegate_.lock();
}

void VQDAudioEventDetector::setDelegate(std::weak_ptr<VQDAudioEventDetectorDelegate> delegate) {
    std::lock_guard lock(delegateMutex_);
    delegate_ = std::move(delegate);
}

std::uint32_t VQDAudioEventDetector::blockBytes() const {
    const double rate = inputSampleRate();
    // A rate no capture has (negative, not a number, absurdly high) gets the list's default block.
    if (!(rate > 0 && rate < 1e7)) return 0;
    // Truncating to whole samples before doubling keeps the size even, so no 16-bit sample is
    // split between blocks: 44100 Hz gives 5512 samples and 11024 bytes, 16000 Hz gives 2000
    // samples and 4000 bytes.
    return 2 * static_cast<std::uint32_t>(rate * 0.125);
}

const char* VQDAudioEventDetector::modeName(unsigned long mode) {
    switch (mode) {
    case VQDAudioEventDetectorModeIdle: return "Idle";
    case VQDAudioEventDetectorModeAwaitHotPhrase: return "AwaitHotPhrase";
    case VQDAudioEventDetectorModeAwaitAudioStart: return "AwaitAudioStart";
    case VQDAudioEventDetectorModeAwaitAudioEnd: return "AwaitAudioEnd";
    default: return "Unknown";
    }
}

void VQDAudioEventDetector::setMode(unsigned long mode) {
    trace(std::string("QLSDK: Changing Mode from ") + modeName(mode_.load()) + " to " + modeName(mode));
    mode_ = mode;
}

void VQDAudioEventDetector::onQueue(std::function<void()> work) {
    // The work lambdas capture a bare this; the self held here is what keeps it valid until they
    // have run.
    detectorQueue_->async([self = shared_from_this(), work = std::move(work)] { work(); });
}

void VQDAudioEventDetector::restartSpotter() {
    spotter_->restart();
    // The converter's phase belongs to the audio of the previous run.
    spotterConverter_.reset();
}

void VQDAudioEventDetector::startDetectingHotPhrase() {
    // Raised on the caller's thread, before the work is queued, so audio arriving before the mode
    // changes is still kept. A count rather than a flag, since several starts can be queued at
    // once.
    ++startsQueued_;
    onQueue([this] {
        queueChecker_.checkCalledOnValidSequence();
        trace("QLSDK: startDetectingHotPhrase");
        // Spotting again: no query is coming for the phrase before.
        heldAudio_->clearMark();
        setMode(VQDAudioEventDetectorModeAwaitHotPhrase);
        restartSpotter();
        // Lowered after the mode is set; the other order would leave a moment in which the
        // detector looks idle and incoming audio is dropped.
        --startsQueued_;
        // Audio kept from before the start is not left waiting for the next piece to arrive.
        runPhraseSpotting();
    });
}

void VQDAudioEventDetector::startDetectingEndpoints() {
    ++startsQueued_;
    onQueue([this] {
        queueChecker_.checkCalledOnValidSequence();
        setMode(VQDAudioEventDetectorModeAwaitAudioStart);
        vad_ = std::make_unique<VoiceActivityDetection>();
        vadParams_ = std::make_unique<VoiceActivityDetectionParams>();
        // The rate is remembered for this run, so deliver converts frames to seconds with the rate
        // the detector was set up with.
        vadRate_ = inputSampleRate();
        vadParams_->init(static_cast<std::int32_t>(vadRate_));
        // Here frameLength() is a number of silent frames, not the frame size; the size in samples
        // is vadParams_->frameLength, which deliver uses.
        vadParams_->endSilenceFrames = static_cast<std::int32_t>(frameLength());
        vadParams_->endFrameDelay = static_cast<std::int32_t>(endFrameDelay());
        // The detector counts its frames from zero in each run, so the run's position in the
        // stream is kept to turn them into stream times.
        vadStartSample_ = samplesConsumed_;
        --startsQueued_;
        runEndpointDetection();
    });
}

// Runs behind the passes already queued, so an event they have posted to the main queue can still
// reach the delegate after this call. Unread blocks stay in the list, and the next start in the
// same stream reads them.
void VQDAudioEventDetector::cancelAllDectection() {
    onQueue([this] {
        queueChecker_.checkCalledOnValidSequence();
        trace("QLSDK: Cancel All Detection");
        setMode(VQDAudioEventDetectorModeIdle);
        vad_.reset();
        vadParams_.reset();
        restartSpotter();
    });
}

double VQDAudioEventDetector::seconds(long samples) const {
    const double rate = inputSampleRate();
    return rate > 0 ? static_cast<double>(samples) / rate : 0.0;
}

void VQDAudioEventDetector::runPhraseSpotting() {
    queueChecker_.checkCalledOnValidSequence();
    const unsigned rate = static_cast<unsigned>(inputSampleRate());
    while (true) {
        const std::uint8_t* bytes = nullptr;
        const std::uint32_t length = remainderArray_->getHeadBlockData(&bytes);
        if (length == 0 || !bytes) return;
        converted_.resize(length / 2);
        // The pointer leads into the list's own block, so the samples are copied out before
        // removeHeadBlock gives that block back.
        std::memcpy(converted_.data(), bytes, converted_.size() * 2);
        remainderArray_->removeHeadBlock();
        // Counted before conversion, at the input rate: a 125 ms block at 48000 Hz adds 6000,
        // although the spotter gets about 2000 samples. The held audio's positions use the same
        // scale.
        samplesConsumed_ += static_cast<long>(converted_.size());
        if (rate != kSpotterRate && rate > 0) {
            // The spotter's front end is built for 16 kHz.
            if (!spotterConverter_) {
                auto converter = quillo::SpeexDspConverter::create(rate, kSpotterRate);
                if (converter) spotterConverter_ = std::move(converter).value();
            }
            if (spotterConverter_) {
                std::vector<std::int16_t> at16k;
                spotterConverter_->process(converted_.data(), converted_.size(), at16k);
                converted_ = std::move(at16k);
            }
        }
        spotter_->processShort(converted_.data(), static_cast<unsigned>(converted_.size()));
        // Tested after each block, so the marked position is the end of the block in which the
        // phrase was recognized: 6000 if that is the third block at 16000 Hz.
        if (spotter_->phraseSpotted()) {
            // Marked before the detector goes idle, so the audio after the phrase keeps coming.
            heldAudio_->markPhraseEnd(static_cast<std::uint64_t>(samplesConsumed_));
            setMode(VQDAudioEventDetectorModeIdle);
            deliver(VQDAudioEventHotPhrase);
            // Later blocks are left in the list, where a following startDetectingEndpoints finds
            // them.
            return;
        }
    }
}

void VQDAudioEventDetector::runEndpointDetection() {
    queueChecker_.checkCalledOnValidSequence();
    // Without a detector, before the first endpoint start or after a cancel, the pass ends without
    // taking blocks.
    while (vad_) {
        const std::uint8_t* bytes = nullptr;
        const std::uint32_t length = remainderArray_->getHeadBlockData(&bytes);
        if (length == 0 || !bytes) return;
        converted_.resize(length / 2);
        std::memcpy(converted_.data(), bytes, converted_.size() * 2);
        int voiceLength = 0;
        const bool ended = vad_->SequentialEndPointDecisionWithBufferedAudio(*vadParams_, converted_.data(),
                                                                             static_cast<int>(converted_.size()), voiceLength);
        remainderArray_->removeHeadBlock();
        samplesConsumed_ += static_cast<long>(converted_.size());
        const unsigned long current = mode();
        // The end is tested before the start, so speech that begins and ends within one block
        // gives EndOfSpeech with no VoiceStarted before it. Delegates must not count on the pair.
        if (ended) {
            if (current == VQDAudioEventDetectorModeAwaitAudioStart || current == VQDAudioEventDetectorModeAwaitAudioEnd) {
                setMode(VQDAudioEventDetectorModeIdle);
                deliver(VQDAudioEventEndOfSpeech);
                return;
            }
            // The mode can be changed from another thread; an end found after it has left both
            // waiting modes raises no event.
            continue;
        }
        // Silence alone moves the search start, so voice counts only with a voice label after it.
        if (vad_->getFirstVoiceSample() > 0 && vad_->getVoiceStartFrame() > 0 &&
            current == VQDAudioEventDetectorModeAwaitAudioStart) {
            // Leaving AwaitAudioStart is what limits VoiceStarted to one per run, since the
            // condition above requires that mode.
            setMode(VQDAudioEventDetectorModeAwaitAudioEnd);
            deliver(VQDAudioEventVoiceStarted);
            // The end is looked for in the audio already queued, not only in audio yet to come.
        }
    }
}

// Times are worked out here because the voice detector belongs to this queue; the main queue gets
// a finished copy.
void VQDAudioEventDetector::deliver(unsigned long event) {
    VQDAudioEventTiming timing;
    timing.event = event;
    timing.decidedAt = seconds(samplesConsumed_);
    // Starting phrase spotting does not drop an earlier run's detector, so a phrase event has to
    // skip its stale frames.
    if (vad_ && event != VQDAudioEventHotPhrase) {
        const double rate = vadRate_ > 0 ? vadRate_ : 1.0;
        const double start = seconds(vadStartSample_);
        const int frameLength = vadParams_->frameLength;
        const int startFrame = event == VQDAudioEventVoiceStarted ? vad_->getVoiceStartFrame() : vad_->segmentFirstFrame;
        // Frames become seconds from the stream's beginning: a run begun at 1.0 s with voice from
        // frame 30, at 160 samples per frame and 16000 Hz, gives 1.0 + 30 * 160 / 16000 = 1.3 s. A
        // negative frame counts as 0.
        timing.speechStart = start + static_cast<double>(std::max(startFrame, 0)) * frameLength / rate;
        timing.speechEnd = start + static_cast<double>(vad_->segmentEndFrame) * frameLength / rate;
    }
    auto delegate = this->delegate();
    // With no delegate the event is dropped, though the mode change made before it stands.
    if (!delegate) return;
    dispatch_main_queue([self = shared_from_this(), delegate, timing] {
        if (delegate->respondsToDidReceiveAudioEvent()) delegate->eventDetectorDidReceiveAudioEventWithTiming(self.get(), timing);
    });
}

void VQDAudioEventDetector::audioSourceWillBeginSending(VQAudioSource* source) {
    // The consumer must be idle while the list is reset: wait for the queued work.
    detectorQueue_->sync([this] {
        remainderArray_->resetWithBlockSize(blockBytes(), kSpareBlocks);
        samplesConsumed_ = 0;
        vadStartSample_ = 0;
        heldAudio_->beginStream();
    });
}

void VQDAudioEventDetector::audioSourceAvailableData(VQAudioSource* source, VQAudioData data) {
    // Read before the pass is queued: with the detector idle, no start pending and no phrase audio
    // wanted, the bytes are dropped.
    const bool listening = mode() != VQDAudioEventDetectorModeIdle || startsQueued_ > 0;
    if (data && !data->empty()) {
        if (listening) remainderArray_->appendBytes(data->data(), static_cast<std::uint32_t>(data->size()));
        // The same audio, so that its positions are the spotter's; and after a phrase also
        // while idle, for the query the phrase starts.
        if (listening || heldAudio_->wantsAudio()) heldAudio_->append(data, listening);
    }
    onQueue([this] {
        // The mode is read when the pass runs, not when the audio came, so a start or cancel
        // queued in between takes effect first.
        switch (mode()) {
        case VQDAudioEventDetectorModeAwaitHotPhrase: runPhraseSpotting(); break;
        case VQDAudioEventDetectorModeAwaitAudioStart:
        case VQDAudioEventDetectorModeAwaitAudioEnd: runEndpointDetection(); break;
        default: break;
        }
    });
}

void VQDAudioEventDetector::audioSourceSetInputSampleRate(VQAudioSource* source, std::uint32_t sampleRate) {
    heldAudio_->setSampleRate(sampleRate);
}

void VQDAudioEventDetector::audioSourceDidFinishSending(VQAudioSource* source, FinishHandler completionHandler) {
    // A query fed from the held audio ends with the stream, as one fed by the capture does.
    heldAudio_->finishStream(nullptr);
    if (!completionHandler) return;
    // The handler passes through both queues: behind the passes already queued, and then behind
    // the events those passes posted to the main queue.
    onQueue([completionHandler = std::move(completionHandler)]() mutable {
        dispatch_main_queue([completionHandler = std::move(completionHandler)] { completionHandler(true); });
    });
}

void VQDAudioEventDetector::audioSourceDidCancel(VQAudioSource* source, CancelHandler completionHandler) {
    heldAudio_->cancelStream(nullptr);
    if (completionHandler)
        onQueue(
            [completionHandler = std::move(completionHandler)]() mutable { dispatch_main_queue(std::move(completionHandler)); });
}

void VQDAudioEventDetector::audioSourceRunBlockWhenCaughtUp(VQAudioSource* source, Block block) {
    // Caught up means that the passes queued before this call have run and their events are ahead
    // of the block on the main queue.
    if (block) onQueue([block = std::move(block)]() mutable { dispatch_main_queue(std::move(block)); });
}
