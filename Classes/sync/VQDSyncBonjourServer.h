#pragma once

#include "Classes/sync/VQDBonjourServer.h"

#include <string>

// The node's announced service: type "_varnello._tcp.", TXT record "sid" (a new short ID per
// server) and "uid" (the user identity).
class VQDSyncBonjourServer : public VQDBonjourServer {
public:
    static constexpr const char* kServiceType = "_varnello._tcp.";

    explicit VQDSyncBonjourServer(std::string userIdentity);
    const std::string& userIdentity() const { return userIdentity_; }
    const std::string& serverID() const { return serverID_; }

private:
    std::string userIdentity_;
    std::string serverID_;
};
