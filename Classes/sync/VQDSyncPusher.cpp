/*
 * Keeps a stored queue of a channel's add, update and remove actions and sends them to the server
 * one batch per push. Callers queue items through queueActionItems; startPush turns the first of
 * them into a document, and handleReply checks the server's checksum delta before the sent items
 * leave the queue. Store work is posted to the global queue and runs inside the context's
 * performAndWait, while completions of posted work return on the main queue. The pushing and
 * cancelled flags admit one push at a time, and a cancelled push blocks the next until its outcome
 * has come in. Action counts are cached under their own mutex and have to be invalidated after
 * every change to the stored items.
 */
#include "Classes/sync/VQDSyncPusher.h"

#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "Classes/sync/VQDSyncErrors.h"
#include "Classes/sync/VQDSyncItem.h"
#include "Classes/sync/VQDSyncPayload.h"
#include "Classes/sync/VQDSyncQueue.h"
#include "platform/data/FetchRequest.h"
#include "platform/data/ManagedObjectContext.h"
#include "platform/foundation/DispatchQueue.h"

#include <algorithm>

namespace {

// Has to run inside the context's performAndWait, as queueActionItems does. Null means the lookup
// failed or gave an object of another class.
std::shared_ptr<VQDSyncQueue> localQueue(platform::ManagedObjectContext& context) {
    auto found = singletonObjectForEntityName(context, VQDSyncQueue::kEntityName);
    return found ? std::dynamic_pointer_cast<VQDSyncQueue>(*found) : nullptr;
}

// Items come in ascending sync ID order, not in the order they were queued. A limit of 0 sets no
// limit, which callers use to scan the whole queue. A failed fetch gives an empty list, so to the
// caller it looks like an empty queue.
std::vector<std::shared_ptr<VQDSyncItem>> fetchItems(platform::ManagedObjectContext& context, std::size_t limit) {
    platform::FetchRequest request(VQDSyncItem::kEntityName);
    request.sortDescriptors = {{"syncitemSyncID", true}};
    request.fetchLimit = limit;
    std::vector<std::shared_ptr<VQDSyncItem>> items;
    auto fetched = context.executeFetchRequest(request);
    if (!fetched) return items;
    for (auto& object : *fetched)
        if (auto item = std::dynamic_pointer_cast<VQDSyncItem>(object)) items.push_back(std::move(item));
    return items;
}

} // namespace

VQDSyncPusher::VQDSyncPusher(std::shared_ptr<VQDSyncChannel> channel) : channel_(std::move(channel)) {
    // Registered here so that the model is in place before localContext first opens a stack by its
    // name.
    VQDSyncQueue::registerModel();
}

VQDSyncPusher::~VQDSyncPusher() = default;

// The appended name decides which files hold the queue, so changing it would leave entries stored
// under the former name unread.
std::vector<std::string> VQDSyncPusher::modelStoreFileNamesForChannel(const VQDSyncChannel& channel) {
    return channel.modelStoreFilenamesWithAppendedName("Local");
}

// The store is opened first because the flag is raised only while localContext sets up a stack.
// The exchange reads and clears in one step, so one rebuild is reported to one caller.
bool VQDSyncPusher::takeStoreRebuilt() {
    (void)localContext();
    return storeRebuilt_.exchange(false);
}

// Opens the store on first use, and again after setEnabled(false) or a setup that failed. The
// mutex is held throughout, so two threads arriving together share one stack. Null means the store
// could not be set up, and callers have to check for it.
std::shared_ptr<platform::ManagedObjectContext> VQDSyncPusher::localContext() {
    std::lock_guard lock(stackMutex_);
    if (!localStack_ || !localStack_->isModelSetUp()) {
        localStack_ = std::make_shared<VQDCoreDataStack>(VQDSyncQueue::kModelName, std::vector<std::string>{NSSQLiteStoreType},
                                                         modelStoreFileNamesForChannel(*channel_),
                                                         VQDCoreDataStack::kPrivateQueueConcurrencyType);
        // The queue is made again from the server and the records when its file is damaged.
        localStack_->setRebuildsDamagedStores(true);
        const bool setUp = static_cast<bool>(localStack_->setUpModel());
        // Read before the early return below, so a damaged store that was set aside is still
        // reported when the setup itself fails.
        if (localStack_->takeDamagedStoreSetAside()) storeRebuilt_ = true;
        if (!setUp) return nullptr;
        // Counts cached from an earlier stack need not match the store just opened. This takes
        // countMutex_ while stackMutex_ is held, so code holding countMutex_ must not call
        // localContext.
        invalidateActionCounts();
    }
    return localStack_->modelMOC();
}

