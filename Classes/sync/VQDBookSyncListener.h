#pragma once

#include "Classes/sync/VQDSyncStoreListener.h"

// Channel 2's listener: pulled bookmarks land in the bookmark store, one bookmark per item: a
// local bookmark of an item that the server sends under another sync ID gives way to it.
class VQDBookSyncListener : public VQDSyncStoreListener {
public:
    void modifyChangesForDuplicates(VQDSyncChanges& changes, std::function<void()> completion) override;

protected:
    std::shared_ptr<VQDCoreDataStack> standardStack() const override;
    std::string recordEntityName() const override;
    std::shared_ptr<platform::ManagedObject> insertRecord(platform::ManagedObjectContext& context,
                                                          const std::shared_ptr<VQDDataDocument>& document,
                                                          const std::string& syncID) override;
    std::shared_ptr<VQDDataDocument> pushDocument(platform::ManagedObject& record) override;
};
