/*
 * Drives one migration run from start to finish, tells observers how far it is and keeps a log of
 * runs, steps and events in a store of its own. startMigration creates the PRVModelMigration1 with
 * this engine as its delegate; its callbacks then queue the next step on the main queue or begin
 * the clean-up, until the state is Finished. The log records live in a main-queue context, so the
 * log methods, which steps call from other queues, post their work there. The report reads the
 * same store through a private context in the background.
 */
#include "Classes/migration/PRVModelMigrationEngine.h"

#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/migration/VQDMigration.h"
#include "Classes/migration/VQDMigrationEvent.h"
#include "Classes/migration/VQDMigrationHistory.h"
#include "Classes/migration/VQDMigrationStep.h"
#include "Classes/net/VQDDataDocument.h"
#include "Classes/net/VQDRestartAgent.h"
#include "Classes/net/VQDUserAgent.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/ResetRegistry.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Only this code makes migrationStack() delete the log files; after another set-up error they stay
// where they are.
constexpr long kIncompatibleStoreError = 134100;

// Guards the sharedEngine pointer only. The engine's own fields are not covered by it and belong
// to the main thread.
std::mutex sharedMutex;
std::shared_ptr<PRVModelMigrationEngine> sharedEngine;

platform::NotificationCenter& center() { return platform::NotificationCenter::defaultCenter(); }

// "%f" gives six decimals, so 1.5 becomes "1.500000".
std::string formatted(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// Sizes are kept as 32-bit values, as the record store holds them.
std::int32_t clamped(std::int64_t value) {
    // Clamping keeps a large size from wrapping to a negative number: a folder of 5,000,000,000
    // bytes is logged as 2,147,483,647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// Objects of another class are dropped. Those without a date count as distantPast and so come
// first, and the stable sort leaves objects with equal dates in the order they came in.
template <typename T>
std::vector<std::shared_ptr<T>> sortedBy(const std::vector<std::shared_ptr<platform::ManagedObject>>& objects,
                                         const std::function<std::optional<platform::Date>(T&)>& date) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& object : objects)
        if (auto typed = std::dynamic_pointer_cast<T>(object)) out.push_back(std::move(typed));
    std::stable_sort(out.begin(), out.end(), [&](const auto& a, const auto& b) {
        return date(*a).value_or(platform::Date::distantPast()) < date(*b).value_or(platform::Date::distantPast());
    });
    return out;
}

// An absent value leaves the attribute out of the element altogether, so a reader of the report
// can tell it from an empty one.
void setIfPresent(VQDDataElement& element, const std::string& key, const std::optional<std::string>& value) {
    if (value) element.setAttribute(platform::Value(*value), key);
}

std::optional<std::string> offsetFrom(const std::optional<platform::Date>& start, const std::optional<platform::Date>& date) {
    if (!start || !date) return std::nullopt;
    return PRVModelMigrationEngine::stringWithTimeOffsetFrom(*start, *date);
}

