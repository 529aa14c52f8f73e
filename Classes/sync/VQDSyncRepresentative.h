#pragma once

#include "Classes/Model/VQDCoreDataStack.h"
#include "platform/data/ManagedObject.h"
#include "platform/foundation/Error.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQDSyncController;
class VQDDataDocument;

// What both channels' representatives share: the only way the application writes its searches
// and bookmarks, each change queued for the push of the channel's sync controller. Store work
// happens on the main thread, where the listener applies pulled changes, so the two never
// interleave. Short-lived: create one, call one operation.
class VQDSyncRepresentative {
public:
    using Completion = std::function<void(std::optional<platform::Error>)>;

    VQDSyncRepresentative();
    virtual ~VQDSyncRepresentative() = default;

    // The sync user when the representative was made.
    const std::optional<std::string>& userID() const { return userID_; }
    // Queues every record that may be synced as an addition: those whose sync ID ends in an odd
    // digit first, then the rest. Asks for no sync.
    void addCurrentModelAsAddActions(Completion completion);
    std::size_t countOfItems();
    std::size_t countOfUnsyncedSyncableItems();
    bool hasUnsyncedSyncableItems() { return countOfUnsyncedSyncableItems() > 0; }

    // The record's document archived as the payload the server keeps; none without a document.
    static std::optional<platform::Data> syncBlobForDocument(const std::shared_ptr<VQDDataDocument>& document);

protected:
    virtual std::shared_ptr<VQDCoreDataStack> standardStack() const = 0;
    virtual std::string recordEntityName() const = 0;
    virtual VQDSyncController& syncController() const = 0;
    // The predicate (format and arguments) of the records that are not on the server yet and may be synced.
    virtual std::pair<std::string, platform::Array> unsyncedSyncablePredicate() const = 0;
    // The payload of a record; none when it may not be queued.
    virtual std::optional<platform::Data> syncBlob(platform::ManagedObject& record) = 0;

    // The store's main context, set up on first use; none when the store cannot be opened.
    std::shared_ptr<platform::ManagedObjectContext> context();
    void queueAdditions(const std::vector<std::shared_ptr<platform::ManagedObject>>& records, Completion completion);
    void queueDeletions(std::vector<std::string> syncIDs, Completion completion);

private:
    std::optional<std::string> userID_;
};
