/*
 * Pulls the server's changes for one channel into a local Remote queue and hands them to the
 * delegate as one VQDSyncChanges. A pull empties the queue, asks for the status, then for the
 * diff, then for the data batch by batch. Replies are handled in turn, and store work for batches
 * runs on a global queue before control returns to the main queue. The new token and checksum are
 * stored only once the sums agree. The pulling_ flag admits one pull at a time, and cancelled_
 * makes the next reply end it silently.
 */
#include "Classes/sync/VQDSyncPuller.h"

#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/sync/VQDSyncErrors.h"
#include "Classes/sync/VQDSyncItem.h"
#include "Classes/sync/VQDSyncQueue.h"
#include "platform/data/FetchRequest.h"
#include "platform/data/ManagedObjectContext.h"
#include "platform/foundation/DispatchQueue.h"

#include <algorithm>

// The progress of one batched download, shared by the closures of its requests. With 250 changes
// and a batch size of 100 the requests are position 0 for 100, position 100 for 100 and position
// 200 for 50.
struct VQDSyncPuller::Download {
    std::optional<std::string> serverToken;
    unsigned long position = 0;
    unsigned long remaining = 0;
    unsigned long batchSize = 0;
    DownloadCompletion completion;
};

namespace {

std::vector<std::shared_ptr<VQDSyncItem>> allItems(platform::ManagedObjectContext& context) {
    platform::FetchRequest request(VQDSyncItem::kEntityName);
    // Sorting by action code puts additions (1) before updates (2) and removals (3), and by sync
    // ID within each, so the changes come out in a fixed order. A failed fetch gives an empty
    // list.
    request.sortDescriptors = {{"syncitemAction", true}, {"syncitemSyncID", true}};
    std::vector<std::shared_ptr<VQDSyncItem>> items;
    if (auto fetched = context.executeFetchRequest(request))
        for (auto& object : *fetched)
            if (auto item = std::dynamic_pointer_cast<VQDSyncItem>(object)) items.push_back(std::move(item));
    return items;
}

} // namespace

VQDSyncPuller::VQDSyncPuller(std::shared_ptr<VQDSyncChannel> channel) : channel_(std::move(channel)) {
    VQDSyncQueue::registerModel();
}

std::vector<std::string> VQDSyncPuller::modelStoreFileNamesForChannel(const VQDSyncChannel& channel) {
    return channel.modelStoreFilenamesWithAppendedName("Remote");
}

// Damage is only found when the store is set up, so the context is asked for first. Without that,
// a call before any other use of the store would miss a rebuild.
bool VQDSyncPuller::takeStoreRebuilt() {
    (void)remoteContext();
    // Reading clears the flag, so one rebuild is reported once.
    return storeRebuilt_.exchange(false);
}

// Opens the stack on first use and returns null when that fails; the next call then tries again
// with a new stack. The lock is needed because both the main queue and global queue work come
// through here. The context has a private queue, so callers touch it only inside performAndWait.
std::shared_ptr<platform::ManagedObjectContext> VQDSyncPuller::remoteContext() {
    std::lock_guard lock(stackMutex_);
    if (!remoteStack_ || !remoteStack_->isModelSetUp()) {
        remoteStack_ = std::make_shared<VQDCoreDataStack>(VQDSyncQueue::kModelName, std::vector<std::string>{NSSQLiteStoreType},
                                                          modelStoreFileNamesForChannel(*channel_),
                                                          VQDCoreDataStack::kPrivateQueueConcurrencyType);
        // The queue is made again from the server and the records when its file is damaged.
        remoteStack_->setRebuildsDamagedStores(true);
        const bool setUp = static_cast<bool>(remoteStack_->setUpModel());
        // Noted before the set-up result is looked at, so a store set aside is still reported when
        // the set-up then fails.
        if (remoteStack_->takeDamagedStoreSetAside()) storeRebuilt_ = true;
        if (!setUp) return nullptr;
    }
    return remoteStack_->modelMOC();
}

std::shared_ptr<VQDSyncQueue> VQDSyncPuller::queue(platform::ManagedObjectContext& context) {
    auto found = singletonObjectForEntityName(context, VQDSyncQueue::kEntityName);
    return found ? std::dynamic_pointer_cast<VQDSyncQueue>(*found) : nullptr;
}

