#pragma once

#include "Classes/migration/PRVModelMigrationControllerProtocol.h"
#include "Classes/migration/PRVModelMigrationStepDescription.h"
#include "Classes/migration/PRVModelMigrationStepPerformerProtocol.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Migration 1: twelve steps that bring format-1 files and format-2 packages into the format-3
// stores. Runs on the main thread; every step works in the working folders it hands out.
// Guarded spans of steps are skipped on the run after a process died inside them.
class PRVModelMigration1 : public PRVModelMigrationStepControllerProtocol {
public:
    static constexpr const char* kRanKey = "migration1_ran";
    static constexpr const char* kICloudSearchHistoryCrashedKey = "migration1_icloud_search_history_assimilation_crashed";
    static constexpr const char* kICloudBookCrashedKey = "migration1_icloud_book_assimilation_crashed";
    static constexpr const char* kBookCrashedKey = "migration1_book_crashed";
    static constexpr const char* kSearchHistoryCrashedKey = "migration1_searchhistory_crashed";

    using StepFactory = std::function<std::shared_ptr<PRVModelMigrationStepPerformerProtocol>()>;

    PRVModelMigration1() = default;
    ~PRVModelMigration1() override;

    // Runs only when neither the preferences nor the stores on disk show a finished run.
    bool migrationWillRun() const;
    // A store of the current format (the search history or the bookmarks) is on disk.
    static bool currentFormatDataExists();
    void setUp();
    unsigned long countOfSteps() const { return steps_.empty() ? 0 : steps_.size() - 1; }
    void performNextStep();
    void cleanUpForSuccess(bool success);

    PRVModelMigrationControllerProtocol* delegate() const { return delegate_; }
    void setDelegate(PRVModelMigrationControllerProtocol* delegate) { delegate_ = delegate; }
    unsigned long step() const { return step_; }
    const std::optional<std::string>& skipKey() const { return skipKey_; }

    void migrationStepPerformerDidCompleteStepWithError(PRVModelMigrationStepPerformerProtocol& performer,
                                                        const std::optional<platform::Error>& error) override;

    static void rewindWithCompletion(std::function<void()> completion);
    // A step that refuses its input (rather than crashing) ends its span: the next run tries
    // the span again instead of skipping it and losing what it would have converted.
    static void endSpanOfRefusedStep(const char* crashFlagKey);
    static void resetMigrationCrashFlags();

    // The step list, entry 0 a placeholder so step numbers index it.
    static std::vector<std::optional<PRVModelMigrationStepDescription>> stepList();
    // A new performer of the named class; tests replace classes to observe or fail them.
    static std::shared_ptr<PRVModelMigrationStepPerformerProtocol> stepPerformerWithClassName(const std::string& name);
    static void setStepFactoryForTesting(const std::string& className, StepFactory factory);
    static void resetForTesting();

private:
    void setStepPerformer(std::shared_ptr<PRVModelMigrationStepPerformerProtocol> performer);

    PRVModelMigrationControllerProtocol* delegate_ = nullptr;
    unsigned long step_ = 0;
    std::shared_ptr<PRVModelMigrationStepPerformerProtocol> stepPerformer_;
    std::vector<std::optional<PRVModelMigrationStepDescription>> steps_;
    std::optional<std::string> skipKey_;
    bool syncPaused_ = false;
};
