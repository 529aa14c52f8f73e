#pragma once

#include "Classes/ui/PeravoInstalledService.h"

#include <memory>
#include <string>

// What the application delegate asks of the server client (the API, image and network
// centres) at launch and as the application comes and goes. The centres install it here once
// they exist; until then those launch and life-cycle steps do nothing.
class PeravoAppServerClient : public PeravoInstalledService<PeravoAppServerClient> {
public:
    virtual ~PeravoAppServerClient() = default;

    virtual void setApiRetries(int retries) = 0;
    virtual void setImageRetries(int retries) = 0;
    // The image centre's downloader and the API centre's connection group; pausing creates them.
    virtual void pauseImageDownloader() = 0;
    virtual void unpauseImageDownloader() = 0;
    virtual void pauseApiConnectionGroup() = 0;
    virtual void unpauseApiConnectionGroup() = 0;

    virtual std::string apiHostName() const = 0;
    virtual void setDefaultTrackingHostName(const std::string& hostName) = 0;
    virtual void startNetwork() = 0;
    virtual void stopNetwork() = 0;
};
