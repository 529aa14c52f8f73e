#pragma once

class VQUGlobalUITaskConnectToSpotify;

// Told whether the connection was made; both optional.
class VQUGlobalUITaskConnectToSpotifyDelegate {
public:
    virtual ~VQUGlobalUITaskConnectToSpotifyDelegate() = default;
    virtual void globalUITaskConnectToSpotifyDidSucceed(VQUGlobalUITaskConnectToSpotify& task) {}
    virtual void globalUITaskConnectToSpotifyDidFail(VQUGlobalUITaskConnectToSpotify& task) {}
};