// Disabling closes the store, but the queued items stay in its files. The enabled flag is checked
// by startPush and not by localContext, so queuing an item afterwards opens the store again.
void VQDSyncPusher::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled) return;
    std::shared_ptr<VQDCoreDataStack> stack;
    {
        std::lock_guard lock(stackMutex_);
        // The stack is moved out under the lock and taken down after it is released, so other
        // threads do not wait for the teardown. A localContext call in between finds no stack and
        // builds a new one.
        stack = std::move(localStack_);
    }
    if (stack) stack->setDownModel();
    invalidateActionCounts();
}

void VQDSyncPusher::addActionItemsOfType(int action, std::optional<std::vector<platform::Data>> blobs,
                                         std::vector<std::string> syncIDs, Completion completion) {
    queueActionItems(action, std::move(blobs), std::move(syncIDs), nullptr, std::move(completion));
}

// With a holding center, its semaphore is held while the items are written, which keeps other
// users of that semaphore out. Unlike the later answer on the main queue, an empty or mismatched
// request is answered at once on the caller's thread: no IDs gives no error, while 3 IDs with 2
// blobs gives error 1.
void VQDSyncPusher::queueActionItems(int action, std::optional<std::vector<platform::Data>> blobs,
                                     std::vector<std::string> syncIDs, std::shared_ptr<VQDSyncCenter> holding,
                                     Completion completion, bool skipQueuedAdds) {
    if (syncIDs.empty() || (blobs && blobs->size() != syncIDs.size())) {
        // Mismatched arrays would pair records with the wrong content: refuse them whole.
        std::optional<platform::Error> error;
        if (!syncIDs.empty()) error = platform::Error(kErrorDomain, 1);
        if (completion) completion(error);
        return;
    }
    auto self = shared_from_this();
    platform::DispatchQueue::global()->async([self, action, blobs = std::move(blobs), syncIDs = std::move(syncIDs),
                                              holding = std::move(holding), completion = std::move(completion),
                                              skipQueuedAdds]() mutable {
        // A time-out goes on without the semaphore; only a successful wait is signalled back.
        const bool acquired = holding && holding->semaphore().wait(kSemaphoreTimeout);
        std::optional<platform::Error> error;
        if (auto context = self->localContext()) {
            context->performAndWait([&] {
                auto queue = localQueue(*context);
                if (!queue) {
                    error = platform::Error(kErrorDomain, 1);
                    return;
                }
                // Collected in the same performAndWait block as the inserts, so no other block on
                // this context can queue an add in between. With an add for A already queued,
                // requeuing A and B inserts only B. Queued updates and removals do not count as
                // duplicates.
                std::set<std::string> queuedAdds;
                if (skipQueuedAdds)
                    for (auto& item : fetchItems(*context, 0))
                        if (item->syncitemActionValue() == VQDSyncItem::Add) queuedAdds.insert(item->syncitemSyncID());
                for (std::size_t i = 0; i < syncIDs.size(); ++i) {
                    if (queuedAdds.count(syncIDs[i])) continue;
                    auto item = std::dynamic_pointer_cast<VQDSyncItem>(
                        context->insertNewObjectForEntityForName(VQDSyncItem::kEntityName));
                    if (!item) {
                        // One failed insert does not stop the rest: the remaining items are still
                        // inserted and saved, so an error here can come with part of the request
                        // queued.
                        error = platform::Error(kErrorDomain, 1);
                        continue;
                    }
                    item->setSyncitemSyncID(syncIDs[i]);
                    item->setSyncitemActionValue(action);
                    if (blobs) item->setSyncitemBlob((*blobs)[i]);
                    item->setSyncitemUserID(self->userID_);
                    item->setSyncitemSyncQueue(queue);
                }
                if (auto saved = context->save(); !saved) error = saved.error();
            });
        } else {
            error = platform::Error(kErrorDomain, 1);
        }
        if (acquired) holding->semaphore().signal();
        // Counts are invalidated before the completion runs, so a completion that asks for them
        // gets a fresh count including the new items.
        platform::DispatchQueue::main()->async([self, error, completion = std::move(completion)] {
            self->invalidateActionCounts();
            if (completion) completion(error);
        });
    });
}

void VQDSyncPusher::addAdditionActionItemWithBlob(platform::Data blob, std::string syncID, Completion completion) {
    addActionItemsOfType(VQDSyncItem::Add, std::vector<platform::Data>{std::move(blob)}, {std::move(syncID)},
                         std::move(completion));
}

