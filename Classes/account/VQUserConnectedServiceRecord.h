#pragma once

#include "Classes/net/VQDDataElement.h"
#include "platform/foundation/Date.h"

#include <memory>
#include <optional>
#include <string>

// One service the account had connected, as the user record lists it. The factory reads one
// child of "connected_services" into the record of its "name"; other names yield nothing.
class VQUserConnectedServiceRecord {
public:
    virtual ~VQUserConnectedServiceRecord() = default;
    static std::shared_ptr<VQUserConnectedServiceRecord> connectServiceRecordFromXMLElement(const VQDDataElement* element);
};

// The music-streaming service. Its credential is a secret: never printed.
class VQUserSpotifyConnectedServiceRecord : public VQUserConnectedServiceRecord {
public:
    std::optional<std::string> displayName;
    std::optional<std::string> accessTokenForOriginalSpotifySDK;
    std::optional<std::string> spotifyId;
    bool autoAddToPlaylist = false;
    std::optional<std::string> credential;
    double credentialExpiration = 0; // seconds since 1970
};

class VQUserFacebookConnectedServiceRecord : public VQUserConnectedServiceRecord {
public:
    std::optional<std::string> accessToken;
    // Read in double precision: a single-precision read moves the instant by up to a minute.
    std::optional<platform::Date> accessTokenExpiryDate;
    bool autoshare = false;
};

class VQUserTwitterConnectedServiceRecord : public VQUserConnectedServiceRecord {
public:
    std::optional<std::string> accessToken;
    std::optional<std::string> accessTokenSecret;
    bool autoshare = false;
};

class VQUserAppleMusicConnectedServiceRecord : public VQUserConnectedServiceRecord {
public:
    bool autoAddToPlaylist = false;
};
