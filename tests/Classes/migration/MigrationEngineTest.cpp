/*
 * Drives the shared migration engine through whole runs and checks its state, the steps it ran,
 * the flags it leaves in the user defaults, the files and the report. Some tests let the real
 * steps work on a temporary Library folder; others swap in ScriptedStep objects, which append
 * their number to the fixture's list. Scripted steps report through the main queue, so a run
 * advances only while env.drain() works that queue. Progress notifications are collected from
 * SetUp() on. Resetting the engine between runs while the defaults stay is how the tests imitate a
 * second launch.
 */
#include "Classes/migration/PRVHistoryPackage.h"
#include "Classes/migration/PRVModelMigration1.h"
#include "Classes/migration/PRVModelMigration1Steps.h"
#include "Classes/migration/PRVModelMigrationEngine.h"
#include "Classes/migration/PRVModelMigrationErrorCodes.h"
#include "Classes/net/VQDDataDocument.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/BackgroundTasks.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// The empty first entry makes the index equal to the step number, so kStepNames[7] is step 7. The
// strings serve both as keys for the step factories and as the names expected in the report, and
// their order is the order in which the engine runs the steps.
const char* const kStepNames[] = {"",
                                  "PRVModelMigration1_MoveICloudSearchHistoryData",
                                  "PRVModelMigration1_MoveICloudBookData",
                                  "PRVModelMigration1_BuildFolderStructure",
                                  "PRVModelMigration1_CaptureFormat1Data",
                                  "PRVModelMigration1_CaptureFormat2Data",
                                  "PRVModelMigration1_BookFormat1To2",
                                  "PRVModelMigration1_MergeBook2",
                                  "PRVModelMigration1_BookFormat2To3",
                                  "PRVModelMigration1_SearchHistoryFormat1To2",
                                  "PRVModelMigration1_MergeSearchHistory2",
                                  "PRVModelMigration1_SearchHistoryFormat2To3",
                                  "PRVModelMigration1_Cleanup"};

// Stands in for a step: records that it ran and reports later on the main queue, or with an error.
class ScriptedStep : public PRVModelMigrationStepPerformerProtocol {
public:
    // Keeps a reference to the caller's list, which therefore has to outlive the step. The fixture
    // owns it.
    ScriptedStep(int number, std::vector<int>& ran, std::function<void(int)> during, bool fails)
        : number_(number), ran_(ran), during_(std::move(during)), fails_(fails) {}
    void performStep() override {
        // The number is recorded first and the hook runs before the report, so whatever the hook
        // does, such as logging a value or stopping the engine, happens while this step is still
        // the current one.
        ran_.push_back(number_);
        if (during_) during_(number_);
        std::optional<platform::Error> error;
        if (fails_) error = platform::Error(kPRVModelMigrationErrorDomain, 99);
        // An empty optional means success. The report is queued, so the engine moves on to the
        // next step only when the queue is worked.
        reportOnMainQueue(error);
    }

private:
    int number_;
    std::vector<int>& ran_;
    std::function<void(int)> during_;
    bool fails_;
};

// One notification's three numbers. The defaulted comparison lets a whole run be checked against a
// list with a single EXPECT_EQ, which covers order and repeats as well.
struct Progress {
    unsigned long state, step, total;
    bool operator==(const Progress&) const = default;
};

class MigrationEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One test below sets this choice to true, so each test begins by clearing it.
        PRVModelMigration1_MoveICloudData::rememberUserWantsToUseCloud(std::nullopt);
        observer = platform::NotificationCenter::defaultCenter().addObserver(
            kPRVModelMigrationEngineProgressNotification, nullptr, [this](const platform::Notification& n) {
                // at() throws when a key is missing, so a notification without one of the three
                // numbers fails the test instead of counting as 0.
                auto number = [&](const char* key) { return static_cast<unsigned long>(n.userInfo.at(key).integerValue()); };
                progress.push_back({number(kPRVModelMigrationEngineProgressState), number(kPRVModelMigrationEngineProgressStep),
                                    number(kPRVModelMigrationEngineProgressTotalSteps)});
            });
    }
    // The observer captures this fixture, so it has to be gone before the fixture is.
    void TearDown() override { platform::NotificationCenter::defaultCenter().removeObserver(observer); }

    // Every step becomes a scripted one.
    void scriptSteps(std::function<void(int)> during = {}, int failing = 0) {
        // Steps are numbered from 1, so the default of 0 for the failing step matches none of
        // them. The hook is copied into each factory and may be a temporary of the caller. Calling
        // this again replaces the earlier scripts, as the tests with several runs do.
        for (int i = 1; i <= 12; ++i)
            PRVModelMigration1::setStepFactoryForTesting(kStepNames[i], [this, i, during, failing] {
                return std::make_shared<ScriptedStep>(i, ran, during, i == failing);
            });
    }

    // Resets the engine and then runs it to the end, like a new launch. The user defaults are left
    // alone, so crash flags and the ran flag carry over from one call to the next. Step factories
    // set before the call stay in force, which is why tests call scriptSteps() first.
    std::shared_ptr<PRVModelMigrationEngine> runFreshEngine() {
        PRVModelMigrationEngine::resetForTesting();
        auto engine = PRVModelMigrationEngine::sharedPRVModelMigrationEngine();
        engine->startMigration();
        env.drain();
        return engine;
    }

    // The document comes through a callback that writes to a local variable, so the queue has to
    // be drained before this returns. The result is null when no document was delivered.
    std::shared_ptr<VQDDataElement> report(unsigned long level) {
        std::shared_ptr<VQDDataDocument> document;
        PRVModelMigrationEngine::sharedPRVModelMigrationEngine()->dataDocumentForMigrationsAfter(
            std::nullopt, std::nullopt, level, [&](auto d) { document = d; });
        env.drain();
        return document ? document->rootElement() : nullptr;
    }

    static platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }
    fs::path library() const { return platform::FileLocations::libraryDirectory(); }

    platform::TestEnvironment env;
    platform::ObserverToken observer;
    std::vector<Progress> progress;
    std::vector<int> ran;
};

void writeFile(const fs::path& path, const std::string& text) {
    // An output stream doesn't create missing folders; without this line the file would silently
    // not be written.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::vector<std::string> childNames(const VQDDataElement& element) {
    std::vector<std::string> names;
    for (const auto& child : element.elements()) names.push_back(child->name());
    return names;
}

// Gives nothing for an element without attributes, for a missing key and for a value that isn't a
// string. Numbers in the report are therefore compared as text, "12" rather than 12.
std::optional<std::string> attribute(const VQDDataElement& element, const std::string& key) {
    if (!element.attributes()) return std::nullopt;
    auto found = element.attributes()->find(key);
    if (found == element.attributes()->end() || !found->second.isString()) return std::nullopt;
    return found->second.string();
}

} // namespace

TEST_F(MigrationEngineTest, StateAndStepTexts) {
    const struct {
        unsigned long state;
        std::optional<std::string> text;
    } states[] = {{0, "Waiting"}, {1, "Migrating"}, {2, "Cleaning up"}, {3, "Finished"}, {4, std::nullopt}};
    // State 4 lies one past Finished and has to give no text at all, not an empty one.
    for (const auto& c : states) EXPECT_EQ(PRVModelMigrationEngine::localizedDescriptionForState(c.state), c.text);
    EXPECT_EQ(PRVModelMigrationEngine::localizedDescriptionForStep(0, 12), "?");
    EXPECT_EQ(PRVModelMigrationEngine::localizedDescriptionForStep(3, 12), "Step 3 of 12");
}

