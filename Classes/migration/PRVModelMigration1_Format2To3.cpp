/*
 * Runs the conversion of a merged format-2 package into a new format-3 store, with subclasses
 * supplying the setup and the handling of one item. Control passes from performStep, which opens
 * the store, through migrate, which reads the package on a global queue, to convert, which fills
 * the store on a private-queue context. Once that context exists, all outcomes end in finish,
 * which closes the store on the main queue before reporting.
 */
#include "Classes/migration/PRVModelMigration1_Format2To3.h"

#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/Model/NSPersistentStoreCoordinator+VQ.h"
#include "Classes/migration/PRVHistoryPackage.h"
#include "Classes/migration/PRVModelMigrationEngine.h"
#include "Classes/migration/PRVModelMigrationErrorCodes.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kSaveEvery = 50;

// Following links makes a dangling link count as no package, and the error code keeps a failed
// lookup from throwing.
bool existsFollowingLinks(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

} // namespace

// Looks the counter up without inserting it, so a counter that was never raised reads as 0.
std::uint64_t PRVModelMigration1_Format2To3::count(const std::string& counter) const {
    auto found = counts_.find(counter);
    return found == counts_.end() ? 0 : found->second;
}

void PRVModelMigration1_Format2To3::performStep() {
    if (!delegate()) return;
    const auto& f = delegate()->folders;
    const Setup s = setup();
    wrapper_ = f.migration2Folder / s.wrapperName;
    audioFolder_ = f.migration1Folder / "query_audio";
    stack_ = std::make_shared<VQDCoreDataStack>(s.MOMName, s.storeTypes, s.storeFileNames,
                                                VQDCoreDataStack::kMainQueueConcurrencyType);
    // Without its store every item would be lost.
    if (auto status = stack_->setUpModelWithBaseURL(f.migration3Folder / "model"); !status || !stack_->modelPSC()) {
        // Reports directly, as no background work has started yet. A setup error is passed on as
        // it is; a setup that succeeds but leaves no coordinator is reported as items that would
        // be dropped.
        stack_->setDownModel();
        report(status ? PRVModelMigrationErrorCodes::migrationErrorWithCode(PRVModelMigrationErrorCodes::kItemsWouldBeDropped,
                                                                            f.migration3Folder / "model", std::nullopt)
                      : status.error());
        return;
    }
    (void)stack_->modelMOC()->save();
    // This context shares the stack's coordinator but has its own queue, which keeps the inserts
    // off the main thread. The coordinator is set synchronously so that it is in place before
    // migrate() begins.
    backgroundMOC_ = platform::ManagedObjectContext::create(platform::ManagedObjectContext::ConcurrencyType::PrivateQueue);
    backgroundMOC_->performAndWait([this] { backgroundMOC_->setPersistentStoreCoordinator(stack_->modelPSC()); });
    migrate();
}

void PRVModelMigration1_Format2To3::migrate() {
    auto self = std::static_pointer_cast<PRVModelMigration1_Format2To3>(shared_from_this());
    platform::DispatchQueue::global()->async([self, s = setup()] {
        std::shared_ptr<PRVHistoryItems> items;
        // Without a package, items stays null and convert() still runs, so the new store gets its
        // root object. A package that exists but cannot be read fails the step instead.
        if (existsFollowingLinks(self->wrapper_)) {
            auto read = PRVHistoryPackage::itemsFromWrapperInsertRule(self->wrapper_, s.insertRule, s.blobFilename);
            if (!read)
                return self->finish(PRVModelMigrationErrorCodes::migrationErrorWithCode(
                    PRVModelMigrationErrorCodes::kItemsWouldBeDropped, self->wrapper_, read.error()));
            items = *read;
        }
        self->backgroundMOC_->perform([self, items] { self->convert(items); });
    });
}

void PRVModelMigration1_Format2To3::convert(const std::shared_ptr<PRVHistoryItems>& items) {
    const Setup s = setup();
    auto& moc = *backgroundMOC_;
    auto root = singletonObjectForEntityName(moc, s.rootEntityName);
    if (!root) return finish(root.error());
    // Runs on across sections. With sections of 30 and 40 items, the first periodic save comes
    // after the 20th item of the second section, when index is 49.
    std::size_t index = 0;
    if (items) {
        for (const auto& key : items->allSectionKeys()) {
            const std::size_t n = items->numberOfItemsInSection(key);
            for (std::size_t i = 0; i < n; ++i, ++index) {
                if (auto item = items->itemAtIndex(i, key)) migrateItem(*item, *root, moc);
                // Saving in batches bounds the unsaved changes: 120 items are saved after the 50th
                // and the 100th, and the last 20 below. A failed save adds one to lost_ however
                // many items it held, which is enough to fail the step.
                if (index % kSaveEvery == kSaveEvery - 1 && !moc.save()) ++lost_;
            }
        }
    }
    // Saves the remainder, and the root object even when there were no items.
    if (!moc.save()) ++lost_;
    auto log = PRVModelMigrationEngine::sharedPRVModelMigrationEngine();
    for (const char* counter : s.counters) log->logIntegerValue(static_cast<std::int64_t>(count(counter)), counter);
    seen_.clear();
    // The step can fail here although earlier batches are already in the store; the error says
    // that the result is incomplete, not that it is empty.
    if (count("emptyBlobCount") > 0 || lost_ > 0)
        return finish(PRVModelMigrationErrorCodes::migrationErrorWithCode(PRVModelMigrationErrorCodes::kItemsWouldBeDropped,
                                                                          wrapper_, std::nullopt));
    finish(std::nullopt);
}

bool PRVModelMigration1_Format2To3::writeBlobOrDrop(const std::shared_ptr<platform::ManagedObject>& record,
                                                    const std::optional<std::string>& syncID, const platform::Data& blob,
                                                    platform::ManagedObjectContext& moc) {
    // IDs from older packages name files only in the sync-ID shape; any other is hashed.
    auto file = blobFileURL(*stack_->modelPSC(), syncID);
    // The atomic write leaves no half-written blob under the final name. A missing URL is treated
    // like a failed write.
    if (file && platform::FileManager::writeAtomically(*file, blob)) return true;
    // Removing the record keeps the store free of entries whose blob file does not exist, and
    // lost_ then makes convert() report the loss.
    moc.deleteObject(record);
    ++lost_;
    return false;
}

void PRVModelMigration1_Format2To3::finish(std::optional<platform::Error> error) {
    auto self = std::static_pointer_cast<PRVModelMigration1_Format2To3>(shared_from_this());
    // Posted asynchronously because convert() calls this on the context's own queue: it can return
    // before the main queue waits on that queue in performAndWait.
    platform::DispatchQueue::main()->async([self, error = std::move(error)] {
        // The store is closed before the clean-up step moves it into place.
        if (self->backgroundMOC_) self->backgroundMOC_->performAndWait([&] { self->backgroundMOC_->reset(); });
        // The context is released before the stack goes down, since it works through the stack's
        // coordinator.
        self->backgroundMOC_.reset();
        if (self->stack_) self->stack_->setDownModel();
        self->report(error);
    });
}
