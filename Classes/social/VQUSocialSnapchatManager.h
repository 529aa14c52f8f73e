#pragma once

#include "Classes/account/VQSocialNetwork.h"
#include "platform/foundation/Result.h"

#include <memory>

class PeravoTrack;
class SnapchatPhotoSnapView;
namespace platform {
class Image;
}

// The photo-and-sticker service (type 6): renders a portrait picture of a track, adds the
// animated sticker and the link, and hands them to the service's kit. Every failure is error 4;
// a kit that stays silent for 10 s is cancelled, and an answer after that is ignored.
class VQUSocialSnapchatManager : public VQSocialNetworkWithoutAccount {
public:
    static constexpr double kSendTimeout = 10;
    static constexpr double kWrappedTitleTrackTop = 122;

    static std::shared_ptr<VQUSocialSnapchatManager> sharedInstance();
    static void resetForTesting();

    int type() const override { return VQSocialNetworkTypeSnapchat; }
    bool isSupported() const override;
    bool isAuthorizedForRegistration() const override { return false; }
    bool isAuthorizedForShare() const override { return true; }
    void postShareObject(const VQShareObject& shareObject, const std::optional<std::string>& userMessage,
                         Completion completion) override;

    // The picture's view laid out for the track; none when the layout cannot be used.
    static std::shared_ptr<SnapchatPhotoSnapView> layoutPicture(const PeravoTrack& track,
                                                                std::shared_ptr<const platform::Image> image);
    // The picture as PNG at the screen's scale; an error when the layout cannot be used.
    static platform::Result<platform::Data> renderPicture(const PeravoTrack& track, std::shared_ptr<const platform::Image> image);

private:
    void send(platform::Data picture, std::optional<std::string> link, Completion completion);
};