TEST_F(MigrationEngineTest, FreshInstallationRunsEveryStepOnceAndInstallsTheModel) {
    auto engine = PRVModelMigrationEngine::sharedPRVModelMigrationEngine();
    ASSERT_TRUE(engine->migrationWillRun());
    engine->startMigration();
    // Read before the drain, while the run is still under way. The count goes from 2 to 3 here and
    // has to be back at 2 at the end.
    EXPECT_EQ(VQDSyncCenter::sharedVQDSyncCenter()->pauseCount(), 3); // its own pause on the two of no one signed in
    EXPECT_TRUE(engine->holdsBackgroundTask());
    env.drain();

    EXPECT_EQ(engine->migrationState(), PRVModelMigrationEngine::Finished);
    EXPECT_TRUE(defaults().boolForKey(PRVModelMigration1::kRanKey));
    EXPECT_FALSE(engine->migrationWillRun());
    EXPECT_EQ(VQDSyncCenter::sharedVQDSyncCenter()->pauseCount(), 2); // balanced
    EXPECT_FALSE(engine->holdsBackgroundTask());
    EXPECT_EQ(engine->migration1(), nullptr);
    // There was no old data, yet the folders of the new model exist afterwards and the working
    // folder is gone.
    EXPECT_TRUE(fs::is_directory(library() / "model" / "3" / "blobs"));
    EXPECT_TRUE(fs::is_directory(library() / "model" / "1"));
    EXPECT_FALSE(fs::exists(library() / "migration"));

    // The first step is announced twice, because the number of steps is still 0 when the step
    // becomes 1 and turns to 12 in a change of its own. With steps 2 to 12 and the two closing
    // states that makes 3 + 11 + 2 = 16 notifications.
    std::vector<Progress> expected = {{1, 0, 0}, {1, 1, 0}, {1, 1, 12}};
    for (unsigned long step = 2; step <= 12; ++step) expected.push_back({1, step, 12});
    expected.push_back({2, 12, 12});
    expected.push_back({3, 12, 12});
    EXPECT_EQ(progress, expected) << "one notification per change, no repeats";

    auto root = report(2);
    ASSERT_TRUE(root);
    ASSERT_EQ(childNames(*root), std::vector<std::string>{"migration"});
    const auto& run = *root->elements()[0];
    EXPECT_EQ(attribute(run, "name"), "PRVModelMigration1");
    EXPECT_EQ(attribute(run, "number"), "1");
    EXPECT_EQ(attribute(run, "start"), "0.000000");
    EXPECT_TRUE(attribute(run, "end"));
    ASSERT_EQ(childNames(run), std::vector<std::string>{"steps"});
    const auto& steps = run.elements()[0]->elements();
    ASSERT_EQ(steps.size(), 12u);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(attribute(*steps[i], "name"), kStepNames[i + 1]);
        EXPECT_EQ(attribute(*steps[i], "number"), std::to_string(i + 1));
    }
    // Step 4 found no format-1 data: its sizes are logged as 0 and its existence as false.
    ASSERT_EQ(childNames(*steps[3]), std::vector<std::string>{"events"});
    // Each event holds its value under an attribute named after its type, so the bool is tried
    // first and the integer second; "?" marks an event with neither. Bools appear as "0" or "1",
    // just like integers.
    std::map<std::string, std::string> logged;
    for (const auto& event : steps[3]->elements()[0]->elements())
        logged[*attribute(*event, "key")] =
            attribute(*event, "boolValue").value_or(attribute(*event, "integerValue").value_or("?"));
    EXPECT_EQ(logged["searchHistoryExisted"], "0");
    EXPECT_EQ(logged["searchHistorySize"], "0");
    EXPECT_EQ(logged["blobCount"], "0");
    // Looking up a key with [] adds it when it is missing, but such a key would already have
    // failed its comparison above, so with those passing this counts logged keys only.
    EXPECT_EQ(logged.size(), 9u) << "the step's nine values";
}

