/*
 * Takes a service's "sid" and "uid" from its TXT record once, at construction, so later changes of
 * the record do not reach an existing client.
 */
#include "Classes/sync/VQDSyncBonjourClient.h"

// The base gets a copy of the pointer, not a move, because both later initialisers still read
// *service.
VQDSyncBonjourClient::VQDSyncBonjourClient(std::shared_ptr<platform::NetService> service)
    : VQDBonjourConnection(service), serverID_(TXTValue(*service, "sid")), userIdentity_(TXTValue(*service, "uid")) {}

std::optional<std::string> VQDSyncBonjourClient::TXTValue(const platform::NetService& service, const std::string& key) {
    const auto data = service.TXTRecordData();
    if (!data) return std::nullopt;
    const auto record = platform::NetService::dictionaryFromTXTRecordData(*data);
    if (!record) return std::nullopt;
    const auto found = record->find(key);
    if (found == record->end()) return std::nullopt;
    return std::string(found->second.begin(), found->second.end());
}
