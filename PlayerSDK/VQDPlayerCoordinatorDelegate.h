#pragma once

#include <optional>
#include <string>

// What the coordinator asks of the screens: the screen name for logging and two toasts.
class VQDPlayerCoordinatorDelegate {
public:
    virtual ~VQDPlayerCoordinatorDelegate() = default;
    virtual std::optional<std::string> screenNameForLogging() = 0;
    virtual void showNoConnectionToast() = 0;
    virtual void showUnableToPlaySongToast() = 0;
};
