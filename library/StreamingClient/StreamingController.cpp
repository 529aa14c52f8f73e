/*
 * Signs a listener in, looks up a track by its URI and plays its sound, reporting to two weakly
 * held delegates. The calls build on each other: start() creates api_, login() fills token_ once
 * the service accepts it, and playURI() needs both before its answer reaches startStream(). From
 * then on the player's observers drive timeControlChanged(), itemStatusChanged() and
 * streamEnded(), while dropStream() undoes what startStream() set up. Web answers carry a
 * generation number, so one overtaken by a newer call is dropped without a callback.
 */
#include "library/StreamingClient/StreamingController.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/SharedInstance.h"

#include <cctype>

namespace {

// Upper-case digits are refused. The characters are read as unsigned because std::isdigit is
// undefined for negative values.
bool wellFormedClientID(const std::string& id) {
    if (id.size() != 32) return false;
    for (unsigned char c : id)
        if (!std::isdigit(c) && (c < 'a' || c > 'f')) return false;
    return true;
}

// Searching backwards from position 0 can match at the very start and nowhere else, which makes
// rfind a prefix test. It is case-sensitive and looks at nothing after the scheme.
bool webAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

} // namespace

std::shared_ptr<StreamingController> StreamingController::sharedInstance() {
    return platform::SharedInstance<StreamingController>::get();
}

void StreamingController::resetForTesting() { platform::SharedInstance<StreamingController>::reset(); }

// Callbacks hold weak pointers that can no longer be locked by now, but the notification observers
// still have to be removed and the player paused.
StreamingController::~StreamingController() { dropStream(); }

platform::Status StreamingController::start(Configuration configuration) {
    sequence_.checkCalledOnValidSequence();
    // Checked before api_ is touched, so a refused configuration leaves an earlier one in force.
    if (!wellFormedClientID(configuration.clientID) || !webAddress(configuration.webAPIBaseURL))
        return platform::Error(kErrorDomain, kErrorNotStarted, "bad configuration");
    api_.emplace(std::move(configuration.webAPIBaseURL));
    return platform::Status::success();
}

// Queued even when the caller is already on the main queue, so the delegate is not called from
// inside the method that failed. The delegate is looked up when the block runs, so one set in the
// meantime gets the report.
void StreamingController::reportError(long code, std::string description) {
    std::weak_ptr<StreamingController> weak = weak_from_this();
    platform::DispatchQueue::main()->async([weak, code, description = std::move(description)] {
        auto self = weak.lock();
        if (!self) return;
        if (auto delegate = self->streamingDelegate_.lock())
            delegate->streamingDidReceiveError(platform::Error(kErrorDomain, code, description));
    });
}

void StreamingController::reportStatus(bool playing) {
    std::weak_ptr<StreamingController> weak = weak_from_this();
    platform::DispatchQueue::main()->async([weak, playing] {
        auto self = weak.lock();
        if (!self) return;
        if (auto delegate = self->playbackDelegate_.lock()) delegate->streamingDidChangePlaybackStatus(playing);
    });
}

void StreamingController::login(std::optional<platform::Secret> accessToken) {
    sequence_.checkCalledOnValidSequence();
    // Counted up before the checks, so even a log-in that fails here silences an older one. With
    // request 1 under way, a second call makes this 2, and answer 1 no longer matches.
    const auto generation = ++loginGeneration_;
    // Until the service accepts the new token there is none, and playURI() answers
    // kErrorNotLoggedIn.
    token_.reset();
    if (!api_) return reportError(kErrorNotStarted, "not started");
    auto request = api_->meRequest(accessToken);
    if (!request) return reportError(kErrorLoginFailed, "no token");
    std::weak_ptr<StreamingController> weak = weak_from_this();
    StreamingWebAPI::perform(std::move(*request),
                             [weak, generation, accessToken](const auto& error, const auto& response, const auto&) {
                                 auto self = weak.lock();
                                 if (!self || generation != self->loginGeneration_) return;
                                 if (error || !response || response->statusCode != 200)
                                     return self->reportError(kErrorLoginFailed, "the service refused the sign-in");
                                 self->token_ = accessToken;
                                 if (auto delegate = self->streamingDelegate_.lock()) delegate->streamingDidLogin();
                             });
}

