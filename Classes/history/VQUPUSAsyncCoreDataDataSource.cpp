/*
 * Loads searches or bookmarks through a fetched-results controller in a private-queue context and
 * answers a table from the result. A first or forced load runs on the source's own queue, fetches
 * in the context, copies the section counts out under a mutex and reports on the main queue. Count
 * questions read only that copy, while titles and rows wait for the context. Saves by other
 * contexts on the same store are merged in and come back as controller changes, which refresh the
 * counts and go to the delegate. A store reset drops the results, context and stack, so the next
 * load reports an error.
 */
#include "Classes/history/VQUPUSAsyncCoreDataDataSource.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDBook.h"
#include "Classes/Model/VQDBookContent.h"
#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "Classes/history/PeravoBookmark.h"
#include "Classes/sync/VQDBookSyncRepresentative.h"
#include "Classes/sync/VQDSearchHistorySyncRepresentative.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DispatchQueue.h"

namespace {

constexpr const char* kAsyncLoaderQueuePrefix = "com.varnello.app";

// Values 1 to 4 pass through unchanged and anything else becomes 0, so a 3 stays 3 and a 7 is sent
// to the delegate as 0.
unsigned asyncSourceChangeType(platform::FetchedResultsChangeType type) {
    const auto value = static_cast<unsigned>(type);
    return value >= 1 && value <= 4 ? value : 0;
}

std::optional<platform::IndexPath> asyncSourceIndexPath(const std::optional<platform::FetchedResultsIndexPath>& path) {
    if (!path) return std::nullopt;
    return platform::IndexPath{path->section, path->row};
}

} // namespace

// Starting is separate from construction because weak_from_this yields an empty pointer until a
// shared_ptr owns the object; an observer registered in the constructor could never reach the
// source.
std::shared_ptr<VQUPUSAsyncCoreDataDataSource> VQUPUSAsyncCoreDataDataSource::initWithDataSourceType(std::uint64_t type,
                                                                                                     std::int64_t limit) {
    auto source = std::make_shared<VQUPUSAsyncCoreDataDataSource>(type, limit);
    source->start();
    return source;
}

VQUPUSAsyncCoreDataDataSource::VQUPUSAsyncCoreDataDataSource(std::uint64_t type, std::int64_t limit)
    : dataSourceType_(type), maxNumberOfItemsToFetch_(limit),
      executionQueue_(platform::DispatchQueue::create(std::string(kAsyncLoaderQueuePrefix) + ".asyncloader.executionQueue")) {}

void VQUPUSAsyncCoreDataDataSource::start() {
    mainSequence_.checkCalledOnValidSequence();
    // The stack is taken here, on the main thread, so no queue ever waits for main to get it.
    auto stack = isDataSourceRelatedToSearchHistory() ? VQDSearchHistory::standardStack() : VQDBook::standardStack();
    (void)stack->setUpModel(); // a store that cannot open leaves the list empty
    {
        std::lock_guard lock(contextMutex_);
        coreDataStack_ = stack;
    }
    std::weak_ptr<VQUPUSAsyncCoreDataDataSource> weak = weak_from_this();
    auto& center = platform::NotificationCenter::defaultCenter();
    resetObserver_ =
        platform::ScopedObserver(center, center.addObserver(kVQDCoreDataStackWillSetDown, stack.get(), [weak](auto&) {
            if (auto self = weak.lock()) self->coreDataStackWillReset();
        }));
}

// Both observers hold the source weakly, and a weak pointer no longer locks once destruction has
// begun, so neither callback can enter a half-destroyed source.
VQUPUSAsyncCoreDataDataSource::~VQUPUSAsyncCoreDataDataSource() {
    saveObserver_.reset();
    resetObserver_.reset();
    if (frc_) frc_->setDelegate({});
}

void VQUPUSAsyncCoreDataDataSource::setDelegate(std::weak_ptr<VQUAsyncTableViewDataSourceDelegateProtocol> delegate) {
    std::lock_guard lock(delegateMutex_);
    delegate_ = std::move(delegate);
}

// Returns a strong reference taken under the lock, so the delegate stays alive for the caller's
// message and the mutex is not held while that message runs.
std::shared_ptr<VQUAsyncTableViewDataSourceDelegateProtocol> VQUPUSAsyncCoreDataDataSource::delegate() const {
    std::lock_guard lock(delegateMutex_);
    return delegate_.lock();
}

