/*
 * Implements the abstract server client interface by delegation, so code holding the base type can
 * set retries, pause traffic and start or stop the network without knowing the centres behind it.
 */
#pragma once

#include "Classes/net/PeravoAppServerClient.h"

// The application delegate's server client: the API, image and network centres.
class VQDAppServerClient : public PeravoAppServerClient {
public:
    void setApiRetries(int retries) override;
    void setImageRetries(int retries) override;
    void pauseImageDownloader() override;
    void unpauseImageDownloader() override;
    void pauseApiConnectionGroup() override;
    void unpauseApiConnectionGroup() override;

    std::string apiHostName() const override;
    void setDefaultTrackingHostName(const std::string& hostName) override;
    void startNetwork() override;
    void stopNetwork() override;
};