TEST_F(MigrationEngineTest, MigrationAlreadyRunFinishesWithoutSteps) {
    // Set before the engine starts, as if an earlier launch had completed the migration.
    defaults().setBool(true, PRVModelMigration1::kRanKey);
    scriptSteps();
    auto engine = runFreshEngine();
    EXPECT_EQ(engine->migrationState(), PRVModelMigrationEngine::Finished);
    EXPECT_TRUE(ran.empty());
    // The step reaches 1 but the total stays 0, and the state goes from 1 straight to 3 without
    // passing through 2, the cleaning up.
    EXPECT_EQ(progress, (std::vector<Progress>{{1, 0, 0}, {1, 1, 0}, {3, 1, 0}}));
    EXPECT_FALSE(engine->holdsBackgroundTask());

    engine->startMigration(); // only from Waiting
    env.drain();
    EXPECT_EQ(progress.size(), 3u);

    auto root = report(2);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->elements().size(), 1u);
    const auto& run = *root->elements()[0];
    for (const char* key : {"startDate", "start", "end", "number", "name"}) EXPECT_TRUE(attribute(run, key)) << key;
    // The run is still recorded with its times, name and number even though nothing was done in
    // it.
    EXPECT_TRUE(run.elements().empty()) << "no steps child";
}

TEST_F(MigrationEngineTest, CrashFlagsSkipTheirSpanOnceAndAreRemovedAtItsEnd) {
    // Each flag covers a span of steps: the bookmark flag 6 to 8, the search history flag 9 to 11,
    // and the two iCloud flags steps 1 and 2 alone. A flag that is set when the run starts means
    // that an earlier run didn't get through that span.
    const struct {
        const char* flag;
        std::vector<int> ran;
    } cases[] = {
        {PRVModelMigration1::kBookCrashedKey, {1, 2, 3, 4, 5, 9, 10, 11, 12}},
        {PRVModelMigration1::kSearchHistoryCrashedKey, {1, 2, 3, 4, 5, 6, 7, 8, 12}},
        {PRVModelMigration1::kICloudSearchHistoryCrashedKey, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {PRVModelMigration1::kICloudBookCrashedKey, {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const auto& c : cases) {
        // The round before ended with this key set; left in place, it would make the next engine
        // finish without running a step.
        defaults().removeObjectForKey(PRVModelMigration1::kRanKey);
        defaults().setBool(true, c.flag);
        ran.clear();
        scriptSteps();
        auto engine = runFreshEngine();
        EXPECT_EQ(ran, c.ran) << c.flag;
        // Asks for the object rather than the bool, because a flag stored as false would also read
        // as false. The key itself has to be gone.
        EXPECT_TRUE(defaults().objectForKey(c.flag).isNull()) << c.flag;
        EXPECT_EQ(engine->migrationState(), PRVModelMigrationEngine::Finished);
        EXPECT_EQ(engine->currentStep(), 12u) << "skipped steps still count";
    }
}

TEST_F(MigrationEngineTest, AnErrorInsideASpanKeepsItsFlagForTheNextRun) {
    // Step 7 sits in the middle of the span 6 to 8. The flag goes up when the span begins and
    // comes down at its end, which this run never reaches.
    scriptSteps({}, 7);
    runFreshEngine();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(defaults().boolForKey(PRVModelMigration1::kBookCrashedKey));
    // Without this key the next engine starts the migration again, which is what lets it meet the
    // flag that was left behind.
    EXPECT_FALSE(defaults().boolForKey(PRVModelMigration1::kRanKey));
    EXPECT_EQ(VQDSyncCenter::sharedVQDSyncCenter()->pauseCount(), 2); // balanced

    ran.clear();
    scriptSteps();
    runFreshEngine();
    // The second run leaves out 6 to 8, including step 6, which had succeeded the first time, and
    // then removes the flag.
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4, 5, 9, 10, 11, 12}));
    EXPECT_TRUE(defaults().objectForKey(PRVModelMigration1::kBookCrashedKey).isNull());

    // An error in a span's last step has already cleared the flag: the span runs again.
    defaults().removeObjectForKey(PRVModelMigration1::kRanKey);
    ran.clear();
    scriptSteps({}, 11);
    runFreshEngine();
    EXPECT_TRUE(defaults().objectForKey(PRVModelMigration1::kSearchHistoryCrashedKey).isNull());
}