// Made on first use and then shared. Without a stack, or with a stack that has no coordinator,
// this stays null, which is how inContext learns there is no store to work with.
std::shared_ptr<platform::ManagedObjectContext> VQUPUSAsyncCoreDataDataSource::coreDataPrivateContext() {
    std::lock_guard lock(contextMutex_);
    if (!coreDataPrivateContext_ && coreDataStack_ && coreDataStack_->modelPSC()) {
        coreDataPrivateContext_ =
            platform::ManagedObjectContext::create(platform::ManagedObjectContext::ConcurrencyType::PrivateQueue);
        coreDataPrivateContext_->setPersistentStoreCoordinator(coreDataStack_->modelPSC());
    }
    return coreDataPrivateContext_;
}

// Blocks the caller until the block has run, so blocks may capture the caller's locals by
// reference. The context is fetched before waiting, so contextMutex_ is free again by the time the
// block runs and may need it.
bool VQUPUSAsyncCoreDataDataSource::inContext(const std::function<void()>& block) {
    auto context = coreDataPrivateContext();
    if (!context) return false;
    context->performAndWait(block); // runs directly when already on the context's queue
    return true;
}

// Call this inside the private context. The first sort key must order rows the same way as the
// section names do, or rows of one section would not lie together.
std::unique_ptr<platform::FetchedResultsController> VQUPUSAsyncCoreDataDataSource::makeFetchedResultsController() {
    platform::FetchRequest request;
    std::string sectionKeyPath;
    platform::FetchedResultsController::SectionNameReader reader;
    if (isDataSourceRelatedToSearchHistory()) {
        request.entityName = VQDQuery::entityName();
        // Descending order puts the distant-future group ahead of all real dates, which is why
        // pending searches can be looked for in section 0 alone. Within a group the newest search
        // comes first.
        request.sortDescriptors = {{"queryPerformedDateDisplayGroup", false}, {"queryPerformedDate", false}};
        // Pending searches carry the distant future as their display group, so this one equality
        // selects them.
        if (dataSourceType_ == VQUPUSAsyncCoreDataDataSourceTypePendingSearches)
            request.predicate = *platform::Predicate::predicateWithFormat(
                "%K==%@", {platform::Value("queryPerformedDateDisplayGroup"), platform::Value(platform::Date::distantFuture())});
        sectionKeyPath = "searchHistorySectionName";
        // The cast guards against an object of another class, which gets an empty section name.
        reader = [](platform::ManagedObject& object) {
            auto* query = dynamic_cast<VQDQuery*>(&object);
            return query ? query->searchHistorySectionName() : std::string();
        };
    } else {
        request.entityName = VQDBookContent::entityName();
        request.sortDescriptors = {{"itemTypeDisplayOrder", true}, {"syncID", false}};
        sectionKeyPath = "bookmarksSectionName";
        reader = [](platform::ManagedObject& object) {
            auto* content = dynamic_cast<VQDBookContent*>(&object);
            return content ? content->bookmarksSectionName() : std::string();
        };
    }
    // A negative limit, such as the default -1, leaves the request without one; converting it to
    // size_t would give a huge number instead.
    if (maxNumberOfItemsToFetch_ >= 0) request.fetchLimit = static_cast<std::size_t>(maxNumberOfItemsToFetch_);
    auto frc = std::make_unique<platform::FetchedResultsController>(request, coreDataPrivateContext(), sectionKeyPath, reader);
    frc->setFetchBatchSize(kFetchBatchSize);
    // A search's section follows from its display group alone: the sections are counted in the
    // store and only the rows shown are read.
    if (isDataSourceRelatedToSearchHistory())
        frc->setSectionGrouping("queryPerformedDateDisplayGroup", [](const platform::Value& group) {
            return VQDQuery::searchHistorySectionNameForDisplayGroup(group.dateValue().value_or(platform::Date::distantPast()));
        });
    frc->setDelegate(std::static_pointer_cast<platform::FetchedResultsControllerDelegate>(shared_from_this()));
    return frc;
}

