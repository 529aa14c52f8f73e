/*
 * Keeps the application's record store in step with what the server holds. Pulled changes are
 * inserted, marked or deleted in the main context and saved together, and blob files are removed
 * only after the save that drops their records. The syncOnServer flag ties the operations
 * together: applying and sending set it, a reset deletes the records that carry it, and forgetting
 * clears it so that records can be queued again. Subclasses supply the entity, the insertion and
 * the document of a record.
 */
#include "Classes/sync/VQDSyncStoreListener.h"

#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/Model/NSPersistentStoreCoordinator+VQ.h"
#include "Classes/sync/VQDBookSyncListener.h"
#include "Classes/sync/VQDSearchHistorySyncListener.h"
#include "Classes/sync/VQDSyncChannel.h"
#include "Classes/sync/VQDSyncPayload.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"

#include <unordered_set>

namespace {

platform::Array syncIDValues(const std::vector<std::string>& texts) {
    platform::Array values;
    values.reserve(texts.size());
    for (const auto& text : texts) values.emplace_back(text);
    return values;
}

} // namespace

// Any other document type has no listener, so callers must check for null.
std::shared_ptr<VQDSyncListener> VQDSyncStoreListener::listenerForDocumentType(unsigned long documentType) {
    if (documentType == VQDSyncChannel::Searches) return std::make_shared<VQDSearchHistorySyncListener>();
    if (documentType == VQDSyncChannel::Bookmarks) return std::make_shared<VQDBookSyncListener>();
    return nullptr;
}

VQDSyncStoreListener::VQDSyncStoreListener() = default;
VQDSyncStoreListener::~VQDSyncStoreListener() = default;

// A stack that fails to open is dropped again, so the next call makes a new attempt. A non-null
// answer has had its context checked, which is why the callers here dereference modelMOC() without
// a test of their own.
std::shared_ptr<VQDCoreDataStack> VQDSyncStoreListener::stack() {
    // A stack that was set down is dropped; the standard one is made afresh.
    if (!stack_ || !stack_->isModelSetUp()) {
        stack_ = standardStack();
        if (!stack_ || !stack_->setUpModel() || !stack_->modelMOC()) stack_.reset();
    }
    return stack_;
}

// Enabling opens the store ahead of its first use. Disabling sets the stack down, but does not bar
// later use: stack() does not look at enabled_ and opens a new one on demand.
void VQDSyncStoreListener::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled) {
        (void)stack();
    } else if (stack_) {
        stack_->setDownModel();
        stack_.reset();
    }
}

// Takes effect only while changes are being applied. A cancel at another time is ignored, so it
// cannot spoil the next set.
void VQDSyncStoreListener::cancel() {
    if (applying_ && !cancelled_) cancelled_ = true;
}

// The base leaves the changes as they are and answers before returning.
void VQDSyncStoreListener::modifyChangesForDuplicates(VQDSyncChanges&, std::function<void()> completion) {
    if (completion) completion();
}

// An empty format leaves the predicate blank and so matches every record. Values that are not
// strings are left out, and a failed fetch gives an empty list.
std::vector<std::string> VQDSyncStoreListener::syncIDsMatching(platform::ManagedObjectContext& context, const std::string& format,
                                                               platform::Array arguments) {
    VQFPredicateArgument predicate;
    if (!format.empty()) predicate = VQFPredicateArgument(format, std::move(arguments));
    std::vector<std::string> ids;
    if (auto values = fetchAttribute(context, "syncID", recordEntityName(), predicate))
        for (const auto& [value, count] : *values)
            if (auto id = value.stringValue()) ids.push_back(*id);
    return ids;
}

void VQDSyncStoreListener::removeBlobFiles(const platform::PersistentStoreCoordinator& coordinator,
                                           const std::vector<std::string>& syncIDs) {
    for (const auto& id : syncIDs)
        if (auto file = blobFileURL(coordinator, id)) (void)platform::FileManager::removeItem(*file);
}