void VQDSyncPuller::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled) return;
    std::shared_ptr<VQDCoreDataStack> stack;
    {
        std::lock_guard lock(stackMutex_);
        // The stack is taken out under the lock but torn down after it is released, so other
        // threads do not wait for the teardown. The next remoteContext() call builds a new one.
        stack = std::move(remoteStack_);
    }
    if (stack) stack->setDownModel();
}

std::optional<std::string> VQDSyncPuller::clientRevisionToken() {
    std::optional<std::string> token;
    if (auto context = remoteContext()) {
        context->performAndWait([&] {
            auto remote = queue(*context);
            if (!remote) return;
            token = remote->syncqueueRevisionToken();
            // A checksum only means something together with the revision it was counted for.
            // Without a token the server sends its whole set, so the sum has to start from 0.
            if (!token && remote->syncqueueChecksumValue() != 0) remote->setSyncqueueChecksumValue(0);
        });
    }
    return token;
}

void VQDSyncPuller::setClientRevisionToken(const std::optional<std::string>& token) {
    if (auto context = remoteContext()) {
        context->performAndWait([&] {
            auto remote = queue(*context);
            if (!remote) return;
            remote->setSyncqueueRevisionToken(token);
            // Dropping the token drops the checksum with it, or the next whole pull would be added
            // to an old sum and fail the comparison in downloadEnded.
            if (!token) remote->setSyncqueueChecksumValue(0);
            (void)context->save();
        });
    }
    // Outside the context block on purpose: the channel gets the token even when the store cannot
    // be opened.
    channel_->setClientRevisionToken(token);
}

std::int64_t VQDSyncPuller::checksum() {
    std::int64_t value = 0;
    if (auto context = remoteContext()) {
        context->performAndWait([&] {
            if (auto remote = queue(*context)) value = remote->syncqueueChecksumValue();
        });
    }
    return value;
}

void VQDSyncPuller::setChecksum(std::int64_t value) {
    if (auto context = remoteContext()) {
        context->performAndWait([&] {
            if (auto remote = queue(*context)) remote->setSyncqueueChecksumValue(value);
            (void)context->save();
        });
    }
}

void VQDSyncPuller::setClientRevisionTokenAndChecksum(const std::optional<std::string>& token, std::int64_t checksum) {
    if (auto context = remoteContext()) {
        context->performAndWait([&] {
            auto remote = queue(*context);
            if (!remote) return;
            remote->setSyncqueueRevisionToken(token);
            // Token and checksum go into one save, so the store does not end up with the token of
            // one revision and the checksum of another.
            remote->setSyncqueueChecksumValue(token ? checksum : 0);
            (void)context->save();
        });
    }
    channel_->setClientRevisionToken(token);
}

void VQDSyncPuller::emptyQueueWithCompletion(std::function<void(std::optional<platform::Error>)> completion) {
    // The strong reference keeps the puller alive until the work on the global queue is done, so
    // the puller must be owned by a shared_ptr. The completion always comes back on the main
    // queue. The token is not touched here; resetDatabaseWithCompletion clears that as well.
    auto self = shared_from_this();
    platform::DispatchQueue::global()->async([self, completion = std::move(completion)]() mutable {
        std::optional<platform::Error> error;
        if (auto context = self->remoteContext()) {
            context->performAndWait([&] {
                for (auto& item : allItems(*context)) context->deleteObject(item);
                if (auto saved = context->save(); !saved) error = saved.error();
            });
        }
        platform::DispatchQueue::main()->async([completion = std::move(completion), error] {
            if (completion) completion(error);
        });
    });
}

void VQDSyncPuller::resetDatabaseWithCompletion(std::function<void(std::optional<platform::Error>)> completion) {
    auto self = shared_from_this();
    emptyQueueWithCompletion([self, completion = std::move(completion)](std::optional<platform::Error> error) {
        // The token goes even when emptying failed, so the next pull asks for the whole set either
        // way.
        self->setClientRevisionToken(std::nullopt);
        if (completion) completion(std::move(error));
    });
}

void VQDSyncPuller::startPull() {
    // The cancelled_ test holds a new pull off until the last reply of the cancelled one has come
    // in and been dropped. Otherwise that late reply would be taken for an answer to the new pull.
    if (pulling_ || !enabled_ || cancelled_) return;
    pulling_ = true;
    auto self = shared_from_this();
    // Items left by an earlier pull must go first, because fillChanges hands on everything in the
    // queue and not just what this pull added.
    emptyQueueWithCompletion([self](auto) {
        if (self->dropIfCancelled()) return;
        const auto token = self->clientRevisionToken();
        // No token means the server answers with its complete set instead of the changes since a
        // revision.
        self->pulledWholeSet_ = !token;
        self->channel_->setClientRevisionToken(token);
        self->channel_->enquireUserStatusCompletion(
            [self](std::shared_ptr<VQDDataDocument> document, std::optional<platform::Error> error) {
                self->statusReply(std::move(document), std::move(error));
            });
    });
}