// Loads at most once until setForceReload or a store reset clears the flag. A list already loaded
// is kept current by the save observer, so the call only reports success, still through the main
// queue so that the callback never runs before this method returns.
bool VQUPUSAsyncCoreDataDataSource::reloadDataSourceWithCallbackBlock(ReloadCallback callback) {
    mainSequence_.checkCalledOnValidSequence();
    if (hasBeenLoadedOnce_.load()) {
        platform::DispatchQueue::main()->async([callback] {
            if (callback) callback(true, std::nullopt);
        });
        return true;
    }
    // Set before the work is queued, so the table's questions answer empty from this call on and
    // not just once the queue gets to the load.
    isLoading_.store(true);
    auto self = shared_from_this();
    // The strong reference keeps the source alive until the load has finished, even if its owner
    // lets go meanwhile.
    executionQueue_->async([self, callback] {
        bool success = false;
        std::optional<platform::Error> error;
        const bool ran = self->inContext([&] {
            // A forced reload fetches again with the controller it already has, so the delegate
            // link stays in place.
            if (!self->frc_) self->frc_ = self->makeFetchedResultsController();
            platform::Status status = self->frc_->performFetch();
            success = bool(status);
            if (!status) error = status.error();
            // The counts must be in place before isLoading_ is cleared below; otherwise the table
            // could read the old counts as if they were the new ones.
            self->private_publishCounts();
            // A forced reload passes here again, and the flag keeps it from registering a second
            // time. The observer holds the source weakly because the source owns the observer, and
            // a strong capture would keep both alive for good.
            if (!self->observingSaves_) {
                self->observingSaves_ = true;
                std::weak_ptr<VQUPUSAsyncCoreDataDataSource> weak = self;
                auto& center = platform::NotificationCenter::defaultCenter();
                self->saveObserver_ = platform::ScopedObserver(
                    center, center.addObserver(platform::NSManagedObjectContextDidSaveNotification, nullptr,
                                               [weak](const platform::Notification& notification) {
                                                   if (auto strong = weak.lock()) strong->MOCChanged(notification);
                                               }));
            }
        });
        // The block did not run because there is no context, so no fetch status exists and the
        // error is made here; success is still false.
        if (!ran) error = platform::Error(kVQDCoreDataStackErrorDomain, 1, "The store is not set up");
        self->isLoading_.store(false);
        self->hasBeenLoadedOnce_.store(true);
        platform::DispatchQueue::main()->async([callback, success, error] {
            if (callback) callback(success, error);
        });
    });
    return true;
}

long VQUPUSAsyncCoreDataDataSource::numberOfSections() {
    if (isLoading()) return 0;
    std::lock_guard lock(countsMutex_);
    return static_cast<long>(counts_.rowsInSections.size());
}

long VQUPUSAsyncCoreDataDataSource::numberOfRowsInSection(long section) {
    if (isLoading()) return 0;
    std::lock_guard lock(countsMutex_);
    const auto& rows = counts_.rowsInSections;
    // Rows of a section past the last: none.
    if (section < 0 || static_cast<std::size_t>(section) >= rows.size()) return 0;
    // In the grouping type the pending section shows as a single row however many searches it
    // holds. With counts {3, 5} and 3 pending, section 0 answers 1 and section 1 answers 5; the
    // plain history type answers 3 and 5.
    if (dataSourceType_ == VQUPUSAsyncCoreDataDataSourceTypeSearchHistoryGroupingPending && section == 0 &&
        counts_.pendingSearches > 0)
        return 1;
    return static_cast<long>(rows[static_cast<std::size_t>(section)]);
}

// Unlike the counts, the title is read from the controller itself, so the caller waits for
// whatever the context is doing. A section out of range, or a source without a context, gives an
// empty string and not nullopt.
std::optional<std::string> VQUPUSAsyncCoreDataDataSource::titleForHeaderInSection(long section) {
    if (isLoading()) return std::nullopt;
    std::string title;
    inContext([&] {
        if (frc_ && section >= 0 && static_cast<std::size_t>(section) < frc_->sections().size())
            title = frc_->sections()[static_cast<std::size_t>(section)].name;
    });
    return title;
}

