#include "Classes/Model/VQDSearchHistoryRecords.h"
#include "Classes/migration/PRVModelMigration1.h"
#include "Classes/migration/PRVModelMigration1Steps.h"
#include "Classes/migration/PRVModelMigrationEngine.h"
#include "Classes/net/VQDDataDocument.h"
#include "Classes/sync/VQDSearchHistorySyncRepresentative.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "OldDataFixture.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class OldDataMigrationTest : public ::testing::Test {
protected:
    void SetUp() override { PRVModelMigration1_MoveICloudData::rememberUserWantsToUseCloud(std::nullopt); }

    std::shared_ptr<PRVModelMigrationEngine> migrate() {
        PRVModelMigrationEngine::resetForTesting();
        auto engine = PRVModelMigrationEngine::sharedPRVModelMigrationEngine();
        engine->startMigration();
        env.drain();
        return engine;
    }

    // The values the steps logged, by step number, from the record store's report.
    std::map<std::string, std::string> logged(std::size_t stepIndex) {
        std::shared_ptr<VQDDataDocument> document;
        PRVModelMigrationEngine::sharedPRVModelMigrationEngine()->dataDocumentForMigrationsAfter(std::nullopt, std::nullopt, 2,
                                                                                                 [&](auto d) { document = d; });
        env.drain();
        std::map<std::string, std::string> out;
        if (!document) return out;
        const auto& runs = document->rootElement()->elements();
        if (runs.empty() || runs.back()->elements().empty()) return out;
        const auto& steps = runs.back()->elements()[0]->elements();
        if (stepIndex >= steps.size() || steps[stepIndex]->elements().empty()) return out;
        for (const auto& event : steps[stepIndex]->elements()[0]->elements()) {
            const auto& a = *event->attributes();
            std::string value;
            for (const char* kind : {"integerValue", "boolValue", "stringValue"})
                if (a.count(kind) && a.at(kind).isString()) value = a.at(kind).string();
            out[a.at("key").string()] = value;
        }
        return out;
    }

    platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }
    fs::path library() const { return platform::FileLocations::libraryDirectory(); }

    platform::TestEnvironment env;
};

} // namespace

TEST_F(OldDataMigrationTest, Format1DataReachesTheStoresWithEverySearchBookmarkAndBlob) {
    olddata::writeFormat1(library());
    auto engine = migrate();
    EXPECT_EQ(engine->migrationState(), PRVModelMigrationEngine::Finished);
    ASSERT_TRUE(defaults().boolForKey(PRVModelMigration1::kRanKey));
    EXPECT_EQ(engine->currentStep(), 12u);

    auto searches = olddata::storedSearches();
    ASSERT_EQ(searches.size(), 3u);
    ASSERT_TRUE(searches.count("0600000000.5000000001")) << "the cloud identifier becomes the sync ID";
    EXPECT_EQ(searches["0600000000.5000000001"].type, VQDQueryTypeOMR);
    EXPECT_EQ(searches["0600000000.5000000001"].searchID, "sid-1");
    EXPECT_EQ(searches["0600000000.5000000001"].results, 1u);
    int pending = 0, fromOldFile = 0;
    for (const auto& [id, s] : searches) {
        if (s.type == VQDQueryTypePending) {
            ++pending;
            EXPECT_EQ(s.audio, (platform::Data{'s', 'p', 'x'}));
        }
        fromOldFile += s.searchID == "sid-3" && s.results == 1;
    }
    EXPECT_EQ(pending, 1);
    EXPECT_EQ(fromOldFile, 1);

    auto bookmarks = olddata::storedBookmarks();
    ASSERT_EQ(bookmarks.size(), 2u);
    EXPECT_EQ(bookmarks["0590000000.0000000007"], "Bookmarked Song");
    bool band = false;
    for (const auto& [id, title] : bookmarks) band |= title == "Band";
    EXPECT_TRUE(band);

    EXPECT_TRUE(fs::is_regular_file(library() / "model" / "1" / "searches")) << "the old files are kept, archived";
    EXPECT_FALSE(fs::exists(library() / "searches"));
    auto counts = logged(10); // step 11: the search history into format 3
    EXPECT_EQ(counts["processedCount"], "3");
    EXPECT_EQ(counts["convertedCount"], "3");
    EXPECT_EQ(counts["emptyBlobCount"], "0");
}

TEST_F(OldDataMigrationTest, Format2DataReachesTheStoresWithBlobsCarriedOrLeftInTheAudioFolder) {
    olddata::writeFormat2(library());
    auto engine = migrate();
    ASSERT_TRUE(defaults().boolForKey(PRVModelMigration1::kRanKey));

    auto searches = olddata::storedSearches();
    ASSERT_EQ(searches.size(), 2u) << "the search deleted on another device stays deleted";
    EXPECT_EQ(searches["0600000200.0000000004"].searchID, "sid-4");
    EXPECT_EQ(searches["0600000200.0000000004"].results, 1u);
    EXPECT_EQ(searches["0600000200.0000000004"].place, "Paris");
    EXPECT_EQ(searches["0600000300.0000000005"].searchID, "sid-5") << "its results file from the audio folder";
    EXPECT_EQ(searches["0600000300.0000000005"].results, 1u);
    EXPECT_EQ(olddata::storedBookmarks(), (std::map<std::string, std::string>{{"0590000100.0000000008", "Another Song"}}));
    EXPECT_TRUE(fs::is_directory(library() / "model" / "2" / "History.varnellohistory"));
}

