#pragma once

#include "Classes/history/VQUAsyncTableViewDataSourceDelegateProtocol.h"
#include "Classes/history/VQUAsyncTableViewDataSourceProtocol.h"
#include "platform/data/FetchedResultsController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class VQDCoreDataStack;
namespace platform {
class DispatchQueue;
}

enum VQUPUSAsyncCoreDataDataSourceType : std::uint64_t {
    VQUPUSAsyncCoreDataDataSourceTypeSearchHistory = 0,
    VQUPUSAsyncCoreDataDataSourceTypeSearchHistoryGroupingPending = 1,
    VQUPUSAsyncCoreDataDataSourceTypePendingSearches = 2,
    VQUPUSAsyncCoreDataDataSourceTypeBookmarks = 3,
};

// The searches or bookmarks of a local store as a table's list: it loads on a queue of its own
// into a private context, answers the table's questions synchronously (empty while loading),
// follows the saves of other contexts on the same store, and deletes through the sync layer.
// Searches are counted per section and read a batch at a time as rows are asked for; the
// counts are copied out of the context whenever the results change, so the table's many count
// questions cost no trip to the loading queue. Pending searches (query types 8 and 9) form the
// first section of the history. Callers use it on the main thread; it is made there too, which
// is where it takes its store.
class VQUPUSAsyncCoreDataDataSource : public VQUAsyncTableViewDataSourceProtocol,
                                      public platform::FetchedResultsControllerDelegate,
                                      public std::enable_shared_from_this<VQUPUSAsyncCoreDataDataSource> {
public:
    // Rows are read from the store this many at a time.
    static constexpr std::size_t kFetchBatchSize = 50;
    static std::shared_ptr<VQUPUSAsyncCoreDataDataSource> initWithDataSourceType(std::uint64_t type,
                                                                                 std::int64_t maxNumberOfItemsToFetch = -1);
    ~VQUPUSAsyncCoreDataDataSource() override;

    std::uint64_t dataSourceType() const { return dataSourceType_; }
    std::int64_t maxNumberOfItemsToFetch() const { return maxNumberOfItemsToFetch_; }
    bool isDataSourceRelatedToSearchHistory() const { return dataSourceType_ < 3; }
    void setDelegate(std::weak_ptr<VQUAsyncTableViewDataSourceDelegateProtocol> delegate);
    std::shared_ptr<VQUAsyncTableViewDataSourceDelegateProtocol> delegate() const;

    long numberOfSections() override;
    long numberOfRowsInSection(long section) override;
    std::optional<std::string> titleForHeaderInSection(long section) override;
    VQUAsyncDataObject dataObjectForRowAtIndexPath(const platform::IndexPath& indexPath) override;
    void deleteItemAtIndexPath(const platform::IndexPath& indexPath) override;
    bool reloadDataSourceWithCallbackBlock(ReloadCallback callback) override;
    bool isLoading() const override { return isLoading_.load(); }
    bool shouldReload() const override { return !hasBeenLoadedOnce_.load(); }
    bool hasBeenLoadedOnce() const { return hasBeenLoadedOnce_.load(); }

    long numberOfPendingSearches();
    bool isSectionWithIndexAPendingSearchesSection(long section);
    void setForceReload() { hasBeenLoadedOnce_.store(false); }
    // The queue it loads on: suspended, it holds a load back, so a caller sees the list while loading.
    const std::shared_ptr<platform::DispatchQueue>& executionQueue() const { return executionQueue_; }

    // Fetched-results changes, in the private context: forwarded to the delegate on the main queue.
    void controllerWillChangeContent(platform::FetchedResultsController&) override;
    void controllerDidChangeSection(platform::FetchedResultsController&, const platform::FetchedResultsSectionInfo&, std::size_t,
                                    platform::FetchedResultsChangeType) override;
    void controllerDidChangeObject(platform::FetchedResultsController&, const std::shared_ptr<platform::ManagedObject>&,
                                   std::optional<platform::FetchedResultsIndexPath>, platform::FetchedResultsChangeType,
                                   std::optional<platform::FetchedResultsIndexPath>) override;
    void controllerDidChangeContent(platform::FetchedResultsController&) override;

    VQUPUSAsyncCoreDataDataSource(std::uint64_t type, std::int64_t maxNumberOfItemsToFetch);

private:
    void start();
    // Runs the block in the private context (directly when already there); false without one.
    bool inContext(const std::function<void()>& block);
    std::shared_ptr<platform::ManagedObjectContext> coreDataPrivateContext();
    std::unique_ptr<platform::FetchedResultsController> makeFetchedResultsController();
    // The rows of the first section when it is the pending one.
    std::size_t private_countOfPendingSearches();
    // Copies the results' counts for the main thread's questions; in the context.
    void private_publishCounts();
    void MOCChanged(const platform::Notification& notification);
    void coreDataStackWillReset();
    void
    notifyDelegate(std::function<void(VQUAsyncTableViewDataSourceDelegateProtocol&, VQUPUSAsyncCoreDataDataSource&)> message);

    const std::uint64_t dataSourceType_;
    const std::int64_t maxNumberOfItemsToFetch_;
    std::atomic<bool> hasBeenLoadedOnce_{false};
    std::atomic<bool> isLoading_{false};
    struct Counts {
        std::vector<std::size_t> rowsInSections;
        std::size_t pendingSearches = 0;
    };
    mutable std::mutex countsMutex_;
    Counts counts_; // of the results as they were last fetched
    std::shared_ptr<platform::DispatchQueue> executionQueue_;
    mutable std::mutex delegateMutex_;
    std::weak_ptr<VQUAsyncTableViewDataSourceDelegateProtocol> delegate_;
    // Guards the stack and the context pointer (made on first use, dropped on a store reset).
    mutable std::mutex contextMutex_;
    // Taken on the main thread when the source is made; dropped when the store is set down.
    std::shared_ptr<VQDCoreDataStack> coreDataStack_;
    std::shared_ptr<platform::ManagedObjectContext> coreDataPrivateContext_;
    // Below: used only inside the private context.
    std::unique_ptr<platform::FetchedResultsController> frc_;
    platform::ScopedObserver saveObserver_;
    bool observingSaves_ = false;
    platform::ScopedObserver resetObserver_;
    platform::SequenceChecker mainSequence_;
};
