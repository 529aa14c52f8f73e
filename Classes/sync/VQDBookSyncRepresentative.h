#pragma once

#include "Classes/sync/VQDSyncRepresentative.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/SequenceChecker.h"

#include <set>

class PeravoItem;
class VQDBookSyncRepresentative;

class VQDBookSyncRepresentativeDelegate {
public:
    virtual ~VQDBookSyncRepresentativeDelegate() = default;
    // A bookmark of the represented item was stored or removed, by any part of the system.
    virtual void bookSyncRepresentativeDidChangeRepresentedBookmark(VQDBookSyncRepresentative&) {}
};

// How the application writes its bookmarks: one bookmark per catalogue item, its blob file (the
// archived item) written before the record that names it, every change queued for channel 2's
// push with a sync asked for at once, and the per-kind counters of client storage kept. Main thread.
class VQDBookSyncRepresentative : public VQDSyncRepresentative {
public:
    enum class AddOutcome { Added, AlreadyBookmarked, NotBookmarkable };

    VQDBookSyncRepresentative() = default;
    ~VQDBookSyncRepresentative() override;
    VQDBookSyncRepresentative(const VQDBookSyncRepresentative&) = delete;
    VQDBookSyncRepresentative& operator=(const VQDBookSyncRepresentative&) = delete;

    [[nodiscard]] platform::Result<AddOutcome> addBookmark(const std::shared_ptr<PeravoItem>& item,
                                                           Completion completion = nullptr);
    // Answers how many bookmarks went.
    [[nodiscard]] platform::Result<std::size_t> removeBookmarkForItemID(const std::string& itemID,
                                                                        Completion completion = nullptr);
    [[nodiscard]] platform::Result<std::size_t> removeAllBookmarks(Completion completion = nullptr);
    bool bookmarkExistsForItemWithItemID(const std::string& itemID);

    // Following one item: the delegate (not owned) hears, later on the main queue, of every save
    // of the bookmark store that inserts or deletes a bookmark of it; updates in place are not told.
    void setDelegate(VQDBookSyncRepresentativeDelegate* delegate) { delegate_ = delegate; }
    VQDBookSyncRepresentativeDelegate* delegate() const { return delegate_; }
    void setRepresentedBookmarkItemID(const std::optional<std::string>& itemID);
    const std::optional<std::string>& representedBookmarkItemID() const { return representedBookmarkItemID_; }
    bool representedBookmarkExists();

protected:
    std::shared_ptr<VQDCoreDataStack> standardStack() const override;
    std::string recordEntityName() const override;
    VQDSyncController& syncController() const override;
    std::pair<std::string, platform::Array> unsyncedSyncablePredicate() const override;
    std::optional<platform::Data> syncBlob(platform::ManagedObject& record) override;

private:
    platform::Result<std::size_t> removeBookmarks(const std::optional<std::string>& itemID, Completion completion);
    // The object URIs of the represented item's bookmarks, as stored now.
    std::set<std::string> representedBookmarkURIs();
    void bookmarksChanged(const platform::Notification& notification);

    VQDBookSyncRepresentativeDelegate* delegate_ = nullptr;
    std::optional<std::string> representedBookmarkItemID_;
    std::set<std::string> representedURIs_;
    platform::ObserverToken didSaveObserver_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    platform::SequenceChecker mainSequence_;
};
