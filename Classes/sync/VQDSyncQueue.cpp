/*
 * Builds in code the data model that sync queues are stored in and gives typed access to a queue's
 * revision token. Queue and item are joined by two relationships that name each other, so a name
 * changed on one side must change on the other. The builder is registered under the model's name
 * rather than called here.
 */
#include "Classes/sync/VQDSyncQueue.h"

#include "Classes/sync/VQDSyncItem.h"

#include <mutex>

using platform::AttributeType;

// Order plays no part: "12" and "21" both give 49 + 50 = 99. One byte above 0x7f discards the sum
// gathered so far. The cast matters where char is signed, since such a byte would otherwise be
// negative and pass the test.
std::int64_t VQDSyncQueue::checksumFromSyncID(std::string_view syncID) {
    std::int64_t sum = 0;
    for (char c : syncID) {
        auto byte = static_cast<unsigned char>(c);
        if (byte > 0x7f) return 0;
        sum += byte;
    }
    return sum;
}

std::shared_ptr<platform::ManagedObjectModel> VQDSyncQueue::makeModel() {
    using Attributes = std::vector<platform::AttributeDescription>;
    using Relationships = std::vector<platform::RelationshipDescription>;
    // The queue's relationship keeps its historical spelling: stores name it so.
    auto queue = std::make_shared<platform::EntityDescription>(
        kEntityName,
        Attributes{{"syncqueueChecksum", AttributeType::Integer64}, {"syncqueueRevisionToken", AttributeType::String}},
        Relationships{{"sycnqueueSyncItems", VQDSyncItem::kEntityName, "syncitemSyncQueue", true}},
        [] { return std::make_shared<VQDSyncQueue>(); });
    auto item = std::make_shared<platform::EntityDescription>(
        VQDSyncItem::kEntityName,
        Attributes{{"syncitemAction", AttributeType::Integer32},
                   {"syncitemSyncID", AttributeType::String, true},
                   {"syncitemBlob", AttributeType::Binary},
                   {"syncitemUserID", AttributeType::String}},
        Relationships{{"syncitemSyncQueue", kEntityName, "sycnqueueSyncItems", false}},
        [] { return std::make_shared<VQDSyncItem>(); });
    return std::make_shared<platform::ManagedObjectModel>(
        std::vector<std::shared_ptr<const platform::EntityDescription>>{queue, item});
}

void VQDSyncQueue::registerModel() {
    static std::once_flag once;
    std::call_once(once, [] { platform::ManagedObjectModel::registerModel(kModelName, &VQDSyncQueue::makeModel); });
}

std::optional<std::string> VQDSyncQueue::syncqueueRevisionToken() {
    auto value = valueForKey("syncqueueRevisionToken");
    if (!value.isString()) return std::nullopt;
    return value.string();
}

// No token is stored as an empty value, which the getter reads back as nullopt.
void VQDSyncQueue::setSyncqueueRevisionToken(const std::optional<std::string>& token) {
    setValueForKey(token ? platform::Value(*token) : platform::Value(), "syncqueueRevisionToken");
}