// Adds one element per run that started between the two dates, both ends included; a missing date
// leaves that end open. Level 1 adds the steps, level 2 the steps with their events, and another
// level gives the runs alone. If the fetch fails, root stays without children.
void buildReport(platform::ManagedObjectContext& context, VQDDataElement& root, std::optional<platform::Date> after,
                 std::optional<platform::Date> before, unsigned long level) {
    const platform::Date lower = after.value_or(platform::Date::distantPast());
    const platform::Date upper = before.value_or(platform::Date::distantFuture());
    auto runs = fetchObjectsForEntityNameAndSortDescriptor(
        context, VQDMigration::kEntityName, {{"migrationStartDate", true}},
        VQFPredicateArgument("%K <= %@ && %K >= %@",
                             platform::Array{platform::Value("migrationStartDate"), platform::Value(upper),
                                             platform::Value("migrationStartDate"), platform::Value(lower)}));
    if (!runs) return;
    // These values are read once, when the report is built, and describe the app and device at
    // that moment. Each run in the report gets the same ones, including runs made earlier.
    const platform::Dictionary agent = VQDUserAgent::sharedVQDUserAgent().values();
    auto agentValue = [&](const char* key) -> std::optional<std::string> {
        auto found = agent.find(key);
        if (found == agent.end() || !found->second.isString()) return std::nullopt;
        return found->second.string();
    };
    for (const auto& object : *runs) {
        auto run = std::dynamic_pointer_cast<VQDMigration>(object);
        if (!run) continue;
        auto element = VQDDataElement::dataElementWithName("migration");
        const auto start = run->migrationStartDate();
        if (start) setIfPresent(*element, "startDate", PRVModelMigrationEngine::stringWithDate(*start));
        // The start measured from itself is "0.000000"; the absolute time is in startDate. The
        // other times in this run count from the same point, so an end 90.5 seconds later reads
        // "90.500000".
        setIfPresent(*element, "start", offsetFrom(start, start));
        setIfPresent(*element, "end", offsetFrom(start, run->migrationEndDate()));
        if (auto number = run->migrationNumber()) setIfPresent(*element, "number", std::to_string(*number));
        setIfPresent(*element, "name", run->migrationName());
        setIfPresent(*element, "appNumber", agentValue(kVQDUserAgentAppNumberKey));
        setIfPresent(*element, "appVersion", agentValue(kVQDUserAgentAppVersionKey));
        setIfPresent(*element, "deviceType", agentValue(kVQDUserAgentDeviceTypeKey));
        setIfPresent(*element, "osVersion", agentValue(kVQDUserAgentFirmwareKey));
        if (level == 1 || level == 2) {
            auto steps = sortedBy<VQDMigrationStep>(run->objectsForKey("migrationSteps"),
                                                    [](VQDMigrationStep& s) { return s.migrationstepStartDate(); });
            auto stepsElement = VQDDataElement::dataElementWithName("steps");
            for (const auto& step : steps) {
                auto stepElement = VQDDataElement::dataElementWithName("step");
                setIfPresent(*stepElement, "start", offsetFrom(start, step->migrationstepStartDate()));
                setIfPresent(*stepElement, "end", offsetFrom(start, step->migrationstepEndDate()));
                if (auto number = step->migrationstepNumber()) setIfPresent(*stepElement, "number", std::to_string(*number));
                setIfPresent(*stepElement, "name", step->migrationstepName());
                if (level == 2) {
                    auto events =
                        sortedBy<VQDMigrationEvent>(step->objectsForKey("migrationstepEvents"),
                                                    [](VQDMigrationEvent& e) { return e.migrationeventOccurredDate(); });
                    auto eventsElement = VQDDataElement::dataElementWithName("events");
                    for (const auto& event : events) {
                        auto eventElement = VQDDataElement::dataElementWithName("event");
                        setIfPresent(*eventElement, "date", offsetFrom(start, event->migrationeventOccurredDate()));
                        setIfPresent(*eventElement, "key", event->migrationeventKey());
                        // The first value that is set decides the attribute: bool, then integer,
                        // then string. An event with none of them keeps its date and key and gets
                        // no value attribute.
                        if (auto b = event->migrationeventBool())
                            setIfPresent(*eventElement, "boolValue", *b ? "1" : "0");
                        else if (auto i = event->migrationeventInteger())
                            setIfPresent(*eventElement, "integerValue", std::to_string(*i));
                        else
                            setIfPresent(*eventElement, "stringValue", event->migrationeventString());
                        eventsElement->addElement(eventElement);
                    }
                    if (!events.empty()) stepElement->addElement(eventsElement);
                }
                stepsElement->addElement(stepElement);
            }
            if (!steps.empty()) element->addElement(stepsElement);
        }
        root.addElement(element);
    }
}

} // namespace

// Creates the engine on first use, and again after resetForTesting() has taken the old one away.
std::shared_ptr<PRVModelMigrationEngine> PRVModelMigrationEngine::sharedPRVModelMigrationEngine() {
    std::lock_guard lock(sharedMutex);
    if (!sharedEngine) sharedEngine = std::make_shared<PRVModelMigrationEngine>();
    return sharedEngine;
}