TEST_F(OldDataMigrationTest, ItemsThatWouldLoseTheirBlobStopTheRunAndKeepTheOldFiles) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> write;
        unsigned long failingStep;
        const char* kept;
    } cases[] = {
        {"a bookmark without its item",
         [](const fs::path& lib) {
             olddata::writePackage(lib / "Bookmarks.varnellobookmark", "bookmark.data", PRVHistoryItems::kInsertFirst,
                                   {olddata::format2Bookmark("0590000100.0000000008", olddata::track("b", "B"), false)});
         },
         8, "Bookmarks.varnellobookmark"},
        {"a search whose files are gone",
         [](const fs::path& lib) {
             olddata::writePackage(lib / "History.varnellohistory", "history.data", PRVHistoryItems::kInsertByDate,
                                   {olddata::format2Search("0600000300.0000000005", 600000300, std::nullopt)});
         },
         11, "History.varnellohistory"},
        {"an unreadable format-1 file", [](const fs::path& lib) { olddata::write(lib / "bookmarks", platform::Data{'x'}); }, 6,
         "bookmarks"},
    };
    for (const auto& c : cases) {
        fs::remove_all(library());
        defaults().removeObjectForKey(PRVModelMigration1::kRanKey);
        c.write(library());
        auto engine = migrate();
        EXPECT_EQ(engine->migrationState(), PRVModelMigrationEngine::Finished) << c.name;
        EXPECT_EQ(engine->currentStep(), c.failingStep) << c.name;
        EXPECT_FALSE(defaults().boolForKey(PRVModelMigration1::kRanKey)) << c.name;
        EXPECT_TRUE(fs::exists(library() / c.kept)) << c.name << ": never archived unconverted";
        EXPECT_FALSE(fs::exists(library() / "model" / "1")) << c.name;
        for (const char* flag : {PRVModelMigration1::kBookCrashedKey, PRVModelMigration1::kSearchHistoryCrashedKey})
            EXPECT_TRUE(defaults().objectForKey(flag).isNull()) << c.name << ": the next run tries again, skipping nothing";
    }
}

TEST_F(OldDataMigrationTest, LostPreferencesNeverReplaceTheStoresOnDisk) {
    olddata::writeFormat1(library());
    migrate();
    const auto before = olddata::storedSearches();
    ASSERT_EQ(before.size(), 3u);
    const auto bookmarks = olddata::storedBookmarks();

    // The preferences are lost; an old file shows up again beside the current stores.
    defaults().removeObjectForKey(PRVModelMigration1::kRanKey);
    olddata::write(library() / "bookmarks", platform::Data{'x'});
    VQDSearchHistory::standardStack()->setDownModel();
    VQDBook::standardStack()->setDownModel();
    EXPECT_FALSE(PRVModelMigrationEngine::sharedPRVModelMigrationEngine()->migrationWillRun());
    auto engine = migrate();
    EXPECT_EQ(engine->migrationState(), PRVModelMigrationEngine::Finished);
    EXPECT_TRUE(defaults().boolForKey(PRVModelMigration1::kRanKey)) << "the key follows the disk again";
    EXPECT_EQ(olddata::storedSearches().size(), before.size());
    EXPECT_EQ(olddata::storedBookmarks(), bookmarks);
}

TEST_F(OldDataMigrationTest, TheCleanUpKeepsAsideWhatItDidNotConvert) {
    // A model folder without stores (its blobs only): the migration runs, and keeps it.
    const fs::path strayBlob = library() / "model" / "3" / "blobs" / "0600000000.0000000001";
    olddata::write(strayBlob, platform::Data{'b'});
    olddata::writeFormat1(library());
    migrate();
    EXPECT_EQ(olddata::storedSearches().size(), 3u);
    EXPECT_TRUE(fs::exists(library() / "model.before-migration" / "3" / "blobs" / strayBlob.filename()));
}

TEST_F(OldDataMigrationTest, ASearchStoredWhileAFreshInstallationMigratesStays) {
    // The first search of a fresh installation lands while the migration runs (held at its
    // clean-up): nothing old was converted, so its stores stay.
    PRVModelMigration1::setStepFactoryForTesting("PRVModelMigration1_Cleanup", [] {
        auto cleanup = std::make_shared<PRVModelMigration1_Cleanup>();
        auto search = olddata::search(platform::FileLocations::libraryDirectory(), 600000000, "sid-live", "t1");
        EXPECT_TRUE(VQDSearchHistorySyncRepresentative().addSearchQuery(*search));
        return cleanup;
    });
    migrate();
    PRVModelMigration1::resetForTesting();
    EXPECT_TRUE(defaults().boolForKey(PRVModelMigration1::kRanKey));
    auto searches = olddata::storedSearches();
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches.begin()->second.searchID, "sid-live");
}
