#pragma once

#include "Classes/sync/VQDSyncRepresentative.h"
#include "platform/foundation/Result.h"

class PeravoItem;

// How the application writes its bookmarks: one bookmark per catalogue item, its blob file (the
// archived item) written before the record that names it, every change queued for channel 2's
// push with a sync asked for at once, and the per-kind counters of client storage kept. Main thread.
class VQDBookSyncRepresentative : public VQDSyncRepresentative {
public:
    enum class AddOutcome { Added, AlreadyBookmarked, NotBookmarkable };

    [[nodiscard]] platform::Result<AddOutcome> addBookmark(const std::shared_ptr<PeravoItem>& item,
                                                           Completion completion = nullptr);
    // Answers how many bookmarks went.
    [[nodiscard]] platform::Result<std::size_t> removeBookmarkForItemID(const std::string& itemID,
                                                                        Completion completion = nullptr);
    [[nodiscard]] platform::Result<std::size_t> removeAllBookmarks(Completion completion = nullptr);
    bool bookmarkExistsForItemWithItemID(const std::string& itemID);

protected:
    std::shared_ptr<VQDCoreDataStack> standardStack() const override;
    std::string recordEntityName() const override;
    VQDSyncController& syncController() const override;
    std::pair<std::string, platform::Array> unsyncedSyncablePredicate() const override;
    std::optional<platform::Data> syncBlob(platform::ManagedObject& record) override;

private:
    platform::Result<std::size_t> removeBookmarks(const std::optional<std::string>& itemID, Completion completion);
};