void PRVModelMigrationEngine::resetForTesting() {
    std::shared_ptr<PRVModelMigrationEngine> old;
    {
        std::lock_guard lock(sharedMutex);
        // The pointer is swapped out under the lock, but the stack is set down after it. Setting
        // down notifies observers, and one that asked for the shared engine would block on this
        // non-recursive mutex.
        old.swap(sharedEngine);
    }
    if (old && old->migrationStack_) old->migrationStack_->setDownModel();
}

PRVModelMigrationEngine::~PRVModelMigrationEngine() {
    // The migration knows this engine by a raw pointer and can outlive it if someone else still
    // holds a reference, so the pointer is cleared first.
    if (migration1_) migration1_->setDelegate(nullptr);
    if (stackObserver_ != platform::ObserverToken{}) center().removeObserver(stackObserver_);
    if (endTaskHandler_) endTaskHandler_();
}

std::optional<std::string> PRVModelMigrationEngine::localizedDescriptionForState(unsigned long state) {
    switch (state) {
    case Waiting: return "Waiting";
    case Migrating: return "Migrating";
    case CleaningUp: return "Cleaning up";
    case Finished: return "Finished";
    default: return std::nullopt;
    }
}

std::string PRVModelMigrationEngine::localizedDescriptionForStep(unsigned long step, unsigned long steps) {
    // Step numbers start at 1; 0 means that no run has begun. Step 3 of 12 reads "Step 3 of 12".
    if (step == 0) return "?";
    char text[64];
    std::snprintf(text, sizeof text, "Step %ld of %ld", static_cast<long>(step), static_cast<long>(steps));
    return text;
}

// Asks a temporary migration object, so the engine's state and its current run are left alone.
bool PRVModelMigrationEngine::migrationWillRun() const { return PRVModelMigration1().migrationWillRun(); }

// Works only from Waiting, so a second call during or after a run does nothing. The background
// task is begun before any work, and the state and step are set before setUp(), because the set-up
// callback relies on them.
void PRVModelMigrationEngine::startMigration() {
    if (migrationState_ != Waiting) return;
    std::weak_ptr<PRVModelMigrationEngine> weak = weak_from_this();
    // Ends the restart agent's task and the system's task together, matching the two begin calls
    // below. The check of bgTask_ makes a second call harmless.
    endTaskHandler_ = [weak] {
        auto self = weak.lock();
        if (!self || self->bgTask_ == platform::BackgroundTasks::kInvalid) return;
        VQDRestartAgent::sharedVQDRestartAgent()->endBackgroundTask();
        platform::BackgroundTasks::end(self->bgTask_);
        self->bgTask_ = platform::BackgroundTasks::kInvalid;
    };
    VQDRestartAgent::sharedVQDRestartAgent()->beginBackgroundTask();
    bgTask_ = platform::BackgroundTasks::begin("PRVModelMigrationEngine", [weak] {
        // The expiry handler moves to the main queue, where the engine's fields are used. Expiry
        // and the Finished state both take the handler out of its member before calling it, so
        // whichever comes first ends the task and the other finds nothing.
        platform::DispatchQueue::main()->async([weak] {
            auto self = weak.lock();
            if (!self || !self->endTaskHandler_) return;
            auto handler = std::move(self->endTaskHandler_);
            // A moved-from std::function has an unspecified value, so it is emptied explicitly for
            // the tests elsewhere.
            self->endTaskHandler_ = nullptr;
            handler();
        });
    });
    // Drops a stop that was asked for before this run began.
    stopRequested_ = false;
    setMigrationState(Migrating);
    setCurrentStep(1);
    // The run's record is made on its first use, a later turn of the main queue at a launch: its
    // log store is created (and synced) after the migration screen's first frame.
    migrationRecordStart_ = platform::Date::now();
    migration1_ = std::make_shared<PRVModelMigration1>();
    migration1_->setDelegate(this);
    // This second reference keeps the migration alive through setUp(): when there is nothing to
    // run, the set-up callback resets migration1_.
    auto migration = migration1_;
    migration->setUp();
}

// Only sets a flag, which is read when the current step reports; a step in progress is not
// interrupted. Once the clean-up has begun the request is ignored.
void PRVModelMigrationEngine::stopMigration() {
    if (migrationState_ != CleaningUp) stopRequested_ = true;
}

