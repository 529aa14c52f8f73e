/*
 * Exercises the history collection from insertion through deletion and merging to its archived
 * package on disk. Items are built in memory by small helpers, changed through the collection,
 * then written and read back to compare order, metadata and deletion records. Deletions matter
 * beyond the collection itself, since a merge applies the other side's records. Reading is tested
 * with damaged and foreign input too: a missing package gives an empty collection, while a package
 * with unexpected classes gives no result at all.
 */
#include "Classes/Model/PeravoArtist.h"
#include "Classes/migration/PRVHistoryItems.h"
#include "Classes/migration/PRVHistoryPackage.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Builds a search whose order by date is set by the created argument. The search date is one
// second later, so the two dates can't be mistaken for each other.
std::shared_ptr<PRVHistoryItem> search(const std::string& uuid, double created, const std::string& section = "s") {
    auto metadata = PRVHistoryItemMetadata::make();
    metadata->UUID = uuid;
    metadata->createdDate = platform::Date(created);
    metadata->searchDate = platform::Date(created + 1);
    metadata->sectionKey = section;
    metadata->type = 1;
    auto item = std::make_shared<PRVHistoryItem>();
    item->metadata = metadata;
    return item;
}

// The itemId, together with the section, decides whether two bookmarks count as the same one; the
// UUID stays distinct so a test can tell them apart.
std::shared_ptr<PRVHistoryItem> bookmark(const std::string& uuid, const std::string& itemId, const std::string& section = "b") {
    auto metadata = PRVBookmarkItemMetadata::make();
    metadata->UUID = uuid;
    metadata->itemId = itemId;
    metadata->sectionKey = section;
    metadata->type = 2;
    auto item = std::make_shared<PRVHistoryItem>();
    item->metadata = metadata;
    return item;
}

// Flattens the collection in its own order, across sections. An item without a UUID shows up as
// "?" rather than being skipped, so the length still matches the number of items.
std::vector<std::string> uuids(const PRVHistoryItems& items) {
    std::vector<std::string> out;
    for (const auto& item : items.allItems()) out.push_back(item->UUID().value_or("?"));
    return out;
}

// Written under the name older files give the deleted-items list.
class PersistentDeletedItemsList : public VQDDeletedItemsList {
public:
    std::string className() const override { return kPersistentClassName; }
};

// Gives each test a fresh environment, under whose data root the package and list files are
// written.
class Format2ArchiveTest : public ::testing::Test {
protected:
    platform::TestEnvironment env;
    fs::path root() const { return env.dataRoot(); }
};

} // namespace

TEST_F(Format2ArchiveTest, InsertRulesPlaceNewItems) {
    PRVHistoryItems byDate;
    byDate.setInsertRule(PRVHistoryItems::kInsertByDate);
    // Dates ascend whatever the order of adding. On a tie the newcomer goes in front: t2b, added
    // last with the same date as t2, lands between t1 and t2.
    for (auto [uuid, created] : {std::pair{"t1", 1.0}, {"t3", 3.0}, {"t2", 2.0}, {"t2b", 2.0}})
        byDate.addItem(search(uuid, created));
    EXPECT_EQ(uuids(byDate), (std::vector<std::string>{"t1", "t2b", "t2", "t3"}));

    PRVHistoryItems first;
    first.setInsertRule(PRVHistoryItems::kInsertFirst);
    first.addItem(search("a", 1));
    first.addItem(search("b", 0));
    EXPECT_EQ(uuids(first), (std::vector<std::string>{"b", "a"}));

    PRVHistoryItems unset; // made in memory: adds nothing but the empty section
    unset.addItem(search("a", 1));
    EXPECT_EQ(unset.itemCount(), 0u);
    EXPECT_EQ(unset.sectionCount(), 1u);
    // An index past the end of an existing section gives null, so callers can probe without
    // checking the count first.
    EXPECT_EQ(unset.itemAtIndex(0, "s"), nullptr);
}