TEST_F(MigrationEngineTest, StopEndsTheRunAfterTheStepInProgress) {
    // Looks the engine up when the step runs, because runFreshEngine() resets the shared engine
    // after this hook has been made.
    scriptSteps([](int step) {
        if (step == 4) PRVModelMigrationEngine::sharedPRVModelMigrationEngine()->stopMigration();
    });
    auto engine = runFreshEngine();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    // A stopped run ends in the same state as a complete one. The difference is the ran key, which
    // stays unset, so the migration is still due.
    EXPECT_EQ(engine->migrationState(), PRVModelMigrationEngine::Finished);
    EXPECT_FALSE(defaults().boolForKey(PRVModelMigration1::kRanKey));
}

TEST_F(MigrationEngineTest, ExpiredBackgroundTaskIsEndedOnce) {
    scriptSteps();
    auto engine = PRVModelMigrationEngine::sharedPRVModelMigrationEngine();
    engine->startMigration();
    // Comes between the start and the drain, so the background task expires while the run still
    // holds it. The run nevertheless goes on to its end.
    platform::BackgroundTasks::expireAllForTesting();
    env.drain();
    EXPECT_FALSE(engine->holdsBackgroundTask());
    EXPECT_EQ(engine->migrationState(), PRVModelMigrationEngine::Finished);
}

TEST_F(MigrationEngineTest, ReportLevelsAndLoggedValues) {
    auto engine = PRVModelMigrationEngine::sharedPRVModelMigrationEngine();
    engine->logBoolValue(true, "withoutStep"); // no step is current: never reported
    env.drain();
    // Adds a run record without running anything. It is the older of the two runs in the reports
    // below, so the real one has index 1.
    engine->insertMigrationWithName("PRVModelMigration1", 1);
    // A run record is current only while the engine runs; record one step by hand through a run.
    scriptSteps([engine](int step) {
        // Leaves the other eleven steps without events, so the checks below look at step 3, which
        // has index 2.
        if (step != 3) return;
        engine->logBoolValue(true, "flag");
        engine->logIntegerValue(0, "count");
        // A missing string is still logged as an event and shows up in the report as "<nil>".
        engine->logStringValue(std::nullopt, "text");
    });
    engine->startMigration();
    env.drain();

    const struct {
        unsigned long level;
        bool steps;
        bool events;
    } levels[] = {{0, false, false}, {1, true, false}, {2, true, true}};
    // Each level adds one layer to the one below it: runs alone at 0, their steps at 1 and the
    // events of the steps at 2. The checks stop where the level has nothing further to show.
    for (const auto& l : levels) {
        auto root = report(l.level);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->name(), "migrations");
        ASSERT_EQ(root->elements().size(), 2u) << "both runs, oldest first";
        const auto& run = *root->elements()[1];
        EXPECT_EQ(!run.elements().empty(), l.steps) << l.level;
        if (!l.steps) continue;
        const auto& step3 = *run.elements()[0]->elements()[2];
        EXPECT_EQ(!step3.elements().empty(), l.events) << l.level;
        if (!l.events) continue;
        const auto& events = step3.elements()[0]->elements();
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(attribute(*events[0], "boolValue"), "1");
        EXPECT_EQ(attribute(*events[1], "integerValue"), "0");
        EXPECT_EQ(attribute(*events[2], "stringValue"), "<nil>");
    }
}

TEST_F(MigrationEngineTest, ReportOfAnEmptyStoreHasNoRuns) {
    // The engine was never started here, so the report has to give a root element without
    // children, not a missing document.
    auto root = report(2);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "migrations");
    EXPECT_TRUE(root->elements().empty());
}

