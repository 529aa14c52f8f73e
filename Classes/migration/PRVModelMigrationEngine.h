/*
 * Declares the object that a PRVModelMigration1 reports to and that turns those reports into
 * state, progress and stored records. Reports arrive through the modelMigration overrides, the
 * private setters hold the state and step numbers, and outside code reads them through inline
 * getters. The same object owns the record store and keeps the history, run and step records it is
 * working with beside the stack. Text for the user and for the log comes from static functions,
 * which need no engine.
 */
#pragma once

#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/migration/PRVModelMigration1.h"
#include "Classes/migration/PRVModelMigrationControllerProtocol.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/system/BackgroundTasks.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Forward declarations are enough here because these types appear only behind shared_ptr. A source
// file that calls into them has to include their headers.
class VQDDataDocument;
class VQDMigration;
class VQDMigrationHistory;
class VQDMigrationStep;

// An observer registers under this name. The three constants after it are separate keys, and each
// constant's value repeats its own identifier.
inline constexpr const char* kPRVModelMigrationEngineProgressNotification = "kPRVModelMigrationEngineProgressNotification";
inline constexpr const char* kPRVModelMigrationEngineProgressState = "kPRVModelMigrationEngineProgressState";
inline constexpr const char* kPRVModelMigrationEngineProgressStep = "kPRVModelMigrationEngineProgressStep";
inline constexpr const char* kPRVModelMigrationEngineProgressTotalSteps = "kPRVModelMigrationEngineProgressTotalSteps";

