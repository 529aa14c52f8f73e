#pragma once

#include "Classes/migration/PRVModelMigrationStepPerformerProtocol.h"

#include <memory>
#include <optional>
#include <string>

// A new step of migration 1 by its class name, or null for a name that is no step.
std::shared_ptr<PRVModelMigrationStepPerformerProtocol> makeMigration1Step(const std::string& className);

// Steps 1 and 2: bring a format-2 package out of the cloud container into the Library folder.
class PRVModelMigration1_MoveICloudData : public PRVModelMigrationStepPerformerProtocol {
public:
    // Launch housekeeping removes "userWantsToUseCloud" before the migration runs, so the launch
    // hands the value over first; without it the defaults are read.
    static void rememberUserWantsToUseCloud(std::optional<bool> value);
    static std::optional<bool> rememberedUserWantsToUseCloud();

    void performStep() override;
    virtual std::string documentWrapperName() const = 0;
    virtual std::string documentDataBlobName() const = 0;
};

class PRVModelMigration1_MoveICloudSearchHistoryData : public PRVModelMigration1_MoveICloudData {
public:
    std::string documentWrapperName() const override { return "History.varnellohistory"; }
    std::string documentDataBlobName() const override { return "history.data"; }
};

class PRVModelMigration1_MoveICloudBookData : public PRVModelMigration1_MoveICloudData {
public:
    std::string documentWrapperName() const override { return "Bookmarks.varnellobookmark"; }
    std::string documentDataBlobName() const override { return "bookmark.data"; }
};

// Step 3: logs the crash flags and builds the working folders afresh.
class PRVModelMigration1_BuildFolderStructure : public PRVModelMigrationStepPerformerProtocol {
public:
    void performStep() override;
};

// Step 4: copies the format-1 files into migration/1 and links the audio folder.
class PRVModelMigration1_CaptureFormat1Data : public PRVModelMigrationStepPerformerProtocol {
public:
    void performStep() override;
};

// Step 5: links the format-2 packages and copies the deleted-item lists into migration/2.
class PRVModelMigration1_CaptureFormat2Data : public PRVModelMigrationStepPerformerProtocol {
public:
    void performStep() override;
};

// Step 12: archives the old files, installs the new model as Library/model, sets "migration1_ran".
class PRVModelMigration1_Cleanup : public PRVModelMigrationStepPerformerProtocol {
public:
    void performStep() override;
};