// The old stream stops and older lookups are outdated before anything is checked, so a refused
// play also ends what was playing.
void StreamingController::playURI(const std::string& uri, int index, double position) {
    sequence_.checkCalledOnValidSequence();
    const auto generation = ++playGeneration_;
    dropStream();
    if (!api_) return reportError(kErrorNotStarted, "not started");
    if (!token_) return reportError(kErrorNotLoggedIn, "not signed in");
    // One track per URI: the index picks from a list, and a track is a list of one.
    auto request = index == 0 ? api_->trackRequest(uri, token_) : std::nullopt;
    if (!request) return reportError(kErrorTrackUnavailable, "nothing to play");
    std::weak_ptr<StreamingController> weak = weak_from_this();
    StreamingWebAPI::perform(
        std::move(*request), [weak, generation, uri, position](const auto& error, const auto& response, const auto& data) {
            auto self = weak.lock();
            if (!self || generation != self->playGeneration_) return;
            // A transport error, an answer that does not parse and a track without a usable audio
            // address all end in the same kErrorTrackUnavailable.
            auto track = error ? platform::Result<std::shared_ptr<const StreamingTrack>>(*error)
                               : StreamingWebAPI::parseTrack(data, response);
            const auto audio = track && track.value()->audioURL ? self->audioAddress(*track.value()->audioURL) : std::nullopt;
            if (!audio) return self->reportError(kErrorTrackUnavailable, "the track cannot be played");
            self->startStream(uri, track.value(), *audio, position);
        });
}

// The service names the sound by a path of its own or by a full web address.
std::optional<std::string> StreamingController::audioAddress(const std::string& given) const {
    // Refuses spaces, control characters and bytes outside ASCII. Reading them as unsigned puts
    // bytes from 0x80 up above the limit instead of below zero.
    for (unsigned char c : given)
        if (c <= 0x20 || c >= 0x7f) return std::nullopt;
    if (given.rfind("/", 0) == 0 && given.rfind("//", 0) != 0) return api_->baseURL() + given;
    if (webAddress(given)) return given;
    return std::nullopt;
}

// Expects dropStream() to have run, as playURI() sees to, because it adds to the observer lists
// without clearing them. The track and URI are set before the observers exist, since their
// callbacks read them.
void StreamingController::startStream(const std::string& uri, std::shared_ptr<const StreamingTrack> track,
                                      const std::string& audioURL, double position) {
    stream_ = platform::StreamPlayer::playerWithURL(audioURL);
    if (!stream_) return reportError(kErrorPlaybackFailed, "no stream");
    currentTrack_ = std::move(track);
    currentURI_ = uri;
    // Held back until the item is ready: 42.5 waits for itemStatusChanged(), while 0 or less means
    // the start and needs no seek.
    pendingPosition_ = position > 0 ? std::optional<double>(position) : std::nullopt;
    std::weak_ptr<StreamingController> weak = weak_from_this();
    observations_.push_back(stream_->observeTimeControlStatus([weak] {
        if (auto self = weak.lock()) self->timeControlChanged();
    }));
    observations_.push_back(stream_->observeItemStatus([weak] {
        if (auto self = weak.lock()) self->itemStatusChanged();
    }));
    auto& center = platform::NotificationCenter::defaultCenter();
    // An init-capture: the fuzz build's clang 14 cannot capture a structured binding by name.
    for (auto [name, failed] : {std::pair{platform::StreamPlayerItemDidPlayToEndTimeNotification, false},
                                std::pair{platform::StreamPlayerItemFailedToPlayToEndTimeNotification, true}})
        notifications_.push_back(
            center.addObserver(name, stream_->currentItem().get(), [weak, failed = failed](const platform::Notification& n) {
                if (auto self = weak.lock()) self->streamEnded(n, failed);
            }));
    statusOwed_ = false;
    // Comes after the observers are in place, so that a change made during this very call is
    // heard.
    stream_->play();
    itemStatusChanged(); // an engine may be ready at once
}

// Can be called with no stream. The delegates hear nothing from it; callers that drop because of a
// failure report that themselves.
void StreamingController::dropStream() {
    // Observers go before the pause below, which would otherwise be reported as a change of
    // playback status.
    observations_.clear();
    for (const auto& token : notifications_) platform::NotificationCenter::defaultCenter().removeObserver(token);
    notifications_.clear();
    // stream_ is already null while the player pauses, so a callback arriving during the pause
    // finds no stream and returns.
    if (auto stream = std::exchange(stream_, nullptr)) stream->pause();
    currentTrack_.reset();
    currentURI_.clear();
    pendingPosition_.reset();
    reportedPlaying_ = false;
    startedTrack_ = false;
    statusOwed_ = false;
}

