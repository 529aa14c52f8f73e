#pragma once

#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/sync/VQDSyncListener.h"
#include "platform/data/ManagedObject.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class VQDDataDocument;

// What both channels' listeners share: the store stack opened on first use and dropped when it is
// set down, marking pushed records, the reset that removes the server's share, and applying a
// pulled change set (additions not yet stored are inserted and marked as on the server, the rest
// only marked and dropped from the set; deletions follow, with their blob files). Main thread only: the store's main
// context does the work.
class VQDSyncStoreListener : public VQDSyncListener {
public:
    // The listener of a channel (1 searches, 2 bookmarks); none for another type.
    static std::shared_ptr<VQDSyncListener> listenerForDocumentType(unsigned long documentType);

    VQDSyncStoreListener();
    ~VQDSyncStoreListener() override;
    VQDSyncStoreListener(const VQDSyncStoreListener&) = delete;
    VQDSyncStoreListener& operator=(const VQDSyncStoreListener&) = delete;

    void modifyChangesForDuplicates(VQDSyncChanges& changes, std::function<void()> completion) override;
    void applyChanges(VQDSyncChanges& changes, std::function<void(std::optional<platform::Error>)> completion) override;
    void markItemsSent(const std::set<std::string>& syncIDs) override;
    void cancel() override;
    void resetDatabaseWithCompletion(std::function<void(std::optional<platform::Error>)> completion) override;
    VQDSyncChanges forgetServerCopies() override;
    void setEnabled(bool enabled) override;
    void setConnected(bool connected) override { connected_ = connected; }
    bool isEnabled() const { return enabled_; }
    bool isConnected() const { return connected_; }
    // The stack, set up on first use; none when it cannot be opened.
    std::shared_ptr<VQDCoreDataStack> stack();
    // Removes the blob files of these sync IDs; missing files are no error.
    static void removeBlobFiles(const platform::PersistentStoreCoordinator& coordinator, const std::vector<std::string>& syncIDs);

protected:
    virtual std::shared_ptr<VQDCoreDataStack> standardStack() const = 0;
    virtual std::string recordEntityName() const = 0;
    // A new record of the store from a pulled document, linked to the store's root, its blob
    // file written; none (and nothing left in the context) when the document cannot be read.
    virtual std::shared_ptr<platform::ManagedObject> insertRecord(platform::ManagedObjectContext& context,
                                                                  const std::shared_ptr<VQDDataDocument>& document,
                                                                  const std::string& syncID) = 0;
    // The document a record is pushed as; none for a record that stays on the device.
    virtual std::shared_ptr<VQDDataDocument> pushDocument(platform::ManagedObject& record) = 0;
    // Called after the inserted records were saved.
    virtual void didInsertRecords(const std::vector<std::shared_ptr<platform::ManagedObject>>&) {}

    // Sync IDs of the records matching a predicate format on one key (none: all).
    std::vector<std::string> syncIDsMatching(platform::ManagedObjectContext& context, const std::string& format,
                                             platform::Array arguments = {});

private:
    bool enabled_ = false;
    bool connected_ = false;
    bool applying_ = false;
    bool cancelled_ = false;
    std::shared_ptr<VQDCoreDataStack> stack_;
};