void VQDSyncPusher::addAdditionActionItemsWithBlobs(std::vector<platform::Data> blobs, std::vector<std::string> syncIDs,
                                                    Completion completion) {
    // Bulk additions pass the shared center, so they wait for its semaphore; the single-item
    // variant does not.
    queueActionItems(VQDSyncItem::Add, std::move(blobs), std::move(syncIDs), VQDSyncCenter::sharedVQDSyncCenter(),
                     std::move(completion));
}

// Can be repeated for the same records, since IDs that already have a queued add are skipped.
void VQDSyncPusher::requeueAdditions(std::vector<platform::Data> blobs, std::vector<std::string> syncIDs, Completion completion) {
    queueActionItems(VQDSyncItem::Add, std::move(blobs), std::move(syncIDs), nullptr, std::move(completion), true);
}

void VQDSyncPusher::addDeletionActionWithSyncID(std::string syncID, Completion completion) {
    addActionItemsOfType(VQDSyncItem::Remove, std::nullopt, {std::move(syncID)}, std::move(completion));
}

void VQDSyncPusher::addDeletionActionsWithSyncIDs(std::vector<std::string> syncIDs, Completion completion) {
    addActionItemsOfType(VQDSyncItem::Remove, std::nullopt, std::move(syncIDs), std::move(completion));
}

// Collects up to size items into one document, together with the checksum change the server should
// report for them. The batch keeps the item objects themselves so that removeItems can delete
// exactly these after the reply.
VQDSyncPusher::Batch VQDSyncPusher::buildBatch(unsigned long size) {
    Batch batch;
    auto context = localContext();
    if (!context) return batch;
    context->performAndWait([&] {
        auto actions = VQDDataElement::dataElementWithName("actions");
        for (auto& item : fetchItems(*context, size)) {
            const int action = item->syncitemActionValue();
            const std::string syncID = item->syncitemSyncID();
            auto element = VQDDataElement::dataElementWithName(
                "action", platform::Dictionary{{"type", platform::Value(VQDSyncItem::stringForSyncActionType(action))},
                                               {"id", platform::Value(syncID)}});
            // A removal is sent with its type and ID alone.
            if (action == VQDSyncItem::Add || action == VQDSyncItem::Update) {
                if (auto content = item->contentDataElementFromSyncBlob()) element->addElement(content);
            }
            switch (action) {
            case VQDSyncItem::Add:
                ++batch.adds;
                // The delta follows which IDs the set contains: additions add their checksum,
                // removals subtract it, and updates leave it alone because the ID stays. If A has
                // checksum 5 and B has 3, adding A and removing B gives 5 - 3 = 2.
                batch.delta += VQDSyncQueue::checksumFromSyncID(syncID);
                batch.addSyncIDs.insert(syncID);
                break;
            case VQDSyncItem::Update: ++batch.updates; break;
            case VQDSyncItem::Remove:
                ++batch.deletes;
                batch.delta -= VQDSyncQueue::checksumFromSyncID(syncID);
                break;
            default: break;
            }
            actions->addElement(element);
            batch.items.push_back(std::move(item));
        }
        // The document stays null for an empty batch, which is how startPush knows there is
        // nothing to send.
        if (!batch.items.empty()) batch.document = VQDDataDocument::documentWithRootElement(actions);
    });
    return batch;
}

// Sends one batch; whatever remains queued waits for the next call. The cancelled flag also blocks
// a start, because the cancelled push's reply may still be on its way and could be taken for the
// new one's.
void VQDSyncPusher::startPush() {
    if (pushing_ || !enabled_ || cancelled_) return;
    pushing_ = true;
    // Both 0, meaning unset, and sizes above the maximum become the maximum.
    unsigned long size = batchSize_ == 0 || batchSize_ > kMaxBatchSize ? kMaxBatchSize : batchSize_;
    auto self = shared_from_this();
    platform::DispatchQueue::global()->async([self, size] {
        auto batch = std::make_shared<Batch>(self->buildBatch(size));
        platform::DispatchQueue::main()->async([self, batch] {
            // A cycle with nothing to push moved nothing: the last push's delta must not count twice.
            self->checksumDelta_ = 0;
            if (!batch->document) {
                // No reply will come to clear a cancel made while the batch was being built, so it
                // is cleared here; otherwise later pushes would be refused.
                self->cancelled_ = false;
                self->finish(std::nullopt);
                return;
            }
            self->channel_->sendUserData(
                batch->document, [self, batch](std::shared_ptr<VQDDataDocument> document, std::optional<platform::Error> error) {
                    self->handleReply(*batch, std::move(document), std::move(error));
                });
        });
    });
}

