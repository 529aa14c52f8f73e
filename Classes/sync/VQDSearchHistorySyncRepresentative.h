#pragma once

#include "Classes/sync/VQDSyncRepresentative.h"
#include "platform/foundation/Result.h"

class PeravoQuery;

// Posted after a stored music recognition whose first result is a track.
inline constexpr const char* VQDSearchHistorySyncRepresentativeDidModifyOMRNotification =
    "VQDSearchHistorySyncRepresentativeDidModifyOMRNotification";
inline constexpr const char* VQDSearchHistorySyncRepresentativeOMRAddedKey = "VQDSearchHistorySyncRepresentativeOMRAddedKey";
inline constexpr const char* VQDSearchHistorySyncRepresentativeOMRTrackIdKey = "VQDSearchHistorySyncRepresentativeOMRTrackIdKey";

// How the application writes its search history: every stored search (its blob file written
// before the record that names it) and every removal is queued for channel 1's push, and a sync
// is asked for at once. Main thread.
class VQDSearchHistorySyncRepresentative : public VQDSyncRepresentative {
public:
    // Stores the search and answers its sync ID (also set on the search). The queueing reports to
    // the completion, when given.
    [[nodiscard]] platform::Result<std::string> addSearchQuery(PeravoQuery& query, Completion completion = nullptr);
    // Removes the records, their blob files and, for those that may be synced, their server
    // copies; answers how many records went.
    [[nodiscard]] platform::Result<std::size_t> removeSearchWithSyncID(const std::string& syncID,
                                                                       Completion completion = nullptr);
    [[nodiscard]] platform::Result<std::size_t> removeAllSearches(Completion completion = nullptr);

protected:
    std::shared_ptr<VQDCoreDataStack> standardStack() const override;
    std::string recordEntityName() const override;
    VQDSyncController& syncController() const override;
    std::pair<std::string, platform::Array> unsyncedSyncablePredicate() const override;
    std::optional<platform::Data> syncBlob(platform::ManagedObject& record) override;

private:
    platform::Result<std::size_t> removeSearches(const std::optional<std::string>& syncID, Completion completion);
};