// Refused while a run is migrating or cleaning up, since the rewind would work on the same data.
// Afterwards the state is Waiting again, which lets startMigration() run once more.
void PRVModelMigrationEngine::resetMigration() {
    if (migrationState_ != Waiting && migrationState_ != Finished) return;
    setCurrentStep(0);
    setMigrationState(Waiting);
    PRVModelMigration1::rewindWithCompletion([] {});
}

void PRVModelMigrationEngine::resetMigrationCrashFlags() { PRVModelMigration1::resetMigrationCrashFlags(); }

void PRVModelMigrationEngine::releaseMigration() {
    // The delegate is cleared before the reference is dropped, because queued work may still hold
    // the migration, and its later reports must not reach this engine.
    if (migration1_) migration1_->setDelegate(nullptr);
    migration1_.reset();
}

void PRVModelMigrationEngine::modelMigrationDidSetUp(PRVModelMigration1& migration, bool runMigration) {
    if (!runMigration) {
        setMigrationState(Finished);
        releaseMigration();
        // Even a run with nothing to do leaves a record: migrationRecord() makes it here on first
        // use, with the start time noted by startMigration().
        if (auto record = migrationRecord()) record->setMigrationEndDate(platform::Date::now());
        saveMigrationHistory();
        return;
    }
    setTotalSteps(migration.countOfSteps());
    // A weak reference, so a migration released before this turn of the queue is not kept alive
    // and its next step is not started.
    std::weak_ptr<PRVModelMigration1> weak = migration1_;
    platform::DispatchQueue::main()->async([weak] {
        if (auto migration = weak.lock()) migration->performNextStep();
    });
}

void PRVModelMigrationEngine::modelMigrationWillStartStepNumber(PRVModelMigration1&, unsigned long stepNumber,
                                                                const std::string& stepName) {
    // Events logged from now on are attached to this step, until the next one starts.
    currentStepMO_ = insertMigrationStepWithName(stepName, stepNumber);
}

void PRVModelMigrationEngine::modelMigrationDidCompleteStepNumber(PRVModelMigration1& migration, unsigned long,
                                                                  const std::optional<platform::Error>& error) {
    if (currentStepMO_) currentStepMO_->setMigrationstepEndDate(platform::Date::now());
    (void)migrationRecord(); // a skipped step made none
    saveMigrationHistory();
    // A stop request is checked before the last-step test, so one made during the final step also
    // ends in a clean-up without success. The test for Migrating keeps a late report from starting
    // the clean-up twice.
    if (error || stopRequested_) {
        if (migrationState_ != Migrating) return;
        setMigrationState(CleaningUp);
        migration.cleanUpForSuccess(false);
        return;
    }
    // currentStep_ counts from 1 and names the step that just reported. With 12 steps, the report
    // of step 11 moves it to 12, and the next report begins the clean-up for success.
    if (currentStep_ == totalSteps_) {
        setMigrationState(CleaningUp);
        migration.cleanUpForSuccess(true);
        return;
    }
    setCurrentStep(currentStep_ + 1);
    // The next step always starts on a later turn of the main queue, never inside this report.
    std::weak_ptr<PRVModelMigration1> weak = migration1_;
    platform::DispatchQueue::main()->async([weak] {
        if (auto next = weak.lock()) next->performNextStep();
    });
}

void PRVModelMigrationEngine::modelMigrationDidCleanUp(PRVModelMigration1&) {
    releaseMigration();
    if (auto record = migrationRecord()) record->setMigrationEndDate(platform::Date::now());
    // Saved before the state becomes Finished, since that change ends the background task which
    // gives the app time to write.
    saveMigrationHistory();
    setMigrationState(Finished);
}

void PRVModelMigrationEngine::setMigrationState(unsigned long state) {
    // An unchanged value posts nothing, so observers are notified only of real changes.
    if (state == migrationState_) return;
    migrationState_ = state;
    postProgress();
    if (state == Finished && endTaskHandler_) {
        // Runs after the notification, so observers learn of the end while the background task is
        // still held.
        auto handler = std::move(endTaskHandler_);
        endTaskHandler_ = nullptr;
        handler();
    }
}