// The reason travels as the underlying error, while the given code says at which step the pull
// stopped.
platform::Error VQDSyncPuller::refusal(long code, const std::string& why) const {
    return VQDSyncErrors::syncErrorForDocumentType(channel_->documentType(), code, platform::Error(kRefusalDomain, 1, why));
}

// Withdraws no request and does not tell the delegate. It only sets the flag that the next reply
// finds through dropIfCancelled.
void VQDSyncPuller::cancelPull() {
    if (!pulling_ || cancelled_) return;
    cancelled_ = true;
    pulling_ = false;
}

bool VQDSyncPuller::dropIfCancelled() {
    if (!cancelled_) return false;
    // The flag is used up by the first callback that sees it. That is enough because a pull has a
    // single chain of callbacks, and dropping one link ends the chain.
    cancelled_ = false;
    return true;
}

void VQDSyncPuller::fail(platform::Error error) {
    // Cleared before the delegate is told, so that a pull started from inside the callback is not
    // turned away as already running.
    pulling_ = false;
    if (delegate_) delegate_->syncPullerDidFinish(*this, error, VQDSyncChanges{});
}

void VQDSyncPuller::succeed(const VQDSyncChanges& changes) {
    pulling_ = false;
    if (delegate_) delegate_->syncPullerDidFinish(*this, std::nullopt, changes);
}

void VQDSyncPuller::statusReply(std::shared_ptr<VQDDataDocument> document, std::optional<platform::Error> error) {
    if (dropIfCancelled()) return;
    auto reply = channel_->judgeReply(document, error, "get_user_data_status", VQDSyncErrorStatusServer);
    if (reply.error) return fail(*reply.error);
    if (VQDSyncChannel::boolFromText(VQDSyncChannel::attribute(*reply.element, "upToDate"))) {
        // Even with nothing to fetch, the stored checksum is held against the server's, which
        // shows a local set that has drifted. A reply without a checksum skips the test.
        auto serverChecksum = VQDSyncChannel::attribute(*reply.element, "checksum");
        if (serverChecksum && VQDSyncChannel::int64FromText(serverChecksum) != checksum())
            return fail(
                VQDSyncErrors::syncErrorForDocumentType(channel_->documentType(), VQDSyncErrorStatusChecksum, std::nullopt));
        return succeed(VQDSyncChanges{});
    }
    auto self = shared_from_this();
    channel_->enquireUserDiffCompletion([self](std::shared_ptr<VQDDataDocument> document, std::optional<platform::Error> error) {
        self->diffReply(std::move(document), std::move(error));
    });
}

void VQDSyncPuller::diffReply(std::shared_ptr<VQDDataDocument> document, std::optional<platform::Error> error) {
    if (dropIfCancelled()) return;
    auto reply = channel_->judgeReply(document, error, "get_user_data_diff", VQDSyncErrorDiffServer);
    if (reply.error) return fail(*reply.error);
    auto serverToken = VQDSyncChannel::attribute(*reply.element, "revisionToken");
    // An empty token counts as none, so it is not stored as if it named a revision.
    if (serverToken && serverToken->empty()) serverToken.reset();
    const auto count = VQDSyncChannel::int64FromText(VQDSyncChannel::attribute(*reply.element, "numChanges"));
    if (count <= 0) {
        succeed(VQDSyncChanges{});
        // With no changes announced the token still moves on. The stored checksum stays as it is,
        // unless the server sent no token, which resets it to 0.
        setClientRevisionToken(serverToken);
        return;
    }
    // Checked before the count is cast to unsigned and before any data is requested.
    if (count > kMaxPulledChanges)
        return fail(refusal(VQDSyncErrorDiffServer, "the server announced " + std::to_string(count) + " changes; at most " +
                                                        std::to_string(kMaxPulledChanges) + " are taken"));
    // A batch size of 0 means "not set" and, like one above the limit, becomes kMaxBatchSize.
    const unsigned long size = batchSize_ == 0 || batchSize_ > kMaxBatchSize ? kMaxBatchSize : batchSize_;
    // These add up over all batches of a pull, so they are reset here and not in requestBatch.
    addCount_ = deleteCount_ = updateCount_ = 0;
    checksumCalculated_ = 0;
    auto self = shared_from_this();
    downloadUserDataWithServerToken(
        serverToken, static_cast<unsigned long>(count), size,
        [self, serverToken](std::optional<platform::Error> error, std::shared_ptr<VQDSyncChanges> changes) {
            self->downloadEnded(serverToken, std::move(error), std::move(changes));
        });
}

