#include "VQQuillo/VQStreamingAudioManager.h"

#include "QuilloSDK/Quillo.h"
#include "VQQuillo/VQAudioArchiveManager.h"
#include "VQQuillo/VQAudioEncoderBase.h"
#include "VQQuillo/VQAudioManager.h"
#include "VQQuillo/VQAudioRecordingManager.h"
#include "VQQuillo/VQErrors.h"
#include "VQQuillo/VQHTTPSocketFileStreamer.h"
#include "VQQuillo/VQHeldAudio.h"
#include "VQQuillo/VQWebSocketFileStreamer.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/net/URLError.h"

#include <algorithm>

namespace {

std::string lowerScheme(const std::string& url) {
    const auto colon = url.find(':');
    std::string scheme = colon == std::string::npos ? std::string() : url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme;
}

bool tracing() { return (Quillo::loggingOptions() & QuilloLoggingOptionDataTrace) != 0; }

} // namespace

VQStreamingAudioManager::VQStreamingAudioManager()
    : queue_(platform::DispatchQueue::create(std::string(kVQQueueLabelPrefix) + ".streamingaudiomanager")) {}

std::shared_ptr<VQStreamingAudioManager> VQStreamingAudioManager::init() {
    std::shared_ptr<VQStreamingAudioManager> manager(new VQStreamingAudioManager());
    manager->renderFailure_ = platform::NotificationCenter::defaultCenter().addObserver(
        VQAudioManagerRenderDidFailNotification, nullptr,
        [weak = std::weak_ptr(manager)](const platform::Notification& notification) {
            auto self = weak.lock();
            if (!self) return;
            self->queue_->async([self, error = VQErrorFromRenderFailureNotification(notification)] {
                std::shared_ptr<VQFileStreamer> streamer;
                {
                    std::lock_guard lock(self->mutex_);
                    streamer = self->fileStreamer_;
                }
                if (streamer) self->handleResponse(error);
            });
        },
        platform::DispatchQueue::main());
    return manager;
}

VQStreamingAudioManager::~VQStreamingAudioManager() {
    platform::NotificationCenter::defaultCenter().removeObserver(renderFailure_);
    removeEncoder();
    if (fileStreamer_) fileStreamer_->setDelegate({});
}

