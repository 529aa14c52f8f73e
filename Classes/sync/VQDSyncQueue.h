#pragma once

#include "platform/data/ManagedObject.h"
#include "platform/data/ManagedObjectModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A queue of sync actions. The server-side (Remote) queue also keeps the server's revision token
// and the running checksum of the set of sync IDs the server holds; without a token it is 0.
class VQDSyncQueue : public platform::ManagedObject {
public:
    static constexpr const char* kEntityName = "SyncQueueEntity";
    static constexpr const char* kModelName = "sync";

    // The sum of the sync ID's bytes; a text that is not ASCII counts 0.
    static std::int64_t checksumFromSyncID(std::string_view syncID);
    static std::shared_ptr<platform::ManagedObjectModel> makeModel();
    static void registerModel();

    std::int64_t syncqueueChecksumValue() { return valueForKey("syncqueueChecksum").integerValue(); }
    void setSyncqueueChecksumValue(std::int64_t checksum) {
        setValueForKey(platform::Value(static_cast<long long>(checksum)), "syncqueueChecksum");
    }
    std::optional<std::string> syncqueueRevisionToken();
    void setSyncqueueRevisionToken(const std::optional<std::string>& token);
};
