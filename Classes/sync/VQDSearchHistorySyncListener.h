#pragma once

#include "Classes/sync/VQDSyncStoreListener.h"

// Posted after pulled searches landed, naming the tracks that the recognitions among them found
// first: an array of track IDs under the key below.
inline constexpr const char* kTracksAddedAfterSynchingNotification = "kTracksAddedAfterSynchingNotification";
inline constexpr const char* kTracksAddedAfterSynchingKey = "kTracksAddedAfterSynchingKey";

// Channel 1's listener: pulled searches land in the search history.
class VQDSearchHistorySyncListener : public VQDSyncStoreListener {
protected:
    std::shared_ptr<VQDCoreDataStack> standardStack() const override;
    std::string recordEntityName() const override;
    std::shared_ptr<platform::ManagedObject> insertRecord(platform::ManagedObjectContext& context,
                                                          const std::shared_ptr<VQDDataDocument>& document,
                                                          const std::string& syncID) override;
    std::shared_ptr<VQDDataDocument> pushDocument(platform::ManagedObject& record) override;
    void didInsertRecords(const std::vector<std::shared_ptr<platform::ManagedObject>>& records) override;
};