void VQDSyncPusher::handleReply(const Batch& batch, std::shared_ptr<VQDDataDocument> document,
                                std::optional<platform::Error> error) {
    // This is the reply the cancelled flag was waiting for. It is dropped without telling the
    // delegate, and the batch's items stay queued.
    if (cancelled_) {
        cancelled_ = false;
        return;
    }
    auto reply = channel_->judgeReply(document, error, "set_user_data", VQDSyncErrorSetDataServer);
    if (reply.error) {
        finish(reply.error);
        return;
    }
    const std::int64_t serverDelta = VQDSyncChannel::int64FromText(VQDSyncChannel::attribute(*reply.element, "checksumDelta"));
    // The items are deleted only if both sides computed the same change. With a local delta of 2
    // and a server delta of 5 the push ends in a checksum error, the items remain queued and
    // checksumDelta_ keeps the 0 set by startPush.
    if (serverDelta != batch.delta) {
        finish(VQDSyncErrors::syncErrorForDocumentType(channel_->documentType(), VQDSyncErrorSetDataChecksum, std::nullopt));
        return;
    }
    checksumDelta_ = serverDelta;
    // Done before finish, so the counts handed to the delegate there cover only what is still
    // waiting.
    removeItems(batch.items);
    auto token = VQDSyncChannel::attribute(*reply.element, "revisionToken");
    // An empty token is stored as no token.
    clientRevisionToken_ = token && !token->empty() ? token : std::nullopt;
    if (delegate_) delegate_->syncPusherPushCounts(*this, batch.adds, batch.deletes, batch.updates, batch.addSyncIDs);
    finish(std::nullopt);
}

void VQDSyncPusher::finish(const std::optional<platform::Error>& error) {
    // Cleared before the delegate is called, so that the delegate can start the next push from
    // within the callback.
    pushing_ = false;
    if (delegate_) delegate_->syncPusherDidFinish(*this, error, addActionCount(), deleteActionCount(), updateActionCount());
}

// Does not recall a request already sent. It ends the push for callers at once and leaves the
// cancelled flag up until handleReply or the empty-batch path in startPush lowers it.
void VQDSyncPusher::cancelPush() {
    if (!pushing_ || cancelled_) return;
    cancelled_ = true;
    pushing_ = false;
}

// Deletes the sent objects rather than looking them up by sync ID, so another action queued for
// the same ID during the push survives.
void VQDSyncPusher::removeItems(const std::vector<std::shared_ptr<VQDSyncItem>>& items) {
    if (auto context = localContext()) {
        context->performAndWait([&] {
            for (const auto& item : items) context->deleteObject(item);
            (void)context->save();
        });
    }
    invalidateActionCounts();
}

// Removes queued actions that the pulled changes have settled. The completion runs on the main
// queue whether or not anything was deleted, even if the store could not be opened.
void VQDSyncPusher::mergePulledChanges(const VQDSyncChanges& changes, bool wholeSet, std::function<void()> completion) {
    auto self = shared_from_this();
    platform::DispatchQueue::global()->async([self, changes, wholeSet, completion = std::move(completion)]() mutable {
        bool deleted = false;
        if (auto context = self->localContext()) {
            const std::set<std::string> removed(changes.deleteSyncIDs.begin(), changes.deleteSyncIDs.end());
            const std::set<std::string> added(changes.addSyncIDs.begin(), changes.addSyncIDs.end());
            const std::set<std::string> updated(changes.updateSyncIDs.begin(), changes.updateSyncIDs.end());
            context->performAndWait([&] {
                for (auto& item : fetchItems(*context, 0)) {
                    const auto id = item->syncitemSyncID();
                    const int action = item->syncitemActionValue();
                    // A server deletion cancels any queued action for that ID, while a server
                    // addition or update cancels only the same kind of action. When the pull
                    // brought the whole set, a queued removal of an ID absent from it has nothing
                    // left to remove. A removal of an ID the server did list stays queued, to be
                    // pushed.
                    if (removed.count(id) || (added.count(id) && action == VQDSyncItem::Add) ||
                        (updated.count(id) && action == VQDSyncItem::Update) ||
                        (wholeSet && action == VQDSyncItem::Remove && !added.count(id))) {
                        context->deleteObject(item);
                        deleted = true;
                    }
                }
                if (deleted) (void)context->save();
            });
        }
        if (deleted) self->invalidateActionCounts();
        platform::DispatchQueue::main()->async([completion = std::move(completion)] {
            if (completion) completion();
        });
    });
}

