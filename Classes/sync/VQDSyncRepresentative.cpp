/*
 * Turns records of the main store into queued sync actions for the channel's controller. The
 * subclass supplies the stack, entity name, controller and payload; this code fetches, filters and
 * hands over the result. Additions and deletions end in the controller's blob syncer, and when
 * there is nothing to queue or no connection the completion is called at once without an error.
 */
#include "Classes/sync/VQDSyncRepresentative.h"

#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "Classes/sync/VQDSyncPayload.h"

#include <memory>

// The user ID is copied once, so a later change of user does not reach an existing representative.
// Without a user controller the default ID stands in.
VQDSyncRepresentative::VQDSyncRepresentative() {
    if (const auto& user = VQDSyncCenter::sharedVQDSyncCenter()->userController())
        userID_ = user->userID();
    else
        userID_ = VQDSyncUserController::kDefaultUserID;
}

std::optional<platform::Data> VQDSyncRepresentative::syncBlobForDocument(const std::shared_ptr<VQDDataDocument>& document) {
    if (!document) return std::nullopt;
    return VQDSyncPayload::payloadWithDataDocument(document).dataArchive();
}

// Asks for the set-up on each call, so callers must be ready for null each time; the counts then
// answer 0.
std::shared_ptr<platform::ManagedObjectContext> VQDSyncRepresentative::context() {
    auto stack = standardStack();
    if (!stack || !stack->setUpModel()) return nullptr;
    return stack->modelMOC();
}

std::size_t VQDSyncRepresentative::countOfItems() {
    auto moc = context();
    return moc ? countOfObjectsForEntityName(*moc, recordEntityName()) : 0;
}

std::size_t VQDSyncRepresentative::countOfUnsyncedSyncableItems() {
    auto moc = context();
    if (!moc) return 0;
    auto [format, arguments] = unsyncedSyncablePredicate();
    return countOfObjectsForEntityName(*moc, recordEntityName(), VQFPredicateArgument(format, std::move(arguments)));
}

// Blobs and sync IDs are parallel lists: both are pushed only once a record has proved to have an
// ID and a payload, so the same index always means the same record. A record lacking either is
// passed over without an error. While disconnected both lists stay empty, which leads to the
// immediate completion below.
void VQDSyncRepresentative::queueAdditions(const std::vector<std::shared_ptr<platform::ManagedObject>>& records,
                                           Completion completion) {
    auto& controller = syncController();
    std::vector<platform::Data> blobs;
    std::vector<std::string> syncIDs;
    if (controller.isConnected()) {
        for (const auto& record : records) {
            auto id = record->valueForKey("syncID").stringValue();
            if (!id) continue;
            auto blob = syncBlob(*record);
            if (!blob) continue;
            blobs.push_back(std::move(*blob));
            syncIDs.push_back(std::move(*id));
        }
    }
    if (syncIDs.empty()) {
        if (completion) completion(std::nullopt);
        return;
    }
    controller.blobSyncer()->addAdditionActionItemsWithBlobs(std::move(blobs), std::move(syncIDs), std::move(completion));
}

void VQDSyncRepresentative::queueDeletions(std::vector<std::string> syncIDs, Completion completion) {
    auto& controller = syncController();
    if (syncIDs.empty() || !controller.isConnected()) {
        if (completion) completion(std::nullopt);
        return;
    }
    controller.blobSyncer()->addDeletionActionsWithSyncIDs(std::move(syncIDs), std::move(completion));
}

void VQDSyncRepresentative::addCurrentModelAsAddActions(Completion completion) {
    auto moc = context();
    if (!moc) {
        if (completion) completion(platform::Error(kVQDCoreDataStackErrorDomain, 1, "The store could not be opened"));
        return;
    }
    // The format has five %K places, hence five copies of the key. "a17" falls in the first pass;
    // "a20" and "abc" match none of the endings and fall in the second.
    const std::string odd = "%K ENDSWITH '1' OR %K ENDSWITH '3' OR %K ENDSWITH '5' OR %K ENDSWITH '7' OR %K ENDSWITH '9'";
    const platform::Array keys(5, platform::Value("syncID"));
    auto first = fetchObjectsForEntityName(*moc, recordEntityName(), VQFPredicateArgument(odd, keys));
    auto second = fetchObjectsForEntityName(*moc, recordEntityName(), VQFPredicateArgument("NOT (" + odd + ")", keys));
    // Both passes complete; the caller hears the first error.
    struct Passes {
        int finished = 0;
        std::optional<platform::Error> error;
        Completion completion;
    };
    auto passes = std::make_shared<Passes>();
    passes->completion = std::move(completion);
    // Shared by both passes and called once by each. The completion runs on the second call,
    // whichever pass that is, so a path that skipped the call would leave the caller waiting for
    // good. That is why queueAdditions answers for an empty list too.
    auto done = [passes](std::optional<platform::Error> error) {
        if (!passes->error) passes->error = std::move(error);
        if (++passes->finished == 2 && passes->completion) passes->completion(passes->error);
    };
    queueAdditions(first ? *first : VQFObjects{}, done);
    queueAdditions(second ? *second : VQFObjects{}, done);
}
