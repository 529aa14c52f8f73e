#include "Classes/recognition/VQAudioSearchTransaction.h"

#include "Classes/net/PeravoGrabber.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <cstdio>

namespace {

std::string sixDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

} // namespace

VQAudioSearchTransaction::~VQAudioSearchTransaction() {
    if (maximumLengthTimer_) maximumLengthTimer_->cancel();
    if (streamer_) streamer_->cancel();
}

std::string VQAudioSearchTransaction::searchHostURLString(const std::string& searchHost) {
    // A host that names its own port (a local service) keeps it, in the clear.
    const bool hasPort = searchHost.find(':') != std::string::npos;
    return (hasPort ? "http://" : "https://") + searchHost;
}

std::string VQAudioSearchTransaction::searchURLString(const std::string& searchHost) {
    return searchHostURLString(searchHost) + kSearchPathAndQuery;
}

std::string VQAudioSearchTransaction::liveQueryString(unsigned sampleRate, double prebufferDuration,
                                                      const std::string& networkString) {
    std::string query = "&rate=" + sixDecimals(sampleRate) + networkString;
    if (prebufferDuration > 0) query += "&prebuffer=" + sixDecimals(prebufferDuration);
    return query;
}

std::shared_ptr<VQSocketFileStreamer> VQAudioSearchTransaction::makeStreamer() {
    auto streamer = VQSocketFileStreamer::initWithURLStringAndExtraHeadersAndEndTags(
        urlStr_, {{"User-Agent", PeravoGrabber::defaultUserAgent()}});
    streamer->setDelegate(weak_from_this());
    streamer->setRetryDuration(kRetryDuration);
    streamer->setTimeoutInterval(networkTimeout_);
    return streamer;
}

void VQAudioSearchTransaction::startStreamingWithAudioManager(std::shared_ptr<VQDAudioManager> manager,
                                                              const std::string& networkString) {
    sequence_.checkCalledOnValidSequence();
    if (streamer_ || !manager) return;
    manager_ = std::move(manager);
    const auto options = manager_->musicEncodingOptions();
    const bool allowPrebuffer = platform::UserDefaults::standardUserDefaults().boolForKey("allow_prebuffering");
    streamer_ = makeStreamer();

    platform::NotificationCenter::defaultCenter().post(kUserWillStartRecordingNotification);
    queryStartTime_ = platform::Date::now().timeIntervalSinceReferenceDate();
    recording_ = true;
    // The streamer keeps what arrives before its first attempt, so recording may start first:
    // the URL names the length of the buffered audio that leads the recording.
    // The maximum length counts audio, not wall time: a file may be read faster than real time.
    prebufferDuration_ = manager_->startSyncRecordingToAudioDestination(streamer_, options, allowPrebuffer, maximumSearchLength_,
                                                                        [weak = weak_from_this()] {
                                                                            if (auto self = weak.lock()) self->stopRecording();
                                                                        });
    urlStr_ += liveQueryString(options.sampleRate, prebufferDuration_, networkString);
    streamer_->start();
    maximumLengthTimer_ = platform::RunLoop::main().schedule(maximumSearchLength_, [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->stopRecording();
    });
}

void VQAudioSearchTransaction::startStreamingWithPrerecordedAudioData(const platform::Data& audio) {
    sequence_.checkCalledOnValidSequence();
    if (streamer_) return;
    streamer_ = makeStreamer();
    streamer_->start();
    streamer_->appendBytes(audio.data(), audio.size());
    streamer_->close();
}

void VQAudioSearchTransaction::endRecording(bool cancel) {
    sequence_.checkCalledOnValidSequence();
    if (!recording_) return;
    recording_ = false;
    if (maximumLengthTimer_) maximumLengthTimer_->cancel();
    if (cancel) {
        manager_->cancelRecordingToAudioDestination(streamer_, nullptr);
        return;
    }
    // The encoder's finish closes the body after its last frames; closing again is harmless.
    // A recording that got no audio is no search: its upload is abandoned, never closed.
    manager_->stopRecordingToAudioDestination(
        streamer_,
        [weak = weak_from_this(), streamer = streamer_] {
            streamer->close();
            auto self = weak.lock();
            if (!self || !self->failWhenRecorded_) return;
            self->failWhenRecorded_ = false;
            if (auto delegate = self->delegate()) delegate->searchTransactionDidFail(*self);
        },
        // The cancel that reached the streamer has abandoned its upload.
        [weak = weak_from_this()] {
            if (auto self = weak.lock()) self->abandonEmptyRecording();
        });
}

void VQAudioSearchTransaction::abandonEmptyRecording() {
    sequence_.checkCalledOnValidSequence();
    // An answer that came first stands; a failure waiting for the recording's end is told now.
    if (finished_ && !failWhenRecorded_) return;
    finished_ = true;
    failWhenRecorded_ = false;
    recordedNoAudio_ = true;
    streamer_->setDelegate({});
    if (auto delegate = this->delegate()) delegate->searchTransactionDidFail(*this);
}

void VQAudioSearchTransaction::stopRecording() { endRecording(false); }

void VQAudioSearchTransaction::cancel() {
    sequence_.checkCalledOnValidSequence();
    finished_ = true;
    failWhenRecorded_ = false;
    endRecording(true);
    if (streamer_) {
        streamer_->setDelegate({});
        streamer_->cancel();
    }
}

std::string VQAudioSearchTransaction::errorMessage() const {
    if (recordedNoAudio_) return kNoAudioMessage;
    if (!streamer_ || !streamer_->error()) return {};
    const platform::Error& error = *streamer_->error();
    // The connection's own words say which check failed (a certificate for another host, say).
    auto detail = error.userInfo.find("detail");
    if (detail != error.userInfo.end() && detail->second.isString())
        return error.localizedDescription() + " (" + detail->second.stringValue().value_or("") + ")";
    return error.localizedDescription();
}

void VQAudioSearchTransaction::fileStreamerDidComplete(VQSocketFileStreamer& streamer) {
    sequence_.checkCalledOnValidSequence();
    if (finished_) return;
    finished_ = true;
    // A failure (an upload that ended without an answer, a refused connection, say) while audio
    // is still coming in lets the recording run to its end: the search is kept to send again,
    // and what it keeps is all the user asked.
    if (streamer.responseBodyData().empty() && recording_) {
        failWhenRecorded_ = true;
        return;
    }
    // An answer while audio is still being recorded ends the recording at once.
    endRecording(true);
    auto delegate = this->delegate();
    if (!delegate) return;
    if (!streamer.responseBodyData().empty())
        delegate->searchTransactionDidReceiveResults(*this, streamer.responseBodyData());
    else
        delegate->searchTransactionDidFail(*this);
}

std::string VQAudioSearchTransaction::fileStreamerUpdateURL(VQSocketFileStreamer&, const std::string&) {
    return PeravoGrabber::updatePortForUrlString(urlStr_);
}

void VQAudioSearchTransaction::fileStreamerRequestDidFailOnPort(VQSocketFileStreamer&) {
    PeravoGrabber::setShouldUsePort80(!PeravoGrabber::shouldUsePort80());
}