// The FALSE condition narrows the fetch to records whose flag really changes, so a repeated call
// for the same IDs finds none and returns without a save.
void VQDSyncStoreListener::markItemsSent(const std::set<std::string>& syncIDs) {
    if (syncIDs.empty()) return;
    auto store = stack();
    if (!store) return;
    auto& context = *store->modelMOC();
    auto records = fetchObjectsForEntityName(
        context, recordEntityName(),
        VQFPredicateArgument("%K IN %@ AND %K == FALSE",
                             {platform::Value("syncID"), platform::Value(syncIDValues({syncIDs.begin(), syncIDs.end()})),
                              platform::Value("syncOnServer")}));
    if (!records || records->empty()) return;
    for (const auto& record : *records) record->setValueForKey(platform::Value(true), "syncOnServer");
    (void)context.save();
}

void VQDSyncStoreListener::resetDatabaseWithCompletion(std::function<void(std::optional<platform::Error>)> completion) {
    std::optional<platform::Error> error;
    if (auto store = stack()) {
        auto& context = *store->modelMOC();
        // The IDs must be read before the deletion, for afterwards no record is left to name the
        // files. Records not yet on the server match neither predicate and stay.
        auto ids = syncIDsMatching(context, "%K == TRUE", {platform::Value("syncOnServer")});
        (void)deleteObjectsForEntityName(context, recordEntityName(),
                                         VQFPredicateArgument("%K == TRUE", {platform::Value("syncOnServer")}));
        // The files go only once the records naming them are gone for good.
        if (context.hasChanges()) {
            if (auto saved = context.save(); !saved) error = saved.error();
        }
        if (!error) removeBlobFiles(*store->modelPSC(), ids);
    } else {
        error = platform::Error(kVQDCoreDataStackErrorDomain, 1, "The store could not be opened");
    }
    if (completion) platform::DispatchQueue::main()->async([completion = std::move(completion), error] { completion(error); });
}

// Returns the additions to queue after the server's copies are disregarded. The flag is cleared on
// every fetched record, but only those with a sync ID, a document and an archived payload enter
// the result. ID and blob are appended together, so the two lists keep matching indexes.
VQDSyncChanges VQDSyncStoreListener::forgetServerCopies() {
    VQDSyncChanges again;
    auto store = stack();
    if (!store) return again;
    auto& context = *store->modelMOC();
    auto records = fetchObjectsForEntityName(context, recordEntityName());
    if (!records) return again;
    for (const auto& record : *records) {
        if (record->valueForKey("syncOnServer").boolValue()) record->setValueForKey(platform::Value(false), "syncOnServer");
        auto id = record->valueForKey("syncID").stringValue();
        auto document = id ? pushDocument(*record) : nullptr;
        auto blob = document ? VQDSyncPayload::payloadWithDataDocument(document).dataArchive() : std::nullopt;
        if (!blob) continue;
        again.addSyncIDs.push_back(*id);
        again.addBlobs.push_back(std::move(*blob));
    }
    if (context.hasChanges()) (void)context.save();
    return again;
}