void VQDSyncPuller::downloadUserDataWithServerToken(std::optional<std::string> serverToken, unsigned long itemCount,
                                                    unsigned long batchSize, DownloadCompletion completion) {
    if (itemCount == 0) {
        completion(std::nullopt, nullptr);
        return;
    }
    auto download = std::make_shared<Download>();
    download->serverToken = std::move(serverToken);
    download->remaining = itemCount;
    // A batch size of 0 would never move the position forward, and the download would ask for
    // nothing again and again.
    download->batchSize = std::max(1ul, batchSize);
    download->completion = std::move(completion);
    requestBatch(download);
}

void VQDSyncPuller::requestBatch(const std::shared_ptr<Download>& download) {
    auto self = shared_from_this();
    channel_->receiveUserDataServerToken(
        download->serverToken, download->position, std::min(download->batchSize, download->remaining),
        [self, download](std::shared_ptr<VQDDataDocument> document, std::optional<platform::Error> error) {
            self->batchReply(download, std::move(document), std::move(error));
        });
}

void VQDSyncPuller::batchReply(const std::shared_ptr<Download>& download, std::shared_ptr<VQDDataDocument> document,
                               std::optional<platform::Error> error) {
    if (dropIfCancelled()) return;
    auto reply = channel_->judgeReply(document, error, "get_user_data", VQDSyncErrorDataServer);
    if (reply.error) return download->completion(reply.error, nullptr);
    // Each batch overwrites this value, so downloadEnded compares against the checksum of the last
    // reply.
    checksumServer_ = VQDSyncChannel::int64FromText(VQDSyncChannel::attribute(*reply.element, "checksum"));
    auto index = reply.element->indexOfFirstElementWithName(std::string("actions"));
    if (index == VQDDataElement::NotFound) return download->completion(std::nullopt, nullptr);
    auto actions = reply.element->objectInElementsAtIndex(index);
    // A batch is held to the length asked for: more is refused whole, and fewer means the server
    // has not got the changes it announced.
    const unsigned long asked = std::min(download->batchSize, download->remaining);
    // Counts by the same element name that applyBatch accepts; other elements neither count nor
    // get stored.
    unsigned long sent = 0;
    for (const auto& action : actions->elements())
        if (action->name() == "action") ++sent;
    if (sent != asked)
        return download->completion(refusal(VQDSyncErrorDataServer, "the server sent " + std::to_string(sent) +
                                                                        " changes for a batch of " + std::to_string(asked)),
                                    nullptr);
    auto self = shared_from_this();
    // The apply step waits for the context and saves, so it is kept off the main queue. The
    // download's position and remaining count change only back on the main queue, after the batch
    // was saved.
    platform::DispatchQueue::global()->async([self, download, actions] {
        auto applied = self->applyBatch(actions);
        std::shared_ptr<VQDSyncChanges> changes;
        const unsigned long length = std::min(download->batchSize, download->remaining);
        const bool last = length == download->remaining;
        // The changes are read once, after the last batch, because the queue then holds the items
        // of all batches.
        if (applied && last) {
            changes = std::make_shared<VQDSyncChanges>();
            self->fillChanges(*changes);
        }
        platform::DispatchQueue::main()->async([self, download, applied, last, length, changes] {
            if (!applied) {
                return download->completion(VQDSyncErrors::syncErrorForDocumentType(self->channel_->documentType(),
                                                                                    VQDSyncErrorDataServer, applied.error()),
                                            nullptr);
            }
            if (last) return download->completion(std::nullopt, changes);
            download->position += length;
            download->remaining -= length;
            auto next = [self, download] { self->requestBatch(download); };
            // Even without a delay the next request goes through the main queue, so batches do not
            // nest inside each other's callbacks.
            if (self->interBatchDelay_ > 0)
                platform::DispatchQueue::main()->after(self->interBatchDelay_, next);
            else
                platform::DispatchQueue::main()->async(next);
        });
    });
}