VQUAsyncDataObject VQUPUSAsyncCoreDataDataSource::dataObjectForRowAtIndexPath(const platform::IndexPath& indexPath) {
    if (isLoading()) return {};
    VQUAsyncDataObject result;
    // The managed object belongs to the context's queue, so it is turned into a detached search or
    // bookmark before the block ends, and only that result leaves.
    inContext([&] {
        if (!frc_) return;
        auto object = frc_->objectAtIndexPath({indexPath.section, indexPath.row});
        if (auto* query = dynamic_cast<VQDQuery*>(object.get()))
            result = PeravoQuery::initFromVQDQuery(*query);
        else if (auto* content = dynamic_cast<VQDBookContent*>(object.get()))
            result = PeravoBookmark::initWithBookContent(*content);
    });
    return result;
}

// Does not touch the fetched results. The row is looked up in a later turn of the main queue, its
// ID goes to the sync layer, and the list changes only when a save reaches MOCChanged. A row
// without an ID is left alone.
void VQUPUSAsyncCoreDataDataSource::deleteItemAtIndexPath(const platform::IndexPath& indexPath) {
    if (isLoading()) return;
    auto self = shared_from_this();
    platform::DispatchQueue::main()->async([self, indexPath] {
        VQUAsyncDataObject object = self->dataObjectForRowAtIndexPath(indexPath);
        if (self->isDataSourceRelatedToSearchHistory()) {
            auto* query = std::get_if<std::shared_ptr<PeravoQuery>>(&object);
            if (!query || !*query || !(*query)->syncID()) return;
            (void)VQDSearchHistorySyncRepresentative().removeSearchWithSyncID(*(*query)->syncID());
            const auto& results = (*query)->results();
            auto track =
                results && results->count() > 0 ? std::dynamic_pointer_cast<PeravoTrack>(results->objectAtIndex(0)) : nullptr;
            // The announcement below concerns tracks only; a search with no results, or whose
            // first result is something else, ends here after its removal.
            if (!track) return;
            platform::Dictionary info{{VQDSearchHistorySyncRepresentativeOMRAddedKey, platform::Value(false)}};
            // A track without an ID is announced without the key rather than with an empty one.
            if (track->trackId()) info[VQDSearchHistorySyncRepresentativeOMRTrackIdKey] = platform::Value(*track->trackId());
            platform::NotificationCenter::defaultCenter().post(VQDSearchHistorySyncRepresentativeDidModifyOMRNotification,
                                                               nullptr, std::move(info));
        } else {
            auto* bookmark = std::get_if<std::shared_ptr<PeravoBookmark>>(&object);
            if (!bookmark || !*bookmark || !(*bookmark)->itemID()) return;
            (void)VQDBookSyncRepresentative().removeBookmarkForItemID(*(*bookmark)->itemID());
        }
    });
}

// Call inside the private context, since it reads the controller's sections. If the first section
// bears the pending title and holds 3 rows the answer is 3; under any other title it is 0.
std::size_t VQUPUSAsyncCoreDataDataSource::private_countOfPendingSearches() {
    if (!isDataSourceRelatedToSearchHistory() || !frc_ || frc_->sections().empty()) return 0;
    // Only the searches of the distant-future group have its title: no row is read to tell.
    const auto& first = frc_->sections().front();
    if (first.name != VQDQuery::searchHistorySectionNameForDisplayGroup(platform::Date::distantFuture())) return 0;
    return first.numberOfObjects();
}

// The copy is built before the lock is taken, so a reader on the main thread waits only for the
// move. Without a controller the counts become empty, which a store reset relies on.
void VQUPUSAsyncCoreDataDataSource::private_publishCounts() {
    Counts counts;
    if (frc_)
        for (const auto& section : frc_->sections()) counts.rowsInSections.push_back(section.numberOfObjects());
    counts.pendingSearches = private_countOfPendingSearches();
    std::lock_guard lock(countsMutex_);
    counts_ = std::move(counts);
}

long VQUPUSAsyncCoreDataDataSource::numberOfPendingSearches() {
    if (isLoading()) return 0;
    std::lock_guard lock(countsMutex_);
    return static_cast<long>(counts_.pendingSearches);
}

bool VQUPUSAsyncCoreDataDataSource::isSectionWithIndexAPendingSearchesSection(long section) {
    return section == 0 && numberOfPendingSearches() > 0;
}