void PRVModelMigrationEngine::setCurrentStep(unsigned long step) {
    if (step == currentStep_) return;
    currentStep_ = step;
    postProgress();
}

void PRVModelMigrationEngine::setTotalSteps(unsigned long total) {
    if (total == totalSteps_) return;
    totalSteps_ = total;
    postProgress();
}

// Each notification carries state, step and total together, so an observer needs no earlier one to
// draw the progress.
void PRVModelMigrationEngine::postProgress() {
    center().post(
        kPRVModelMigrationEngineProgressNotification, this,
        platform::Dictionary{{kPRVModelMigrationEngineProgressState, platform::Value(static_cast<long long>(migrationState_))},
                             {kPRVModelMigrationEngineProgressStep, platform::Value(static_cast<long long>(currentStep_))},
                             {kPRVModelMigrationEngineProgressTotalSteps, platform::Value(static_cast<long long>(totalSteps_))}});
}

// The record store.

std::shared_ptr<VQDCoreDataStack> PRVModelMigrationEngine::migrationStack() {
    // Opened on first use and then kept. A stack whose set-up failed is kept too, which is why the
    // callers test modelMOC() for null before they insert or save.
    if (migrationStack_) return migrationStack_;
    // Comes before the stack is built, since the stack is described by this model's file names and
    // store types.
    VQDMigrationHistory::registerModel();
    const auto library = platform::FileLocations::libraryDirectory();
    auto stack = std::make_shared<VQDCoreDataStack>(
        VQDMigrationHistory::standardModelMOMFilename(), VQDMigrationHistory::standardModelStoreTypes(),
        VQDMigrationHistory::standardModelStoreFilenames(), VQDCoreDataStack::kMainQueueConcurrencyType);
    auto status = stack->setUpModelWithBaseURL(library);
    if (!status && status.error().code == kIncompatibleStoreError) {
        // A log written by another model version is dropped and started afresh.
        stack->setDownModel();
        VQDCoreDataStack::deleteStoreFilesWithNames(VQDMigrationHistory::standardModelStoreFilenames(),
                                                    VQDMigrationHistory::standardModelStoreTypes(), library);
        (void)stack->setUpModelWithBaseURL(library);
    }
    migrationStack_ = stack;
    std::weak_ptr<PRVModelMigrationEngine> weak = weak_from_this();
    // Watches this stack only. Whoever sets it down, the engine then drops its cached records,
    // which belong to the closed context.
    stackObserver_ = center().addObserver(kVQDCoreDataStackDidSetDown, stack.get(), [weak](const auto&) {
        if (auto self = weak.lock()) self->migrationStackDidReset();
    });
    return migrationStack_;
}

// Clears the observer, the stack and the records held from it in one go, so the next log call
// opens a fresh stack instead of using objects of the old one.
void PRVModelMigrationEngine::migrationStackDidReset() {
    if (stackObserver_ != platform::ObserverToken{}) center().removeObserver(stackObserver_);
    stackObserver_ = {};
    migrationStack_.reset();
    migrationHistoryMO_.reset();
    currentMigrationMO_.reset();
    currentStepMO_.reset();
}

std::shared_ptr<VQDMigrationHistory> PRVModelMigrationEngine::migrationHistoryMO() {
    if (migrationHistoryMO_) return migrationHistoryMO_;
    auto context = migrationStack()->modelMOC();
    if (!context) return nullptr;
    auto object = singletonObjectForEntityName(*context, VQDMigrationHistory::kEntityName);
    // A failed fetch caches nothing, so the next call tries again.
    if (object) migrationHistoryMO_ = std::dynamic_pointer_cast<VQDMigrationHistory>(*object);
    return migrationHistoryMO_;
}

std::shared_ptr<VQDMigration> PRVModelMigrationEngine::migrationRecord() {
    // The exchange empties the pending start time before the insert, so a run gets at most one
    // record. The insert stamps the current time, which is then replaced: a run begun at 10.0
    // whose record is made at 10.4 still starts at 10.0.
    if (const auto start = std::exchange(migrationRecordStart_, std::nullopt)) {
        currentMigrationMO_ = insertMigrationWithName("PRVModelMigration1", 1);
        if (currentMigrationMO_) currentMigrationMO_->setMigrationStartDate(*start);
    }
    return currentMigrationMO_;
}