void StreamingController::timeControlChanged() {
    if (!stream_) return;
    const auto status = stream_->timeControlStatus();
    // Buffering counts as neither playing nor paused: the last reported status stands, and an owed
    // one stays owed until the player settles.
    if (status == platform::StreamTimeControlStatus::WaitingToPlayAtSpecifiedRate) return;
    const bool playing = status == platform::StreamTimeControlStatus::Playing;
    // Announced once per stream; resuming after a pause gives a status callback but no second
    // start.
    if (playing && !startedTrack_) {
        startedTrack_ = true;
        std::weak_ptr<StreamingController> weak = weak_from_this();
        // The URI is copied now because currentURI_ may be cleared or replaced before the block
        // runs.
        platform::DispatchQueue::main()->async([weak, uri = currentURI_] {
            auto self = weak.lock();
            if (!self) return;
            if (auto delegate = self->playbackDelegate_.lock()) delegate->streamingDidStartPlayingTrack(uri);
        });
    }
    // Playing, then waiting, then playing again reports true once. An owed status goes out even
    // when it equals the last one.
    if (playing == reportedPlaying_ && !statusOwed_) return;
    reportedPlaying_ = playing;
    statusOwed_ = false;
    reportStatus(playing);
}

void StreamingController::itemStatusChanged() {
    if (!stream_ || !stream_->currentItem()) return;
    const auto status = stream_->currentItem()->status();
    if (status == platform::StreamItemStatus::Failed) {
        // The stream is dropped before the error is queued, so by the time the delegate hears of
        // it, playbackState() no longer describes the failed stream.
        dropStream();
        return reportError(kErrorPlaybackFailed, "the sound could not be played");
    }
    if (status == platform::StreamItemStatus::ReadyToPlay)
        if (auto position = std::exchange(pendingPosition_, std::nullopt)) stream_->seekToTime(*position);
}

void StreamingController::streamEnded(const platform::Notification&, bool failed) {
    if (!stream_) return;
    // Copied first, since dropStream() clears currentURI_.
    const std::string uri = currentURI_;
    if (failed) {
        dropStream();
        return reportError(kErrorPlaybackFailed, "the sound broke off");
    }
    // After a normal end the stream and track stay, so metadata() still answers. Clearing this
    // keeps a pause that follows the end from being reported, and lets a later resume report true.
    reportedPlaying_ = false;
    std::weak_ptr<StreamingController> weak = weak_from_this();
    platform::DispatchQueue::main()->async([weak, uri] {
        auto self = weak.lock();
        if (!self) return;
        if (auto delegate = self->playbackDelegate_.lock()) delegate->streamingDidStopPlayingTrack(uri);
    });
}

// With no stream the answer is false, even to a request to play.
void StreamingController::setIsPlaying(bool playing) {
    sequence_.checkCalledOnValidSequence();
    if (!stream_) return reportStatus(false);
    // Set before the player is touched, so a change reported during play() or pause() settles the
    // debt and is not reported twice.
    statusOwed_ = true;
    if (playing)
        stream_->play();
    else
        stream_->pause();
    // Nothing changed (or the change came at once and was reported): the status is owed still.
    if (!statusOwed_ || !stream_) return;
    const auto status = stream_->timeControlStatus();
    if (status == platform::StreamTimeControlStatus::WaitingToPlayAtSpecifiedRate) return;
    // Asked to play while already playing, the player need not signal a change; this call then
    // finds the status owed and reports true.
    timeControlChanged();
}

void StreamingController::seekTo(double seconds) {
    sequence_.checkCalledOnValidSequence();
    if (stream_) stream_->seekToTime(seconds);
}

// A stream that is buffering shows as not playing here, although the last status callback may have
// said true.
std::optional<StreamingController::PlaybackState> StreamingController::playbackState() const {
    if (!stream_) return std::nullopt;
    return PlaybackState{stream_->timeControlStatus() == platform::StreamTimeControlStatus::Playing, stream_->currentTime()};
}

// Empty from playURI() until the lookup has answered and a stream was made.
std::optional<StreamingController::Metadata> StreamingController::metadata() const {
    if (!currentTrack_) return std::nullopt;
    return Metadata{currentTrack_};
}
