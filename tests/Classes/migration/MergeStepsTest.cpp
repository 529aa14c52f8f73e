/*
 * Runs the step that merges two bookmark packages on its own, without the migration engine around
 * it. A test writes none, one or both of the input packages into folder(), performs the step, and
 * reads the merged package back as "UUID@device" strings. The same Controller object gives the
 * step its folder and receives its report, so it has to be set up before a step uses it. Work that
 * the step queues is finished by env.drain(), which run() calls.
 */
#include "Classes/migration/PRVHistoryPackage.h"
#include "Classes/migration/PRVModelMigration1_MergeFormat2.h"
#include "Classes/migration/PRVModelMigrationEngine.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Counts the reports instead of only noting one, so a step that reported twice would show. Each
// report overwrites the error, and a success clears the one before it.
struct Controller : PRVModelMigrationStepControllerProtocol {
    int reports = 0;
    std::optional<platform::Error> error;
    void migrationStepPerformerDidCompleteStepWithError(PRVModelMigrationStepPerformerProtocol&,
                                                        const std::optional<platform::Error>& e) override {
        ++reports;
        error = e;
    }
};

// The device name is what tells two copies of one bookmark apart after the merge: both may carry
// UUID "same", and only "device" or "cloud" shows which one survived.
std::shared_ptr<PRVHistoryItem> mergeBookmark(const std::string& uuid, const std::string& itemId, const std::string& device) {
    auto metadata = PRVBookmarkItemMetadata::make();
    metadata->UUID = uuid;
    metadata->itemId = itemId;
    metadata->sectionKey = "bookmarks";
    metadata->sourceDeviceName = device;
    auto item = std::make_shared<PRVHistoryItem>();
    item->metadata = metadata;
    return item;
}

class MergeStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        controller.folders.migration2Folder = env.dataRoot() / "migration" / "2";
        fs::create_directories(folder());
    }
    fs::path folder() const { return controller.folders.migration2Folder; }

    // The deleted item is first added and then deleted, so the list itself has seen the deletion
    // when the package is written from it. That differs from a deletedBookmarkItems.data file,
    // which names deleted items outside the package.
    void writePackage(const char* name, std::vector<std::shared_ptr<PRVHistoryItem>> items, const char* deletedID = nullptr) {
        auto list = std::make_shared<PRVHistoryItems>();
        list->setInsertRule(PRVHistoryItems::kInsertFirst);
        for (auto& item : items) list->addItem(item);
        if (deletedID) {
            auto gone = mergeBookmark(deletedID, std::string("gone-") + deletedID, "x");
            list->addItem(gone);
            list->deleteItem(gone);
        }
        ASSERT_TRUE(PRVHistoryPackage::wrapperFromItems(list, "bookmark.data")->writeToURL(folder() / name));
    }

    std::vector<std::string> merged() {
        auto read =
            PRVHistoryPackage::itemsFromWrapperInsertRule(folder() / "mergedBookmarks.varnellobookmark", 1, "bookmark.data");
        std::vector<std::string> out;
        // A marker entry rather than an empty vector, so a missing or unreadable file can't pass
        // for a merge that kept nothing.
        if (!read) return {"unreadable"};
        for (const auto& item : (*read)->allItems())
            out.push_back(*item->UUID() + "@" + item->bookmarkMetadata()->sourceDeviceName.value_or(""));
        return out;
    }

    void run() {
        auto step = std::make_shared<PRVModelMigration1_MergeBook2>();
        step->setDelegate(&controller);
        step->performStep();
        // Runs what the step queued while the local pointer still holds the step.
        env.drain();
    }

    platform::TestEnvironment env;
    Controller controller;
};

} // namespace

TEST_F(MergeStepsTest, NeitherCopyCompletesAtOnceWithoutAFile) {
    auto step = std::make_shared<PRVModelMigration1_MergeBook2>();
    step->setDelegate(&controller);
    // No drain follows, so the count of 1 can only come from a report made inside performStep().
    step->performStep();
    EXPECT_EQ(controller.reports, 1) << "on the calling thread";
    EXPECT_FALSE(fs::exists(folder() / "mergedBookmarks.varnellobookmark"));
}

TEST_F(MergeStepsTest, OneCopyIsCulledOfDeletedItems) {
    const char* copies[] = {"Bookmarks.varnellobookmark", "convertedBookmarks.varnellobookmark"};
    for (const char* copy : copies) {
        // Starts each round from an empty folder; otherwise the merged file and the input of the
        // first round would still be there in the second.
        fs::remove_all(folder());
        fs::create_directories(folder());
        writePackage(copy, {mergeBookmark("1", "A", "here"), mergeBookmark("2", "B", "here")});
        VQDDeletedItemsList deleted;
        deleted.addID("2");
        deleted.writeToURL(folder() / "deletedBookmarkItems.data");
        controller.reports = 0;
        run();
        EXPECT_EQ(controller.reports, 1) << copy;
        EXPECT_FALSE(controller.error) << copy;
        EXPECT_EQ(merged(), std::vector<std::string>{"1@here"}) << copy;
    }
}

TEST_F(MergeStepsTest, BothCopiesMergeWithTheCloudCopyWinning) {
    writePackage(
        "convertedBookmarks.varnellobookmark",
        {mergeBookmark("same", "A", "device"), mergeBookmark("mine", "B", "device"), mergeBookmark("dropped", "C", "device")});
    // Three device items meet two cloud items. "same" is in both and keeps the cloud copy,
    // "dropped" goes because the cloud package deleted it, and "mine" and "theirs" each exist on
    // one side only, which leaves three.
    writePackage("Bookmarks.varnellobookmark", {mergeBookmark("same", "A", "cloud"), mergeBookmark("theirs", "D", "cloud")},
                 "dropped");
    run();
    EXPECT_FALSE(controller.error);
    auto result = merged();
    // Sorting keeps the test from depending on the order in which the merge puts the items.
    std::sort(result.begin(), result.end());
    EXPECT_EQ(result, (std::vector<std::string>{"mine@device", "same@cloud", "theirs@cloud"}));
}

TEST_F(MergeStepsTest, AnUnreadableCopyFailsTheStep) {
    // A package is a folder with a data file in it. The folder exists here, so the step can't
    // treat the copy as absent and has to fail on its content.
    fs::create_directories(folder() / "Bookmarks.varnellobookmark");
    std::ofstream(folder() / "Bookmarks.varnellobookmark" / "bookmark.data") << "not an archive";
    run();
    EXPECT_EQ(controller.reports, 1);
    EXPECT_TRUE(controller.error);
    EXPECT_FALSE(fs::exists(folder() / "mergedBookmarks.varnellobookmark"));
}