// Works through the set in one synchronous run, while the completion is always posted to the main
// queue and so never runs inside this call. The caller's change set is altered: additions that
// were already stored are gone from it afterwards. The two early answers come before applying_ is
// set, so they have no flags to clear.
void VQDSyncStoreListener::applyChanges(VQDSyncChanges& changes, std::function<void(std::optional<platform::Error>)> completion) {
    auto finish = [completion = std::move(completion)](std::optional<platform::Error> error) {
        if (completion) platform::DispatchQueue::main()->async([completion, error] { completion(error); });
    };
    if (!changes.hasChanges()) return finish(std::nullopt);
    auto store = stack();
    if (!store) return finish(platform::Error(kVQDCoreDataStackErrorDomain, 1, "The store could not be opened"));
    applying_ = true;
    auto& context = *store->modelMOC();

    // The empty format fetches every stored ID once, so each addition is checked against a set
    // instead of costing a fetch.
    const auto local = syncIDsMatching(context, "");
    const std::unordered_set<std::string> stored(local.begin(), local.end());
    // Additions already stored leave the change set, with their blobs: they are only marked.
    std::vector<std::string> present;
    // Runs backwards because an erase shifts only the entries behind it, which have been visited.
    // With additions a, b, c and a and c stored, c goes first, then a; b remains with its own blob
    // and present holds c, a.
    for (std::size_t i = changes.addSyncIDs.size(); i-- > 0;) {
        if (!stored.count(changes.addSyncIDs[i])) continue;
        present.push_back(std::move(changes.addSyncIDs[i]));
        changes.addSyncIDs.erase(changes.addSyncIDs.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < changes.addBlobs.size()) changes.addBlobs.erase(changes.addBlobs.begin() + static_cast<std::ptrdiff_t>(i));
    }
    std::vector<std::shared_ptr<platform::ManagedObject>> inserted;
    // Stops at the shorter list, so an ID without a blob is never inserted. The flag is set here
    // because these records came from the server and need no push.
    for (std::size_t i = 0; i < changes.addSyncIDs.size() && i < changes.addBlobs.size(); ++i) {
        const auto& id = changes.addSyncIDs[i];
        if (cancelled_) break;
        auto document = VQDSyncPayload::payloadWithData(changes.addBlobs[i]).dataDocument();
        if (!document) continue; // an unreadable record is skipped; the rest still land
        if (auto record = insertRecord(context, document, id)) {
            record->setValueForKey(platform::Value(true), "syncOnServer");
            inserted.push_back(std::move(record));
        }
    }

    std::optional<platform::Error> error;
    if (cancelled_) {
        // Nothing of the set is kept: the error makes the syncer forget the new token, so the
        // next pull brings the same records again.
        for (const auto& record : inserted) context.deleteObject(record);
        // Inserting may have left blob files behind, and deleting the objects does not remove
        // those. The IDs are read from the records, so this has to come before the list is
        // cleared.
        for (const auto& record : inserted)
            if (auto id = record->valueForKey("syncID").stringValue()) removeBlobFiles(*store->modelPSC(), {*id});
        inserted.clear();
        error = platform::Error(kVQDCoreDataStackErrorDomain, 3, "Applying the pulled changes was cancelled");
    } else {
        // Marks, deletions and the insertions above share the one save below, so they reach the
        // store together or not at all.
        if (!present.empty())
            if (auto records = fetchObjectsForEntityName(
                    context, recordEntityName(),
                    VQFPredicateArgument("%K IN %@", {platform::Value("syncID"), platform::Value(syncIDValues(present))})))
                for (const auto& record : *records) record->setValueForKey(platform::Value(true), "syncOnServer");
        if (!changes.deleteSyncIDs.empty())
            (void)deleteObjectsForEntityName(
                context, recordEntityName(),
                VQFPredicateArgument("%K IN %@",
                                     {platform::Value("syncID"), platform::Value(syncIDValues(changes.deleteSyncIDs))}));
        if (context.hasChanges()) {
            if (auto saved = context.save(); !saved) error = saved.error();
        }
        if (!error) {
            // Deleted records take their files along, as local removals do.
            removeBlobFiles(*store->modelPSC(), changes.deleteSyncIDs);
            // An ID both added and deleted in the same set ends up deleted. Its record is taken
            // out here so that didInsertRecords hears only of records that still exist.
            const std::unordered_set<std::string> gone(changes.deleteSyncIDs.begin(), changes.deleteSyncIDs.end());
            std::erase_if(inserted, [&](const auto& record) {
                return gone.count(record->valueForKey("syncID").stringValue().value_or("")) > 0;
            });
            didInsertRecords(inserted);
        } else {
            // Discards the pending insertions, marks and deletions; left in the context, they
            // would go out with the next save although this set was reported as failed.
            context.reset();
        }
    }
    // Both flags are cleared on success, failure and cancellation alike; a cancelled_ left
    // standing would stop the next set at its first addition.
    applying_ = false;
    cancelled_ = false;
    finish(error);
}