// Gives null when the log store has no context or the insert fails; the callers go on without a
// record, so a broken log does not stop the migration.
std::shared_ptr<VQDMigration> PRVModelMigrationEngine::insertMigrationWithName(const std::string& name, unsigned long number) {
    auto context = migrationStack()->modelMOC();
    if (!context) return nullptr;
    auto migration = VQDMigration::insertInManagedObjectContext(*context);
    if (!migration) return nullptr;
    migration->setMigrationStartDate(platform::Date::now());
    migration->setMigrationNumberValue(static_cast<std::int32_t>(number));
    migration->setMigrationName(name);
    migration->setMigrationMigrationHistory(migrationHistoryMO());
    return migration;
}

std::shared_ptr<VQDMigrationStep> PRVModelMigrationEngine::insertMigrationStepWithName(const std::string& name,
                                                                                       unsigned long number) {
    auto context = migrationStack()->modelMOC();
    if (!context) return nullptr;
    auto step = VQDMigrationStep::insertInManagedObjectContext(*context);
    if (!step) return nullptr;
    step->setMigrationstepStartDate(platform::Date::now());
    step->setMigrationstepNumberValue(static_cast<std::int32_t>(number));
    step->setMigrationstepName(name);
    // The first step of a run usually creates the run's record through this call.
    step->setMigrationstepMigration(migrationRecord());
    return step;
}

// Adds the event without saving it; it is written with the next saveMigrationHistory(). An event
// logged while no step is held has no step, and the report, which reaches events through their
// steps, does not show it.
void PRVModelMigrationEngine::insertMigrationEventWithKey(const std::string& key,
                                                          const std::function<void(VQDMigrationEvent&)>& fill) {
    auto context = migrationStack()->modelMOC();
    if (!context) return;
    auto event = VQDMigrationEvent::insertInManagedObjectContext(*context);
    if (!event) return;
    event->setMigrationeventKey(key);
    event->setMigrationeventOccurredDate(platform::Date::now());
    if (currentStepMO_) event->setMigrationeventStep(currentStepMO_);
    fill(*event);
}

void PRVModelMigrationEngine::saveMigrationHistory() {
    auto stack = migrationStack();
    // The result of the save is ignored on purpose: losing log entries must not fail the
    // migration.
    if (auto context = stack ? stack->modelMOC() : nullptr) (void)context->save();
}

void PRVModelMigrationEngine::deleteMigrationLog() {
    // The stack is closed before its files are deleted, so no open store works on them. The
    // observer then clears the cached records.
    if (migrationStack_) migrationStack_->setDownModel();
    VQDCoreDataStack::deleteStoreFilesWithNames(VQDMigrationHistory::standardModelStoreFilenames(),
                                                VQDMigrationHistory::standardModelStoreTypes(),
                                                platform::FileLocations::libraryDirectory());
}

// May be called from any queue. The event is made on a later turn of the main queue, so its date
// is the time of that turn and not of the call, and it is dropped if the engine is gone by then.
void PRVModelMigrationEngine::logBoolValue(bool value, const std::string& key) {
    std::weak_ptr<PRVModelMigrationEngine> weak = weak_from_this();
    platform::DispatchQueue::main()->async([weak, value, key] {
        if (auto self = weak.lock())
            self->insertMigrationEventWithKey(key, [value](VQDMigrationEvent& e) { e.setMigrationeventBoolValue(value); });
    });
}

void PRVModelMigrationEngine::logIntegerValue(std::int64_t value, const std::string& key) {
    std::weak_ptr<PRVModelMigrationEngine> weak = weak_from_this();
    platform::DispatchQueue::main()->async([weak, value, key] {
        if (auto self = weak.lock())
            self->insertMigrationEventWithKey(key,
                                              [value](VQDMigrationEvent& e) { e.setMigrationeventIntegerValue(clamped(value)); });
    });
}