std::shared_ptr<VQStreamingAudioManagerDelegate> VQStreamingAudioManager::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void VQStreamingAudioManager::setDelegate(std::weak_ptr<VQStreamingAudioManagerDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

bool VQStreamingAudioManager::isCurrent(VQFileStreamer* streamer) const {
    std::lock_guard lock(mutex_);
    return streamer && streamer == fileStreamer_.get();
}

void VQStreamingAudioManager::startStreamingToURL(std::string url, VQFileStreamer::Headers headers, std::string clientID,
                                                  std::string clientKey, bool retry, bool,
                                                  std::optional<platform::Data> leadingData,
                                                  std::shared_ptr<VQHeldAudio> heldAudio) {
    queue_->async([self = shared_from_this(), url = std::move(url), headers = std::move(headers), clientID = std::move(clientID),
                   clientKey = std::move(clientKey), retry, leading = leadingData.value_or(platform::Data()),
                   heldAudio = std::move(heldAudio)] {
        self->didSendResponse_ = false;
        VQAudioArchiveManager::instance()->beginAudioArchive();
        std::shared_ptr<VQFileStreamer> streamer;
        {
            std::lock_guard lock(self->mutex_);
            streamer = self->fileStreamer_;
        }
        // Both paths finish inside this task, so a stop or cancel called after the start finds
        // the new streamer.
        if (retry && streamer) {
            streamer->replaceExtraHeaders(headers);
            streamer->replaceByteLength(self->leadingByteCount_, leading);
            self->leadingByteCount_ = leading.size();
            if (auto delegate = self->delegate()) delegate->streamingAudioManagerDidBecomeReady(self.get(), self->format_);
            streamer->restart();
            return;
        }
        if (streamer) {
            streamer->setDelegate({});
            streamer->cancel();
        }
        // An earlier query that was never stopped would keep feeding its cancelled streamer.
        self->removeEncoder();
        self->heldAudio_ = heldAudio;
        self->begin(url, headers, clientID, clientKey, leading);
    });
}

void VQStreamingAudioManager::begin(const std::string& url, const VQFileStreamer::Headers& headers, const std::string& clientID,
                                    const std::string& clientKey, const platform::Data& leadingData) {
    const std::string scheme = lowerScheme(url);
    std::shared_ptr<VQFileStreamer> streamer;
    if (scheme == "http" || scheme == "https") {
        streamer = VQHTTPSocketFileStreamer::initWithURLStringAndExtraHeadersAndEndTags(url, headers);
        format_ = VQResponseFormatHTTP;
    } else if (scheme == "ws" || scheme == "wss") {
        streamer = VQWebSocketFileStreamer::initWithURL(url, clientID, clientKey);
        format_ = VQResponseFormatWebSocket;
    }
    {
        std::lock_guard lock(mutex_);
        fileStreamer_ = streamer;
    }
    if (!streamer) {
        // Nothing could carry the query: it ends at once rather than never.
        if (auto delegate = this->delegate()) delegate->streamingAudioManagerDidBecomeReady(this, format_);
        return handleResponse(platform::URLError::make(platform::URLError::UnsupportedURL, url));
    }
    streamer->setDelegate(weak_from_this());

    encoder_ = VQAudioEncoderBase::encoderOfType("speex");
    VQAudioEncoderOptions options;
    options.codecName = "speex";
    options.sampleRate = static_cast<std::uint32_t>(VQAudioManager::instance()->outputSampleRate());
    options.speexQuality = kSpeexQuality;
    encoder_->setEncodingOptions(options);
    encoder_->setAudioDestination(streamer);

    if (auto delegate = this->delegate()) delegate->streamingAudioManagerDidBecomeReady(this, format_);
    streamer->start();
    leadingByteCount_ = leadingData.size();
    streamer->appendBytes(leadingData.data(), leadingData.size());
    if (heldAudio_)
        heldAudio_->join(encoder_);
    else
        VQAudioManager::instance()->addAudioDestination(encoder_);
}

void VQStreamingAudioManager::removeEncoder() {
    auto encoder = std::exchange(encoder_, nullptr);
    if (!encoder) return;
    if (heldAudio_)
        heldAudio_->leave(encoder, nullptr);
    else
        VQAudioManager::instance()->removeAudioDestination(encoder);
}

void VQStreamingAudioManager::stopStreaming() {
    queue_->async([self = shared_from_this()] { self->stop(); });
}

void VQStreamingAudioManager::stop() {
    std::shared_ptr<VQFileStreamer> streamer;
    {
        std::lock_guard lock(mutex_);
        streamer = fileStreamer_;
    }
    // An encoder that a capture has begun feeding (it knows the rate) is finished by that
    // capture, on its stop or on this removal: its last frames go out and its finish closes the
    // streamer. Closing here would cut those frames off. One never fed is closed for now.
    const bool fed = encoder_ && encoder_->sampleRate() != 0;
    removeEncoder();
    if (streamer && !fed) streamer->close();
}

void VQStreamingAudioManager::cancelStreaming() {
    queue_->async([self = shared_from_this()] {
        std::shared_ptr<VQFileStreamer> streamer;
        {
            std::lock_guard lock(self->mutex_);
            streamer = self->fileStreamer_;
        }
        // Cancelled before the encoder is removed: its finish closes the upload, and a quick
        // server would otherwise answer that close before the cancel reached the stream.
        if (streamer) streamer->cancel();
        self->stop();
    });
}

void VQStreamingAudioManager::handleResponse(const std::optional<platform::Error>& error) {
    stop();
    if (didSendResponse_) return;
    didSendResponse_ = true;
    if (auto delegate = this->delegate()) delegate->streamingAudioManagerDidCompleteWithError(this, error);
    VQAudioArchiveManager::instance()->endAudioArchive();
    if (tracing()) {
        Quillo::cacheLogContent("QLSDK: Total Audio Transferred: " + std::to_string(totalAudioDataSent_));
        (void)Quillo::writeCacheToFile();
        totalAudioDataSent_ = 0;
    }
}

void VQStreamingAudioManager::takeTransferCount(VQFileStreamer* streamer) {
    if (auto* http = dynamic_cast<VQHTTPSocketFileStreamer*>(streamer)) totalAudioDataSent_ = http->streamedFileData().size();
}

void VQStreamingAudioManager::fileStreamerDidComplete(VQFileStreamer* streamer) {
    queue_->async([self = shared_from_this(), streamer] {
        if (!self->isCurrent(streamer)) return;
        self->takeTransferCount(streamer);
        self->handleResponse(std::nullopt);
    });
}

void VQStreamingAudioManager::fileStreamerDidFailWithError(VQFileStreamer* streamer, const platform::Error& error) {
    queue_->async([self = shared_from_this(), streamer, error] {
        if (!self->isCurrent(streamer)) return;
        if (tracing()) Quillo::cacheLogContent("QLSDK: File streamer failed with error " + error.localizedDescription());
        self->takeTransferCount(streamer);
        self->handleResponse(error);
    });
}

void VQStreamingAudioManager::fileStreamerDidReceiveData(VQFileStreamer* streamer, const platform::Data& data,
                                                         VQResponseDataFormat format) {
    auto headers = streamer->responseHeaders();
    const auto status = streamer->statusCode();
    queue_->async([self = shared_from_this(), streamer, data, format, status, headers = std::move(headers)] {
        if (!self->isCurrent(streamer)) return;
        if (auto delegate = self->delegate())
            delegate->streamingAudioManagerDidReceiveData(self.get(), data, format, status,
                                                          headers.empty() ? std::nullopt : std::optional(headers));
    });
}

void VQStreamingAudioManager::fileStreamerDidReceiveAudioData(VQFileStreamer*, const VQAudioData& data) {
    didReceiveAudio_ = true;
    if (tracing() && data)
        Quillo::cacheLogContent("QLSDK: File streamer did receive AUDIO data length: " + std::to_string(data->size()));
    VQAudioArchiveManager::instance()->addAudioArchiveData(data);
}
