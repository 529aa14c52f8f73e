#pragma once

#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/migration/PRVHistoryItems.h"
#include "Classes/migration/PRVModelMigrationStepPerformerProtocol.h"
#include "platform/data/ManagedObjectContext.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The conversion of a merged format-2 package into a new format-3 store in migration/3/model,
// with one blob file per record in its "blobs" folder. Records are made on a private-queue
// context, saved every 50 items. Every item is counted once under processedCount and once
// under what became of it; the counts go to the migration record.
//
// Items without their blob, whose blob cannot be written, or that a failed save would lose
// end the step with error 20: the run stops before the old files are archived, instead of
// reporting success with the history missing. Items whose own data is invalid are counted
// and left out, as before.
class PRVModelMigration1_Format2To3 : public PRVModelMigrationStepPerformerProtocol {
public:
    void performStep() override;

    std::uint64_t count(const std::string& counter) const;

protected:
    struct Setup {
        const char* wrapperName;  // in migration/2
        const char* blobFilename; // the package's data file
        std::uint64_t insertRule;
        std::string MOMName;
        std::vector<std::string> storeTypes;
        std::vector<std::string> storeFileNames;
        const char* rootEntityName;
        std::vector<const char*> counters; // in the order they are logged
    };
    virtual Setup setup() const = 0;
    // Converts one item on the context's queue; raises the counters.
    virtual void migrateItem(const PRVHistoryItem& item, const std::shared_ptr<platform::ManagedObject>& root,
                             platform::ManagedObjectContext& moc) = 0;

    void raise(const char* counter) { ++counts_[counter]; }
    // True the first time an ID is met: the first item with a sync ID wins.
    bool firstSighting(const std::string& syncID) { return seen_.insert(syncID).second; }
    // Writes the record's blob file; on failure deletes the record, which is then lost.
    bool writeBlobOrDrop(const std::shared_ptr<platform::ManagedObject>& record, const std::optional<std::string>& syncID,
                         const platform::Data& blob, platform::ManagedObjectContext& moc);
    // The captured format-1 audio folder, where searches of older packages keep their files.
    const std::filesystem::path& audioFolder() const { return audioFolder_; }

private:
    void migrate();
    void convert(const std::shared_ptr<PRVHistoryItems>& items);
    void finish(std::optional<platform::Error> error);

    std::filesystem::path wrapper_;
    std::filesystem::path audioFolder_;
    std::shared_ptr<VQDCoreDataStack> stack_;
    std::shared_ptr<platform::ManagedObjectContext> backgroundMOC_;
    std::set<std::string> seen_;
    std::map<std::string, std::uint64_t> counts_;
    std::uint64_t lost_ = 0; // blob writes and saves that failed
};