TEST_F(Format2ArchiveTest, BookmarksOfOneItemAndDeletions) {
    PRVHistoryItems items;
    items.setInsertRule(PRVHistoryItems::kInsertFirst);
    items.addItem(bookmark("1", "A"));
    // Bookmark 2 repeats item A in section "b" and does not add to the count. Bookmark 3 has the
    // same item but another section, so it stays, which makes two.
    items.addItem(bookmark("2", "A"));
    items.addItem(bookmark("3", "A", "other"));
    EXPECT_EQ(items.itemCount(), 2u) << "one bookmark per item and section";

    items.deleteItem(bookmark("9", "Z"));
    EXPECT_EQ(items.deletedItemsList().count(), 0u) << "an item that is not there is not recorded";
    // Removing the last item of "other" removes the section as well. Asking for that section's
    // count afterwards gives 0 and not a failure.
    items.deleteItem(items.itemAtIndex(0, "other"));
    EXPECT_EQ(items.sectionCount(), 1u);
    EXPECT_EQ(items.numberOfItemsInSection("other"), 0u);
    EXPECT_TRUE(items.deletedItemsList().containsID("3"));
    EXPECT_EQ(items.itemAtIndex(1, "b"), nullptr);
}

TEST_F(Format2ArchiveTest, MergeTakesNewItemsAndHonoursDeletions) {
    PRVHistoryItems mine;
    mine.setInsertRule(PRVHistoryItems::kInsertByDate);
    mine.addItem(search("keep", 1));
    mine.addItem(search("gone", 2));
    // The copy starts with both items and then diverges. Its deletion of "gone" leaves a record,
    // which is what lets the merge tell a deleted item from one the other side has not seen yet.
    auto theirs = mine.copy();
    theirs->deleteItem(theirs->itemWithUUID("gone"));
    theirs->addItem(search("new", 3));

    // The return value says whether anything changed. Here "gone" is removed because of the other
    // side's deletion record, and "new", dated 3, is placed after "keep", dated 1.
    EXPECT_TRUE(mine.mergeItems(*theirs));
    EXPECT_EQ(uuids(mine), (std::vector<std::string>{"keep", "new"}));
    EXPECT_TRUE(mine.lastMergeDate());
    EXPECT_FALSE(mine.mergeItems(*theirs)) << "nothing new the second time";
}

TEST_F(Format2ArchiveTest, PackagesRoundTripThroughLinks) {
    auto items = std::make_shared<PRVHistoryItems>();
    items->setInsertRule(PRVHistoryItems::kInsertByDate);
    auto pending = search("p", 1);
    // A pending search has the count -1, so the number has to survive archiving as a signed value.
    pending->searchMetadata()->numResults = -1;
    pending->searchMetadata()->locationLat = 48.85;
    pending->searchMetadata()->topResultsStrings = platform::Value(platform::Array{"one"});
    items->addItem(pending);
    // A second section makes the later comparison of UUIDs cover the order of sections as well as
    // the order inside one.
    items->addItem(search("q", 2, "t"));
    items->deleteItem(search("x", 0)); // not there
    auto gone = search("g", 3);
    items->addItem(gone);
    // Adding "g" first matters: only the deletion of an item that is present leaves a record, and
    // the package must carry that record.
    items->deleteItem(gone);

    auto package = PRVHistoryPackage::wrapperFromItems(items, "history.data");
    ASSERT_TRUE(package);
    ASSERT_TRUE(package->writeToURL(root() / "History.varnellohistory"));
    fs::create_symlink(root() / "History.varnellohistory", root() / "link.varnellohistory");

    // Reading through the symbolic link must reach the real package directory, and give the same
    // collection as the direct path would.
    auto read = PRVHistoryPackage::itemsFromWrapperInsertRule(root() / "link.varnellohistory", 1, "history.data");
    ASSERT_TRUE(read);
    const auto& back = **read;
    EXPECT_EQ(back.formatRevision(), 1u);
    EXPECT_EQ(back.insertRule(), PRVHistoryItems::kInsertByDate);
    EXPECT_EQ(uuids(back), uuids(*items));
    auto p = back.itemWithUUID("p")->searchMetadata();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->numResults, -1);
    EXPECT_EQ(p->locationLat, 48.85);
    EXPECT_EQ(p->sectionKey, "s");
    EXPECT_EQ(p->topResultsStrings, platform::Value(platform::Array{"one"}));
    EXPECT_TRUE(back.deletedItemsList().containsID("g"));
    // No merge took place before writing, so the absent date must come back as absent and not as
    // some default date.
    EXPECT_FALSE(back.lastMergeDate());
    EXPECT_EQ(back.createdDate(), items->createdDate());

    // A package that does not exist is no error: the caller gets an empty collection that already
    // has the insert rule passed in, here 1, and can add to it at once.
    auto missing = PRVHistoryPackage::itemsFromWrapperInsertRule(root() / "none.varnellobookmark", 1, "bookmark.data");
    ASSERT_TRUE(missing);
    EXPECT_EQ((*missing)->itemCount(), 0u);
    EXPECT_EQ((*missing)->insertRule(), 1u);
    EXPECT_FALSE(PRVHistoryPackage::wrapperFromItems(nullptr, "history.data"));
}

