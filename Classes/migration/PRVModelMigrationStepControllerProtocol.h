#pragma once

#include "platform/foundation/Error.h"

#include <filesystem>
#include <optional>

class PRVModelMigrationStepPerformerProtocol;

struct PRVModelMigrationFolders {
    std::filesystem::path migrationFolder;  // migration: the run's working folder
    std::filesystem::path migration1Folder; // migration/1: captured format-1 files
    std::filesystem::path migration2Folder; // migration/2: captured and converted format-2 packages
    std::filesystem::path migration3Folder; // migration/3: the format-3 model being built, in "model"
    std::filesystem::path modelFolder;      // migration/model: the archive tree, moved to Library/model
    std::filesystem::path model1Folder;     // migration/model/1
    std::filesystem::path model2Folder;     // migration/model/2
    std::filesystem::path model3Folder;     // migration/model/3
};

// What a step sees of the migration running it: its working folders and where to report.
class PRVModelMigrationStepControllerProtocol {
public:
    virtual ~PRVModelMigrationStepControllerProtocol() = default;

    // Called exactly once per step, on the main thread. The call may release the step.
    virtual void migrationStepPerformerDidCompleteStepWithError(PRVModelMigrationStepPerformerProtocol& performer,
                                                                const std::optional<platform::Error>& error) = 0;

    // The working folders of the run, which every step reads.
    PRVModelMigrationFolders folders;
};
