/*
 * Launches the headless application over old data in two formats and checks that the migration
 * finishes and that searches and bookmarks reach the stores. The old files and the cloud choice
 * have to be in place before launch(), and the queues are drained before results are read. What a
 * migration step saw is read back from the engine's report, since the setting itself is gone by
 * then.
 */
#include "../migration/OldDataFixture.h"
#include "AppShellTestFixture.h"

#include "Classes/app/VQHeadlessApplication.h"
#include "Classes/migration/IntroMigrationViewController.h"
#include "Classes/migration/PRVModelMigration1.h"
#include "Classes/migration/PRVModelMigrationEngine.h"
#include "Classes/net/VQDDataDocument.h"
#include "platform/foundation/FileLocations.h"

namespace {

// The value step 1 of the last run logged under a key, from the migration report.
std::optional<std::string> firstStepValue(platform::TestEnvironment& env, const std::string& key) {
    std::shared_ptr<VQDDataDocument> document;
    // The document comes through a callback, so it is read only after the drain. If the callback
    // never ran, it is still null and the result is nullopt.
    PRVModelMigrationEngine::sharedPRVModelMigrationEngine()->dataDocumentForMigrationsAfter(std::nullopt, std::nullopt, 2,
                                                                                             [&](auto d) { document = d; });
    env.drain();
    if (!document || document->rootElement()->elements().empty()) return std::nullopt;
    // The last child of the root is the latest run. Below it the first child is taken at each
    // level down to the step and its list of events, and each level is checked for being empty
    // before it is indexed.
    const auto& run = *document->rootElement()->elements().back();
    if (run.elements().empty() || run.elements()[0]->elements().empty()) return std::nullopt;
    const auto& step = *run.elements()[0]->elements()[0];
    if (step.elements().empty()) return std::nullopt;
    for (const auto& event : step.elements()[0]->elements()) {
        const auto& a = *event->attributes();
        // An event with the right key but no boolValue is passed over, and the search goes on to
        // later events.
        if (a.at("key").string() == key && a.count("boolValue")) return a.at("boolValue").string();
    }
    return std::nullopt;
}

} // namespace

TEST_F(AppShellTest, LaunchWithOldDataMigratesItIntoTheStores) {
    const auto library = platform::FileLocations::libraryDirectory();
    olddata::writeFormat1(library);
    olddata::writeFormat2(library);
    // Launch housekeeping removes the cloud choice; the cloud steps still see it.
    defaults().setBool(true, "userWantsToUseCloud");

    VQHeadlessApplication application;
    ASSERT_TRUE(application.launch());
    env_.drain();

    EXPECT_EQ(PRVModelMigrationEngine::sharedPRVModelMigrationEngine()->migrationState(), PRVModelMigrationEngine::Finished);
    EXPECT_TRUE(defaults().boolForKey(PRVModelMigration1::kRanKey));
    EXPECT_TRUE(defaults().objectForKey("userWantsToUseCloud").isNull());
    EXPECT_EQ(firstStepValue(env_, "iCloudWasOn"), "1");
    auto searches = olddata::storedSearches();
    EXPECT_EQ(searches.size(), 5u) << "three format-1 searches and two format-2 ones";
    // Either one is enough: a search without results still passes if its audio came across.
    for (const auto& [id, search] : searches) EXPECT_TRUE(search.results > 0 || search.audio) << id << " came with its blob";
    EXPECT_EQ(olddata::storedBookmarks().size(), 3u);
    // The report of the run goes out 3 s after its end, within this test.
    env_.advance(IntroMigrationViewController::kReportDelay);
    env_.drain();
    application.terminate();
    env_.drain();
}