TEST_F(MigrationEngineTest, CleanupArchivesOldFilesAndInstallsTheNewModel) {
    // Old data whose conversion steps are scripted away: the file steps themselves run.
    for (const char* name : {"PRVModelMigration1_BookFormat1To2", "PRVModelMigration1_MergeBook2",
                             "PRVModelMigration1_BookFormat2To3", "PRVModelMigration1_SearchHistoryFormat1To2",
                             "PRVModelMigration1_MergeSearchHistory2", "PRVModelMigration1_SearchHistoryFormat2To3"})
        PRVModelMigration1::setStepFactoryForTesting(name, [this, name] {
            return std::make_shared<ScriptedStep>(
                0, ran,
                [this, name](int) {
                    // Only the last conversion leaves something: a store in the working folder for
                    // format 3. The cleanup that follows has to move it to model/3, where the test
                    // looks for it.
                    if (std::string(name) == "PRVModelMigration1_SearchHistoryFormat2To3")
                        writeFile(library() / "migration" / "3" / "model" / "SearchHistoryModel.SQLStore", "store");
                },
                false);
        });
    writeFile(library() / "searches", "s");
    writeFile(library() / "query_audio" / "1.audio", "a");
    writeFile(library() / "History.varnellohistory" / "history.data", "h");
    writeFile(library() / "deletedHistoryItems.data", "d");
    writeFile(library() / "visited", "v");
    // This file and the next one are leftovers in folders that the run uses itself. Neither may
    // survive: model/3 is replaced as a whole and the working folder is removed.
    writeFile(library() / "model" / "3" / "stale", "x");
    writeFile(library() / "migration" / "leftover", "x");

    auto engine = runFreshEngine();
    EXPECT_TRUE(defaults().boolForKey(PRVModelMigration1::kRanKey));
    // Each old file ends up under the number of its format, searches and audio in model/1 and the
    // package with its deletion list in model/2. The file "visited" is only checked to be gone
    // from its old place.
    EXPECT_TRUE(fs::is_regular_file(library() / "model" / "1" / "searches"));
    EXPECT_TRUE(fs::is_regular_file(library() / "model" / "1" / "query_audio" / "1.audio"));
    EXPECT_TRUE(fs::is_regular_file(library() / "model" / "2" / "History.varnellohistory" / "history.data"));
    EXPECT_TRUE(fs::is_regular_file(library() / "model" / "2" / "deletedHistoryItems.data"));
    EXPECT_TRUE(fs::is_regular_file(library() / "model" / "3" / "SearchHistoryModel.SQLStore"));
    EXPECT_FALSE(fs::exists(library() / "model" / "3" / "stale")) << "the new model replaces the old folder";
    EXPECT_FALSE(fs::exists(library() / "searches"));
    EXPECT_FALSE(fs::exists(library() / "visited"));
    EXPECT_FALSE(fs::exists(library() / "migration"));
}

TEST_F(MigrationEngineTest, CloudStepsReadTheChoiceRememberedBeforeHousekeeping) {
    PRVModelMigration1_MoveICloudData::rememberUserWantsToUseCloud(true);
    // With the stored setting gone, the value of 1 logged below can only come from the choice
    // remembered on the line before.
    defaults().removeObjectForKey("userWantsToUseCloud");
    auto engine = runFreshEngine();
    auto root = report(2);
    ASSERT_TRUE(root);
    // Goes from the root to the run, then to its steps element and to the first step in it.
    const auto& step1 = *root->elements()[0]->elements()[0]->elements()[0];
    ASSERT_FALSE(step1.elements().empty());
    std::map<std::string, std::string> logged;
    // Takes a bool from each event without a fallback, so it relies on step 1 logging nothing but
    // bools.
    for (const auto& event : step1.elements()[0]->elements()) logged[*attribute(*event, "key")] = *attribute(*event, "boolValue");
    EXPECT_EQ(logged["iCloudWasOn"], "1");
    EXPECT_EQ(logged["ubiquityWasAvailable"], "0");
}

TEST_F(MigrationEngineTest, ErrorCarriesPathAndUnderlyingError) {
    auto error = PRVModelMigrationErrorCodes::migrationErrorWithCode(3, fs::path("/tmp/x"), platform::Error("D", 1));
    EXPECT_EQ(error.domain, "kPRVModelMigrationErrorDomain");
    EXPECT_EQ(error.code, 3);
    EXPECT_TRUE(error.userInfo.count("NSFilePath"));
    EXPECT_TRUE(error.userInfo.count("NSUnderlyingError"));
    // The path and the underlying error are added only when they are given, so with neither the
    // dictionary stays empty instead of holding null entries.
    EXPECT_TRUE(PRVModelMigrationErrorCodes::migrationErrorWithCode(5, std::nullopt, std::nullopt).userInfo.empty());
}
