#pragma once

#include "VQQuillo/VQAudioDestination.h"
#include "VQQuillo/VQMainQueue.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

// The recent audio of one detector's stream, held so that the query a wake phrase starts hears
// what was said after the phrase, however late that query starts. The detector feeds it what it
// queues for itself (on the source's thread) and marks where a phrase ended (on its queue); the
// query's encoder joins here instead of at the fan-out and gets the audio from the mark on, then
// the live stream, with nothing lost or repeated between the two. The phrase's own audio is not
// sent. Positions count the samples the detector queued for itself since the stream began (the
// spotter's own count); audio it did not queue has no position. At most kMaxSeconds are kept: a
// query later than that gets the newest of it. Any thread: every call holds the object's lock.
class VQ_EXPORT VQHeldAudio : public VQAudioSource {
public:
    static constexpr double kMaxSeconds = 30;

    explicit VQHeldAudio(std::uint32_t sampleRate);

    // The stream's side, as a fan-out calls its destinations. A joiner hears them too.
    void setSampleRate(std::uint32_t sampleRate);
    void beginStream();
    // queued: the detector queued the same audio for itself, so it counts in the positions.
    void append(const VQAudioData& data, bool queued);
    void finishStream(VQAudioDestination::FinishHandler completionHandler);
    void cancelStream(VQAudioDestination::CancelHandler completionHandler);
    std::uint64_t position() const;
    // Every sample appended since the stream began, queued or not.
    std::uint64_t samplesReceived() const;

    // Audio from this position on is for the query the phrase starts.
    void markPhraseEnd(std::uint64_t position);
    // No query is coming for the marked phrase.
    void clearMark();
    bool hasMark() const;
    // Whether audio is wanted beyond what the detector queues for itself: a mark or a joiner.
    bool wantsAudio() const;

    // The one joiner: the audio from the mark on (none without a mark), then the live stream. The
    // mark is used up. While the stream runs the joiner gets its rate and start at once.
    void join(std::shared_ptr<VQAudioDestination> destination);
    // The joiner is finished, as leaving a fan-out finishes it; the handler (may be empty) gets
    // on the main queue whether it was the joiner.
    void leave(const std::shared_ptr<VQAudioDestination>& destination, VQAudioDestination::FinishHandler completionHandler);

    bool implementsAudioDestinationDidCancel() const override { return true; }
    void audioDestinationDidCancel(VQAudioDestination* destination) override;

private:
    struct Piece {
        std::uint64_t start; // position of its first sample, when queued
        VQAudioData data;
        bool queued;
    };
    void trim();
    // The stream is over: nothing is held and the joiner, returned, is let go.
    std::shared_ptr<VQAudioDestination> endStream();

    // Recursive: a joiner may give up from inside a call that this object forwards.
    mutable std::recursive_mutex mutex_;
    std::uint32_t sampleRate_;
    bool began_ = false;
    std::uint64_t position_ = 0; // queued samples appended since the stream began
    std::uint64_t received_ = 0;
    std::uint64_t heldSamples_ = 0; // in pieces_
    std::deque<Piece> pieces_;
    bool marked_ = false;
    std::uint64_t mark_ = 0;
    std::shared_ptr<VQAudioDestination> joiner_;
};
