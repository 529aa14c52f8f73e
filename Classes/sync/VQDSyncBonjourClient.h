#pragma once

#include "Classes/sync/VQDBonjourConnection.h"

#include <optional>
#include <string>

// A connection the node opens to a found service, with the service's "sid" and "uid" as read
// from its TXT record when it was made.
class VQDSyncBonjourClient : public VQDBonjourConnection {
public:
    explicit VQDSyncBonjourClient(std::shared_ptr<platform::NetService> service);
    const std::optional<std::string>& serverID() const { return serverID_; }
    const std::optional<std::string>& userIdentity() const { return userIdentity_; }

    // A key of a service's TXT record as text; nothing without a record or the key.
    static std::optional<std::string> TXTValue(const platform::NetService& service, const std::string& key);

private:
    std::optional<std::string> serverID_;
    std::optional<std::string> userIdentity_;
};
