#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/media/StreamPlayer.h"
#include "platform/ui/EmbeddedVideoPlayerView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A video's sound, and its picture when made with one, on a stream of its own: the embedded
// player view hears when it has played to its end, or failed to load or to play, and when its
// picture changes. Main thread.
class VQDEmbeddedVideoSound : public platform::EmbeddedVideoSound {
public:
    // Only web streams are played: none for anything else.
    static std::unique_ptr<platform::EmbeddedVideoSound> make(const std::string& url, bool picture,
                                                              std::function<void(bool failed)> ended);
    VQDEmbeddedVideoSound(std::shared_ptr<platform::StreamPlayer> player, std::function<void(bool failed)> ended);
    ~VQDEmbeddedVideoSound() override;

    void play() override;
    void pause() override;
    void stop() override;
    double currentTime() const override;
    void seek(double seconds) override;
    std::shared_ptr<const platform::VideoFrame> picture() const override { return player_->videoFrame(); }
    void observePicture(std::function<void()> changed) override;

private:
    void streamEnded(const platform::Notification& notification, bool failed);

    std::shared_ptr<platform::StreamPlayer> player_;
    std::function<void(bool failed)> ended_;
    std::vector<platform::ScopedObserver> observers_;
    std::unique_ptr<platform::StreamObservation> statusObservation_;
    std::unique_ptr<platform::StreamObservation> pictureObservation_;
};
