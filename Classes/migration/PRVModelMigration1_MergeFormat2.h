#pragma once

#include "Classes/migration/PRVModelMigrationStepPerformerProtocol.h"

#include <cstdint>
#include <filesystem>
#include <string>

// The merge steps: join the copy converted on this device with the cloud copy (or cull the one
// that exists) into one merged package without the deleted items. The work runs on a global
// queue and reports on the main queue.
class PRVModelMigration1_MergeFormat2 : public PRVModelMigrationStepPerformerProtocol {
public:
    void performStep() override {}

    void mergeConvertedWrapperAtURL(const std::filesystem::path& converted, const std::filesystem::path& cloud,
                                    const std::filesystem::path& deletedItems, const std::string& blobFilename,
                                    std::uint64_t insertRule, const std::filesystem::path& target);
    void cullWrapperAtURL(const std::filesystem::path& wrapper, const std::filesystem::path& deletedItems,
                          const std::string& blobFilename, std::uint64_t insertRule, const std::filesystem::path& target);

protected:
    struct Names {
        const char* converted;
        const char* cloud;
        const char* merged;
        const char* deletedItems;
        const char* blobFilename;
        std::uint64_t insertRule;
    };
    // Decides between nothing, a merge and a cull for the step's files in migration/2.
    void mergeOrCull(const Names& names);
};

// Step 7: the bookmarks.
class PRVModelMigration1_MergeBook2 : public PRVModelMigration1_MergeFormat2 {
public:
    void performStep() override;
};

// Step 10: the search history.
class PRVModelMigration1_MergeSearchHistory2 : public PRVModelMigration1_MergeFormat2 {
public:
    void performStep() override;
};