void PRVModelMigrationEngine::logStringValue(const std::optional<std::string>& value, const std::string& key) {
    std::weak_ptr<PRVModelMigrationEngine> weak = weak_from_this();
    // A missing string is logged as the text "<nil>", so the event still has a value in the
    // report.
    const std::string text = value.value_or("<nil>");
    platform::DispatchQueue::main()->async([weak, text, key] {
        if (auto self = weak.lock())
            self->insertMigrationEventWithKey(key, [text](VQDMigrationEvent& e) { e.setMigrationeventString(text); });
    });
}

void PRVModelMigrationEngine::logFileExistsAtURL(const fs::path& url, const std::string& key) {
    logBoolValue(platform::FileManager::isRegularFile(url) || platform::FileManager::isDirectory(url), key);
}

void PRVModelMigrationEngine::logFileSizeAtURL(const fs::path& url, const std::string& key) {
    std::error_code error;
    const auto size = fs::file_size(url, error);
    // A file that is missing or has no readable size is logged as 0, the same as an empty one;
    // logFileExistsAtURL tells the two apart.
    logIntegerValue(error ? 0 : static_cast<std::int64_t>(size), key);
}

void PRVModelMigrationEngine::logNumberOfFilesInFolderAtURL(const fs::path& url, const std::string& key) {
    auto items = platform::FileManager::contentsOfDirectory(url, true);
    logIntegerValue(items ? static_cast<std::int64_t>(items->size()) : 0, key);
}

// Adds up the regular files at all depths: files of 100 and 50 bytes in two subfolders give 150.
// An error in the walk ends it and logs the sum so far, and a missing folder gives 0.
void PRVModelMigrationEngine::logSizeOfFolderAtURL(const fs::path& url, const std::string& key) {
    std::int64_t total = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(url, error), end; !error && it != end; it.increment(error)) {
        // Separate from the walk's own error, so a single file without a readable size is skipped
        // and the loop goes on.
        std::error_code sizeError;
        if (it->is_regular_file(sizeError)) {
            const auto size = it->file_size(sizeError);
            if (!sizeError) total += static_cast<std::int64_t>(size);
        }
    }
    logIntegerValue(total, key);
}

std::string PRVModelMigrationEngine::stringWithDate(platform::Date date) { return formatted(date.timeIntervalSince1970()); }

// Negative when date lies before from.
std::string PRVModelMigrationEngine::stringWithTimeOffsetFrom(platform::Date from, platform::Date date) {
    return formatted(date.timeIntervalSince(from));
}

void PRVModelMigrationEngine::dataDocumentForMigrationsAfter(std::optional<platform::Date> after,
                                                             std::optional<platform::Date> before, unsigned long detailLevel,
                                                             std::function<void(std::shared_ptr<VQDDataDocument>)> completion) {
    // Fetched before the work is queued, because migrationStack() may create the stack and changes
    // the engine's fields.
    auto coordinator = migrationStack()->modelPSC();
    platform::DispatchQueue::global()->async([coordinator, after, before, detailLevel, completion = std::move(completion)] {
        auto root = VQDDataElement::dataElementWithName("migrations");
        if (coordinator) {
            // A context of its own on the same coordinator, so the fetch does not hold up the main
            // queue. It sees what has been saved; events still waiting in the main context are
            // missing from the report.
            auto context = platform::ManagedObjectContext::create(platform::ManagedObjectContext::ConcurrencyType::PrivateQueue);
            context->setPersistentStoreCoordinator(coordinator);
            context->performAndWait([&] { buildReport(*context, *root, after, before, detailLevel); });
        }
        // The completion always runs on the main queue. Without a coordinator it still gets a
        // document, whose root element has no children.
        platform::DispatchQueue::main()->async([root, completion] {
            if (completion) completion(VQDDataDocument::documentWithRootElement(root));
        });
    });
}

namespace {
// Initialised when the program loads, which registers the reset without a call from elsewhere; the
// constant exists only for that effect.
[[maybe_unused]] const bool kPRVModelMigrationEngineResetRegistered =
    platform::ResetRegistry::add(&PRVModelMigrationEngine::resetForTesting);
} // namespace
