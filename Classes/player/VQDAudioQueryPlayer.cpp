/*
 * Plays a stored search's recording by pushing its bytes through a decoder and a resampler into
 * the audio manager's unit. Loading accepts an item only if a decoder recognises its audio, and
 * play reads the recording again and builds a fresh chain for each start. No playing flag is kept:
 * the state is worked out from the unit and the loaded item whenever it is asked for. The delegate
 * is told only that something changed.
 */
#include "Classes/player/VQDAudioQueryPlayer.h"

#include "Classes/Model/PeravoQuery.h"
#include "Classes/app/VQSession.h"
#include "Classes/recognition/VQDAudioDecoderBase.h"
#include "Classes/recognition/VQDAudioIO.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "Classes/recognition/VQDAudioResampler.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/SharedInstance.h"

namespace {

// Null both for no item and for an item that holds something other than a query.
std::shared_ptr<PeravoQuery> queryPlayerQueryOf(const std::optional<VQDPlayerItem>& item) {
    if (!item) return nullptr;
    const auto* query = std::get_if<std::shared_ptr<PeravoQuery>>(&*item);
    return query ? *query : nullptr;
}

// A recording no decoder accepts would "play" silence: it is not playable.
bool queryPlayerHasDecodableAudio(const std::shared_ptr<PeravoQuery>& query) {
    auto data = query ? query->readAudioData() : std::nullopt;
    return data && VQDAudioDecoderBase::decoderForAudioData(*data);
}

// Looked up anew on each use rather than stored; null when the session has no audio manager.
std::shared_ptr<VQDAudioIO> queryPlayerAudioIO() {
    auto manager = VQSession::sharedInstance()->audioManager();
    return manager ? manager->audioIO() : nullptr;
}

} // namespace

std::shared_ptr<VQDAudioQueryPlayer> VQDAudioQueryPlayer::sharedInstance() {
    return platform::SharedInstance<VQDAudioQueryPlayer>::get();
}

void VQDAudioQueryPlayer::resetForTesting() { platform::SharedInstance<VQDAudioQueryPlayer>::reset(); }

std::int64_t VQDAudioQueryPlayer::type() const { return VQDPlayerServiceTypeQuery; }

// The unit comes first: while it plays the state is playing, whether or not an item is loaded.
// Otherwise a loaded item means stopped and none means idle.
std::int64_t VQDAudioQueryPlayer::state() const {
    sequence_.checkCalledOnValidSequence();
    auto io = queryPlayerAudioIO();
    if (io && io->isPlaying()) return VQDAudioPlayerStatePlaying;
    return item() ? VQDAudioPlayerStateStopped : VQDAudioPlayerStateIdle;
}

std::optional<VQDPlayerItem> VQDAudioQueryPlayer::playableItemForItem(const VQDPlayerItem& item) const {
    if (!queryPlayerHasDecodableAudio(queryPlayerQueryOf(item))) return std::nullopt;
    return item;
}

// A rejected item also clears the one loaded before, which leaves the player idle once the unit is
// silent. The completion is called before this returns.
void VQDAudioQueryPlayer::loadItem(const VQDPlayerItem& item, LoadCompletion completion) {
    sequence_.checkCalledOnValidSequence();
    const bool loaded = queryPlayerHasDecodableAudio(queryPlayerQueryOf(item));
    setItem(loaded ? std::optional<VQDPlayerItem>(item) : std::nullopt);
    if (completion) completion(loaded);
}

void VQDAudioQueryPlayer::play(Completion completion) {
    sequence_.checkCalledOnValidSequence();
    auto query = queryPlayerQueryOf(item());
    auto data = query ? query->readAudioData() : std::nullopt;
    auto io = queryPlayerAudioIO();
    // Starts only from stopped, so a second play during playback changes nothing. The completion
    // runs here too, so it does not tell whether playback began.
    if (state() != VQDAudioPlayerStateStopped || !data || !io) {
        if (completion) completion();
        return;
    }
    auto decoder = VQDAudioDecoderBase::decoderForAudioData(*data);
    auto resampler = std::make_shared<VQDAudioResampler>();
    // The audio recorded before the user asked is not played back.
    if (decoder) decoder->setSkipSeconds(query->prebufferDuration());
    // The resampler's output must match the rate the hardware runs at, since the unit is its
    // destination.
    resampler->setOutputSampleRate(io->hwSampleRate());
    if (decoder) {
        resampler->setFrameLengthInSec(decoder->frameLengthInSec());
        decoder->setAudioDestination(resampler);
    } else {
        resampler->setFrameLengthInSec(0.02);
    }
    // The last link of decoder, resampler, unit; the chain has to be complete before the first
    // bytes are pushed below.
    resampler->setAudioDestination(io);
    std::weak_ptr<VQDAudioQueryPlayer> weak = weak_from_this();
    if (decoder) {
        // Begin, bytes, finish, in this order. The whole recording goes in as one block, and the
        // finish callback later reports the end of playback.
        decoder->audioSourceWillBeginSending(nullptr);
        decoder->audioSourceAvailableBytes(nullptr, data->data(), data->size());
        // The stages keep themselves alive until the unit has played the data out.
        decoder->audioSourceDidFinishSending(nullptr, [weak, decoder, resampler](bool) {
            if (auto self = weak.lock()) self->reportStateChanged();
        });
    }
    // By this time the delegate can read the new state from the unit; the report at the end comes
    // separately.
    platform::DispatchQueue::main()->after(kStartedReportDelay, [weak] {
        if (auto self = weak.lock()) self->reportStateChanged();
    });
    if (completion) completion();
}

void VQDAudioQueryPlayer::pause(Completion completion) { stop(std::move(completion)); }

// The item stays loaded, so the state returns to stopped and a later play starts the recording
// from its beginning. The delegate hears of it only if something was playing, but the completion
// is always called.
void VQDAudioQueryPlayer::stop(Completion completion) {
    sequence_.checkCalledOnValidSequence();
    const auto current = state();
    if (current == VQDAudioPlayerStatePlaying || current == VQDAudioPlayerStateLoading) {
        if (auto io = queryPlayerAudioIO()) io->cancelPlayback();
        reportStateChanged();
    }
    if (completion) completion();
}

void VQDAudioQueryPlayer::reportStateChanged() {
    if (auto delegate = this->delegate()) delegate->audioPlayerStateChanged(VQDPlayerServiceTypeQuery);
}