TEST_F(Format2ArchiveTest, PackagesHoldingOtherClassesAreRefused) {
    // A package from the cloud folder names its own classes: only the collection's are taken.
    auto artist = std::make_shared<PeravoArtist>();
    // The archive itself is well formed and sits in the usual data file, so the class of its root
    // object is what causes the refusal.
    platform::KeyedArchiver archiver;
    archiver.encodeObject(platform::ArchiveNode(artist), "items");
    fs::create_directories(root() / "Bad.varnellohistory");
    ASSERT_TRUE(platform::FileManager::writeAtomically(root() / "Bad.varnellohistory" / "history.data", archiver.encodedData()));
    EXPECT_FALSE(PRVHistoryPackage::itemsFromWrapperInsertRule(root() / "Bad.varnellohistory", 0, "history.data"));

    // A record where an item belongs is refused too.
    auto items = std::make_shared<PRVHistoryItems>();
    items->setInsertRule(0);
    auto odd = std::make_shared<PRVHistoryItem>();
    odd->metadata = std::make_shared<VQDDeletedItemsList>();
    auto wrapped = search("w", 1);
    items->addItem(wrapped);
    // The swap comes after addItem, so the collection accepts an ordinary item and the odd nesting
    // appears only in the archive. This relies on the collection sharing the item instead of
    // copying it.
    wrapped->metadata = odd;
    // Writing succeeds even with the odd nesting; the class check belongs to reading.
    ASSERT_TRUE(PRVHistoryPackage::wrapperFromItems(items, "history.data")->writeToURL(root() / "Odd.varnellohistory"));
    EXPECT_FALSE(PRVHistoryPackage::itemsFromWrapperInsertRule(root() / "Odd.varnellohistory", 0, "history.data"));
}

TEST_F(Format2ArchiveTest, DeletedItemsFilesUnderEitherClassName) {
    PersistentDeletedItemsList older;
    older.addID("a");
    older.addID("b");
    // The overridden class name goes into the archive, so the file looks like an older one, and
    // the reader has to map that name to the current list class.
    older.writeToURL(root() / "deletedHistoryItems.data");
    auto list = VQDDeletedItemsList::deletedItemsListFromURL(root() / "deletedHistoryItems.data");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->setOfIDs(), (std::set<std::string>{"a", "b"}));

    EXPECT_FALSE(VQDDeletedItemsList::deletedItemsListFromURL(root() / "missing.data"));
    ASSERT_TRUE(platform::FileManager::writeAtomically(root() / "junk.data", platform::Data{'x'}));
    // Unreadable content and a missing file both give an empty result, so a caller needs one check
    // for either case.
    EXPECT_FALSE(VQDDeletedItemsList::deletedItemsListFromURL(root() / "junk.data"));
}

// Searches and bookmarks share the number space but not the names: 5 and 7 are known for searches
// only. An unknown type falls back to a text with its number in it.
TEST_F(Format2ArchiveTest, TypeNames) {
    const struct {
        std::uint64_t type;
        const char* search;
        const char* bookmark;
    } cases[] = {{0, "None", "None"},
                 {4, "User", "User"},
                 {5, "Sing Search", "Unrecognized type 5"},
                 {7, "Text Search", "Unrecognized type 7"},
                 {8, "Unrecognized type 8", "Unrecognized type 8"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PRVHistoryItemMetadata::stringForType(c.type), c.search);
        EXPECT_EQ(PRVBookmarkItemMetadata::stringForType(c.type), c.bookmark);
    }
    EXPECT_EQ(PRVHistoryItemMetadata::newUUID().size(), 21u) << "the sync-ID shape";
}

TEST_F(Format2ArchiveTest, NewUUIDsMadeInOneMicrosecondAllDiffer) {
    // The test clock stands still, as a fast conversion loop sees it: a repeated ID would drop
    // an item as a duplicate.
    std::set<std::string> ids;
    // With the clock standing still, time alone cannot tell the IDs apart. The set drops repeats,
    // so one collision in the 2000 would make its size fall short.
    for (int i = 0; i < 2000; ++i) ids.insert(PRVHistoryItemMetadata::newUUID());
    EXPECT_EQ(ids.size(), 2000u);
}