// The counterpart to mergePulledChanges: it edits the pulled changes instead of the queue, so that
// a record whose removal is still waiting to be pushed is not brought back by the pull. Pulled
// deletions are left as they are.
void VQDSyncPusher::dropChangesOfQueuedRemovals(VQDSyncChanges& changes) {
    if (changes.addSyncIDs.empty() && changes.updateSyncIDs.empty()) return;
    std::set<std::string> removals;
    if (auto context = localContext()) {
        context->performAndWait([&] {
            for (auto& item : fetchItems(*context, 0))
                if (item->syncitemActionValue() == VQDSyncItem::Remove) removals.insert(item->syncitemSyncID());
        });
    }
    auto drop = [&](std::vector<std::string>& ids, std::vector<platform::Data>& blobs) {
        // Goes backwards so that an erase does not shift entries still to be visited. IDs and
        // blobs are paired by index: dropping B from A, B, C must also drop the second blob, or C
        // would get B's content. The size check covers a blob list shorter than the ID list.
        for (std::size_t i = ids.size(); i-- > 0;) {
            if (!removals.count(ids[i])) continue;
            ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(i));
            if (i < blobs.size()) blobs.erase(blobs.begin() + static_cast<std::ptrdiff_t>(i));
        }
    };
    drop(changes.addSyncIDs, changes.addBlobs);
    drop(changes.updateSyncIDs, changes.updateBlobs);
}

void VQDSyncPusher::resetDatabaseWithCompletion(Completion completion) {
    auto self = shared_from_this();
    platform::DispatchQueue::global()->async([self, completion = std::move(completion)]() mutable {
        std::optional<platform::Error> error;
        if (auto context = self->localContext()) {
            context->performAndWait([&] {
                // Items go with their queue; the next use finds or makes a queue again.
                for (auto& item : fetchItems(*context, 0)) context->deleteObject(item);
                platform::FetchRequest request(VQDSyncQueue::kEntityName);
                if (auto queues = context->executeFetchRequest(request))
                    for (auto& queue : *queues) context->deleteObject(queue);
                if (auto saved = context->save(); !saved) error = saved.error();
            });
        }
        // Comes before the completion is posted, so the completion does not see counts from before
        // the reset.
        self->invalidateActionCounts();
        platform::DispatchQueue::main()->async([completion = std::move(completion), error] {
            if (completion) completion(error);
        });
    });
}

void VQDSyncPusher::determineActionCounts() {
    unsigned long adds = 0, deletes = 0, updates = 0;
    if (auto context = localContext()) {
        context->performAndWait([&] {
            for (auto& item : fetchItems(*context, 0)) {
                switch (item->syncitemActionValue()) {
                case VQDSyncItem::Add: ++adds; break;
                case VQDSyncItem::Remove: ++deletes; break;
                case VQDSyncItem::Update: ++updates; break;
                default: break;
                }
            }
        });
    }
    // The lock is taken only after the scan, since localContext may itself need it to invalidate
    // the counts. The three values are stored together, so they come from the same scan.
    std::lock_guard lock(countMutex_);
    addCount_ = adds;
    deleteCount_ = deletes;
    updateCount_ = updates;
}

// The member pointer lets the three count getters share one path, and a miss on one fills all
// three. A miss scans the store on the calling thread, which waits for it.
unsigned long VQDSyncPusher::cachedCount(std::optional<unsigned long> VQDSyncPusher::*count) {
    {
        std::lock_guard lock(countMutex_);
        if (this->*count) return *(this->*count);
    }
    // Called with the lock released, because determineActionCounts takes the same mutex.
    determineActionCounts();
    std::lock_guard lock(countMutex_);
    // Another thread may invalidate the counts between the scan and this lock; the answer is then
    // 0.
    return (this->*count).value_or(0);
}

unsigned long VQDSyncPusher::addActionCount() { return cachedCount(&VQDSyncPusher::addCount_); }
unsigned long VQDSyncPusher::deleteActionCount() { return cachedCount(&VQDSyncPusher::deleteCount_); }
unsigned long VQDSyncPusher::updateActionCount() { return cachedCount(&VQDSyncPusher::updateCount_); }

// Only clears the cache; the next getter pays for the scan. An empty optional means not counted
// yet, as distinct from a counted 0.
void VQDSyncPusher::invalidateActionCounts() {
    std::lock_guard lock(countMutex_);
    addCount_.reset();
    deleteCount_.reset();
    updateCount_.reset();
}