// Runs the one-time data migration on the main thread, broadcasts its progress, and keeps a
// record of every run, step and measured value in the migration record store.
// Main thread only, except the log... operations, which any thread may call.
class PRVModelMigrationEngine : public PRVModelMigrationControllerProtocol,
                                public std::enable_shared_from_this<PRVModelMigrationEngine> {
public:
    // Unscoped with an unsigned long base, so a State converts silently to the plain number used
    // by migrationState_ and localizedDescriptionForState. That parameter can therefore also carry
    // a number outside 0 to 3.
    enum State : unsigned long { Waiting = 0, Migrating = 1, CleaningUp = 2, Finished = 3 };

    static std::shared_ptr<PRVModelMigrationEngine> sharedPRVModelMigrationEngine();
    static void resetForTesting();

    // The optional result leaves room for a state number that has no description, so a caller has
    // to test it before use.
    static std::optional<std::string> localizedDescriptionForState(unsigned long state);
    // Both arguments have the same type, so swapping them still compiles: step 2 of 5 is passed as
    // (2, 5).
    static std::string localizedDescriptionForStep(unsigned long step, unsigned long steps);

    // Public, but shared_from_this works only on an engine already owned by a shared_ptr. Create
    // one with make_shared, not on the stack.
    PRVModelMigrationEngine() = default;
    ~PRVModelMigrationEngine() override;

    bool migrationWillRun() const;
    void startMigration();
    void stopMigration();
    void resetMigration();
    void resetMigrationCrashFlags();

    unsigned long migrationState() const { return migrationState_; }
    unsigned long currentStep() const { return currentStep_; }
    unsigned long totalSteps() const { return totalSteps_; }
    bool stopRequested() const { return stopRequested_; }
    // Derived from the identifier itself, so there is no second flag to keep in step with bgTask_.
    bool holdsBackgroundTask() const { return bgTask_ != platform::BackgroundTasks::kInvalid; }
    // Returns a reference to the member, not a new owner. Copy the pointer before doing anything
    // that may replace or clear migration1_.
    const std::shared_ptr<PRVModelMigration1>& migration1() const { return migration1_; }

    // The record store.
    std::shared_ptr<VQDCoreDataStack> migrationStack();
    std::shared_ptr<VQDMigrationHistory> migrationHistoryMO();
    std::shared_ptr<VQDMigration> insertMigrationWithName(const std::string& name, unsigned long number);
    std::shared_ptr<VQDMigrationStep> insertMigrationStepWithName(const std::string& name, unsigned long number);
    void saveMigrationHistory();
    void deleteMigrationLog();

    void logBoolValue(bool value, const std::string& key);
    void logIntegerValue(std::int64_t value, const std::string& key);
    // Takes an optional, so a missing string can be told apart from an empty one.
    void logStringValue(const std::optional<std::string>& value, const std::string& key);
    void logFileExistsAtURL(const std::filesystem::path& url, const std::string& key);
    void logFileSizeAtURL(const std::filesystem::path& url, const std::string& key);
    void logNumberOfFilesInFolderAtURL(const std::filesystem::path& url, const std::string& key);
    void logSizeOfFolderAtURL(const std::filesystem::path& url, const std::string& key);

    static std::string stringWithDate(platform::Date date);
    // The reference date comes first. Both parameters are Dates, so the compiler won't notice a
    // swapped pair.
    static std::string stringWithTimeOffsetFrom(platform::Date from, platform::Date date);
    // The log of the runs that started within the bounds: level 0 runs, 1 with their steps,
    // 2 with the steps' events. Delivered on the main queue.
    void dataDocumentForMigrationsAfter(std::optional<platform::Date> after, std::optional<platform::Date> before,
                                        unsigned long detailLevel,
                                        std::function<void(std::shared_ptr<VQDDataDocument>)> completion);

    // PRVModelMigrationControllerProtocol
    void modelMigrationDidSetUp(PRVModelMigration1& migration, bool runMigration) override;
    void modelMigrationWillStartStepNumber(PRVModelMigration1& migration, unsigned long stepNumber,
                                           const std::string& stepName) override;
    void modelMigrationDidCompleteStepNumber(PRVModelMigration1& migration, unsigned long stepNumber,
                                             const std::optional<platform::Error>& error) override;
    void modelMigrationDidCleanUp(PRVModelMigration1& migration) override;

private:
    void setMigrationState(unsigned long state);
    void setCurrentStep(unsigned long step);
    void setTotalSteps(unsigned long total);
    void postProgress();
    void releaseMigration();
    // The record of the run under way, made on first use with the run's start date.
    std::shared_ptr<VQDMigration> migrationRecord();
    // Writing class VQDMigrationEvent in the signature also declares that type. The callback gets
    // the event by reference, so the caller can set the value that belongs to its key.
    void insertMigrationEventWithKey(const std::string& key, const std::function<void(class VQDMigrationEvent&)>& fill);
    void migrationStackDidReset();

    // A new engine reads as Waiting, at step 0 of 0. Code that computes a fraction from
    // currentStep_ and totalSteps_ has to allow for a total of zero.
    unsigned long migrationState_ = Waiting;
    unsigned long currentStep_ = 0;
    unsigned long totalSteps_ = 0;
    // Kept apart from migrationState_ because State has no stopped value, so a stop request shows
    // only here.
    bool stopRequested_ = false;
    std::shared_ptr<PRVModelMigration1> migration1_;
    std::shared_ptr<VQDCoreDataStack> migrationStack_;
    platform::ObserverToken stackObserver_;
    // The cached records come from the store behind migrationStack_, so they must not outlive a
    // reset of that stack.
    std::shared_ptr<VQDMigrationHistory> migrationHistoryMO_;
    std::shared_ptr<VQDMigrationStep> currentStepMO_;
    std::shared_ptr<VQDMigration> currentMigrationMO_;
    // Keeps the start time until the record is made. A run started at 10:00 whose record is first
    // needed at 10:05 can still be recorded as starting at 10:00.
    std::optional<platform::Date> migrationRecordStart_; // set while the run's record is still owed
    // kInvalid means no task is held. Code that ends the task has to put this value back, or
    // holdsBackgroundTask() goes on answering true.
    platform::BackgroundTasks::Identifier bgTask_ = platform::BackgroundTasks::kInvalid;
    std::function<void()> endTaskHandler_;
};
