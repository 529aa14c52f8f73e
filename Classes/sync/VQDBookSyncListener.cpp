/*
 * Turns pulled bookmark documents into records of the bookmark store and stored records back into
 * documents for a push. Before a pull is applied, modifyChangesForDuplicates extends its list of
 * deletions with local bookmarks that the pulled ones replace. It works by item ID, which is known
 * only once a pulled document has been read into a record, hence the throwaway context.
 * insertRecord then builds the lasting record and ties it to the store's root object.
 */
#include "Classes/sync/VQDBookSyncListener.h"

#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/Model/VQDBook.h"
#include "Classes/Model/VQDBookContent.h"
#include "Classes/sync/VQDSyncPayload.h"
#include "platform/foundation/DispatchQueue.h"

#include <algorithm>
#include <unordered_set>

std::shared_ptr<VQDCoreDataStack> VQDBookSyncListener::standardStack() const { return VQDBook::standardStack(); }

std::string VQDBookSyncListener::recordEntityName() const { return VQDBookContent::kEntityName; }

std::shared_ptr<VQDDataDocument> VQDBookSyncListener::pushDocument(platform::ManagedObject& record) {
    auto* bookmark = dynamic_cast<VQDBookContent*>(&record);
    return bookmark ? bookmark->syncDataDocumentRepresentation() : nullptr;
}

std::shared_ptr<platform::ManagedObject> VQDBookSyncListener::insertRecord(platform::ManagedObjectContext& context,
                                                                           const std::shared_ptr<VQDDataDocument>& document,
                                                                           const std::string& syncID) {
    auto bookmark = VQDBookContent::insertInManagedObjectContext(context);
    // A document that cannot be read leaves no half-filled record behind: the new object is taken
    // out of the context again and the caller gets null.
    if (!bookmark->setFromSyncDataDocument(document, syncID, true)) {
        context.deleteObject(bookmark);
        return nullptr;
    }
    // A missing root is tolerated: the bookmark is still returned, just not attached to a book.
    if (auto root = singletonObjectForEntityName(context, VQDBook::kEntityName))
        if (auto book = std::dynamic_pointer_cast<VQDBook>(*root)) bookmark->setBookcontentBook(book);
    return bookmark;
}

void VQDBookSyncListener::modifyChangesForDuplicates(VQDSyncChanges& changes, std::function<void()> completion) {
    // With no changes or no store the whole search is skipped, and only the completion at the end
    // runs.
    auto store = changes.hasChanges() ? stack() : nullptr;
    if (store) {
        platform::Array added;
        for (const auto& id : changes.addSyncIDs) added.emplace_back(id);
        const auto known = syncIDsMatching(*store->modelMOC(), "%K IN %@", {platform::Value("syncID"), platform::Value(added)});
        const std::unordered_set<std::string> stored(known.begin(), known.end());

        // The pulled records are read in a scratch context that is never saved.
        auto scratch = platform::ManagedObjectContext::create(platform::ManagedObjectContext::ConcurrencyType::PrivateQueue);
        scratch->setPersistentStoreCoordinator(store->modelPSC());
        platform::Array itemIDs;
        // A private-queue context may be used only on its own queue. Waiting for the block also
        // means that itemIDs, captured by reference, is complete before it is read below.
        scratch->performAndWait([&] {
            for (std::size_t i = 0; i < changes.addSyncIDs.size() && i < changes.addBlobs.size(); ++i) {
                // An ID already in the store is no newcomer, so it cannot push out another
                // bookmark.
                if (stored.count(changes.addSyncIDs[i])) continue;
                auto document = VQDSyncPayload::payloadWithData(changes.addBlobs[i]).dataDocument();
                if (!document) continue;
                auto bookmark = VQDBookContent::insertInManagedObjectContext(*scratch);
                if (bookmark->setFromSyncDataDocument(document, changes.addSyncIDs[i], false))
                    if (auto itemID = bookmark->itemID()) itemIDs.emplace_back(*itemID);
                scratch->deleteObject(bookmark);
            }
        });
        if (!itemIDs.empty()) {
            auto replaced =
                syncIDsMatching(*store->modelMOC(), "%K IN %@", {platform::Value("itemID"), platform::Value(itemIDs)});
            // A local bookmark sent again under its own ID is not one to replace.
            const std::unordered_set<std::string> pulled(changes.addSyncIDs.begin(), changes.addSyncIDs.end());
            // If new ID B arrives for an item stored under A, A joins the deletions. If A is
            // itself among the pulled IDs, it stays.
            for (auto& id : replaced)
                if (!pulled.count(id)) changes.deleteSyncIDs.push_back(std::move(id));
            std::sort(changes.deleteSyncIDs.begin(), changes.deleteSyncIDs.end());
        }
    }
    // The completion is queued even when nothing was done, and changes has its final content by
    // then.
    if (completion) platform::DispatchQueue::main()->async(std::move(completion));
}