platform::Status VQDSyncPuller::applyBatch(const std::shared_ptr<VQDDataElement>& actions) {
    auto context = remoteContext();
    if (!context) return platform::Error(kVQDSyncErrorDomain, VQDSyncErrorCoreDataSave);
    platform::Status status;
    context->performAndWait([&] {
        auto remote = queue(*context);
        for (const auto& action : actions->elements()) {
            if (action->name() != "action") continue;
            auto syncID = VQDSyncChannel::attribute(*action, "id");
            if (!syncID || syncID->empty()) continue;
            auto type = VQDSyncChannel::attribute(*action, "type");
            // An empty type is treated like a missing one: the code is None and the action is
            // skipped below without touching the checksum.
            const int code = VQDSyncItem::syncActionTypeForString(type && !type->empty() ? type : std::nullopt);
            auto contentIndex = action->indexOfFirstElementWithName(std::string("content"));
            auto content = contentIndex == VQDDataElement::NotFound ? nullptr : action->objectInElementsAtIndex(contentIndex);
            // The checksum counts before the content test: the server's set changed either way.
            if (code == VQDSyncItem::Remove) {
                checksumCalculated_ -= VQDSyncQueue::checksumFromSyncID(*syncID);
                // A removal that carries content is counted in the checksum but not queued. The
                // same goes for an addition without content.
                if (content) continue;
            } else if (code == VQDSyncItem::Add) {
                checksumCalculated_ += VQDSyncQueue::checksumFromSyncID(*syncID);
                if (!content) continue;
            } else if (code == VQDSyncItem::Update) {
                // An update leaves the set of sync IDs as it was, so it never changes the
                // checksum.
                if (!content) continue;
            } else {
                continue;
            }
            auto item =
                std::dynamic_pointer_cast<VQDSyncItem>(context->insertNewObjectForEntityForName(VQDSyncItem::kEntityName));
            if (!item) continue;
            item->setSyncitemActionValue(code);
            item->setSyncitemSyncID(*syncID);
            if (content) item->setSyncItemBlobWithContentDataElement(content);
            item->setSyncitemSyncQueue(remote);
            (code == VQDSyncItem::Add ? addCount_ : code == VQDSyncItem::Remove ? deleteCount_ : updateCount_)++;
        }
        // One save covers the whole batch. If it fails, batchReply ends the download with this
        // error as the cause.
        status = context->save();
    });
    return status;
}

void VQDSyncPuller::fillChanges(VQDSyncChanges& changes) {
    auto context = remoteContext();
    if (!context) return;
    context->performAndWait([&] {
        for (auto& item : allItems(*context)) {
            switch (item->syncitemActionValue()) {
            case VQDSyncItem::Remove: changes.deleteSyncIDs.push_back(item->syncitemSyncID()); break;
            case VQDSyncItem::Update:
                changes.updateSyncIDs.push_back(item->syncitemSyncID());
                // IDs and blobs are matched by index, so an item without a blob adds empty data.
                // Leaving it out would shift every later blob to the wrong ID.
                changes.updateBlobs.push_back(item->syncitemBlob().value_or(platform::Data{}));
                break;
            case VQDSyncItem::Add:
                changes.addSyncIDs.push_back(item->syncitemSyncID());
                changes.addBlobs.push_back(item->syncitemBlob().value_or(platform::Data{}));
                break;
            default: break;
            }
        }
    });
}

void VQDSyncPuller::downloadEnded(const std::optional<std::string>& serverToken, std::optional<platform::Error> error,
                                  std::shared_ptr<VQDSyncChanges> changes) {
    if (dropIfCancelled()) return;
    if (error) return fail(*error);
    // The stored sum plus this pull's differences must give the server's sum. With 100 stored,
    // additions worth 30 and a removal worth 10, the server has to say 120.
    if (checksum() + checksumCalculated_ != checksumServer_)
        return fail(VQDSyncErrors::syncErrorForDocumentType(channel_->documentType(), VQDSyncErrorSetDataChecksum, std::nullopt));
    // Reached only when the sums agree, so a pull that failed earlier leaves the old token in
    // place and the next one asks for the same changes again. It comes before succeed, so the
    // delegate already finds the new token.
    setClientRevisionTokenAndChecksum(serverToken, checksumServer_);
    succeed(changes ? *changes : VQDSyncChanges{});
    if (delegate_) delegate_->syncPullerPullCounts(*this, addCount_, deleteCount_, updateCount_);
}
