/*
 * Announces a fresh server ID and the user identity.
 */
#include "Classes/sync/VQDSyncBonjourServer.h"

#include "library/VQFoundation/NSString+VQF.h"

VQDSyncBonjourServer::VQDSyncBonjourServer(std::string userIdentity)
    : VQDBonjourServer(kServiceType), userIdentity_(std::move(userIdentity)), serverID_(stringWithShortUUID_vqf()) {
    // Reads the members, as the parameter has been moved from.
    setTXTRecord({{"sid", platform::Data(serverID_.begin(), serverID_.end())},
                  {"uid", platform::Data(userIdentity_.begin(), userIdentity_.end())}});
}