// Merges a save from another context of the same store. Its own saves, saves with no details and
// those going to a different coordinator are ignored, as their changes are already here or belong
// elsewhere.
void VQUPUSAsyncCoreDataDataSource::MOCChanged(const platform::Notification& notification) {
    // The pointer is copied so that the lock is released before performAndWait. A load running in
    // the context may need contextMutex_ to build its controller, and holding it while waiting
    // would deadlock.
    auto own = [this] {
        std::lock_guard lock(contextMutex_);
        return coreDataPrivateContext_;
    }();
    if (!own || notification.object == own.get() || notification.userInfo.empty()) return;
    // The saving context is alive while its notification is posted; its coordinator is set once.
    const auto* saver = static_cast<const platform::ManagedObjectContext*>(notification.object);
    if (!saver || saver->persistentStoreCoordinator() != own->persistentStoreCoordinator()) return;
    own->performAndWait([&] {
        // The merge comes first so that the context's objects are up to date when the controller
        // works out its changes and calls the delegate methods below.
        own->mergeChangesFromContextDidSaveNotification(notification);
        if (frc_) frc_->processChanges(notification.userInfo);
    });
}

// Clears the controller inside the context while that context still exists, and only then lets go
// of context and stack. Publishing after the controller is gone leaves zero sections. With the
// stack dropped no new context can be made, and the cleared flag makes shouldReload true again.
void VQUPUSAsyncCoreDataDataSource::coreDataStackWillReset() {
    inContext([this] {
        saveObserver_.reset();
        observingSaves_ = false;
        if (frc_) frc_->setDelegate({});
        frc_.reset();
        private_publishCounts();
    });
    resetObserver_.reset();
    setDelegate({});
    std::lock_guard lock(contextMutex_);
    coreDataPrivateContext_.reset();
    coreDataStack_.reset();
    hasBeenLoadedOnce_.store(false);
}

// Source and delegate are both looked up when the message is delivered, so one queued before a
// reset or a release is dropped quietly. The main queue is serial, so messages arrive in the order
// they were sent.
void VQUPUSAsyncCoreDataDataSource::notifyDelegate(
    std::function<void(VQUAsyncTableViewDataSourceDelegateProtocol&, VQUPUSAsyncCoreDataDataSource&)> message) {
    std::weak_ptr<VQUPUSAsyncCoreDataDataSource> weak = weak_from_this();
    platform::DispatchQueue::main()->async([weak, message] {
        auto self = weak.lock();
        if (!self) return;
        if (auto delegate = self->delegate()) message(*delegate, *self);
    });
}

void VQUPUSAsyncCoreDataDataSource::controllerWillChangeContent(platform::FetchedResultsController&) {
    // The results are the new ones already: the table's questions see them from now on, as before.
    private_publishCounts();
    notifyDelegate([](auto& delegate, auto& source) { delegate.asyncTableViewDataSourceWillChangeContent(source); });
}

// Only the index and the change code cross to the main queue; the section info stays with the
// controller.
void VQUPUSAsyncCoreDataDataSource::controllerDidChangeSection(platform::FetchedResultsController&,
                                                               const platform::FetchedResultsSectionInfo&, std::size_t index,
                                                               platform::FetchedResultsChangeType type) {
    const unsigned change = asyncSourceChangeType(type);
    notifyDelegate([index, change](auto& delegate, auto& source) {
        delegate.asyncTableViewDataSourceDidChangeSection(source, static_cast<long>(index), change);
    });
}

// The paths are converted to plain values before the hop, and the managed object is not passed on,
// as it must stay on its context's queue. An absent path stays absent.
void VQUPUSAsyncCoreDataDataSource::controllerDidChangeObject(platform::FetchedResultsController&,
                                                              const std::shared_ptr<platform::ManagedObject>&,
                                                              std::optional<platform::FetchedResultsIndexPath> from,
                                                              platform::FetchedResultsChangeType type,
                                                              std::optional<platform::FetchedResultsIndexPath> to) {
    const unsigned change = asyncSourceChangeType(type);
    auto oldPath = asyncSourceIndexPath(from), newPath = asyncSourceIndexPath(to);
    notifyDelegate([oldPath, change, newPath](auto& delegate, auto& source) {
        delegate.asyncTableViewDataSourceDidChangeObject(source, oldPath, change, newPath);
    });
}

void VQUPUSAsyncCoreDataDataSource::controllerDidChangeContent(platform::FetchedResultsController&) {
    notifyDelegate([](auto& delegate, auto& source) { delegate.asyncTableViewDataSourceDidChangeContent(source); });
}
