#pragma once

#include "Classes/streaming/VQUStreamingServiceType.h"
#include "PlayerSDK/VQDPlayerItem.h"
#include "platform/foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// A connectable music-streaming service. The plain object stands for "no service": it is never
// available, has empty names, and its connect and add complete with false. Main thread.
class VQUStreamingService : public std::enable_shared_from_this<VQUStreamingService> {
public:
    using Completion = std::function<void(bool success)>;

    // Keys of the connect call's options (bool values).
    static constexpr const char* skipAddToPlaylistScreenConnectOptionKey = "SkipAddToPlaylistScreenConnectOptionKey";
    static constexpr const char* skipPostConnectPopupConnectOptionKey = "postConnectPopupConnectOptionKey";
    static constexpr const char* autoAddToPlaylistAfterSuccessfulConnectionOptionKey =
        "AutoAddToPlaylistAfterSuccessfulConnectionOptionKey";
    // How long an add-to-playlist progress stays up.
    static constexpr double kTaskProgressSeconds = 1.5;
    static constexpr unsigned long kTaskProgressStatusFailed = 3;

    virtual ~VQUStreamingService() = default;

    virtual bool isAvailable() const { return false; }
    virtual VQUStreamingServiceType serviceType() const { return VQUStreamingServiceType::none; }
    // The service's name towards the server ("interface"); matches its player's type string.
    virtual std::string typeString() const { return {}; }
    virtual std::string displayName() const { return {}; }
    // A catalogue track carrying this service's "id".
    bool hasTrackIDForItem(const std::optional<VQDPlayerItem>& item) const;
    // An alert with one button saying the service lacks the track; the plain service shows none.
    virtual void showTrackNotAvailableAlert();
    // A missing completion is skipped; the plain service cannot connect or add.
    virtual void connectWithOptions(const platform::Dictionary& options, Completion completion);
    virtual void disconnectWithCompletionHandler(Completion completion);
    // Adds the track to the user's playlist on the service.
    virtual void addToPlaylistWithId(const VQDPlayerItem& item, const platform::Dictionary& options, Completion completion);

    // The add-to-playlist progress in the global task controller's group.
    void showAddToPlaylistTaskProgress(unsigned long taskProgressType);
    void finishAddToPlaylistTaskProgress(unsigned long taskProgressType, bool succeeded);
    const std::optional<std::string>& addToPlaylistTaskProgressIdentifier() const { return progressIdentifier_; }

protected:
    // The message of the track-not-available alert; empty: no alert.
    virtual std::string trackNotAvailableMessage() const { return {}; }

private:
    void removeProgressLater();

    std::optional<std::string> progressIdentifier_;
};
