/*
 * Exercises the bookmark store: catalogue items become bookmarks, their blobs go to files, and
 * sync documents carry a bookmark's data into another one. The fixture sets up a fresh model stack
 * for each of its tests and takes it down afterwards; bookmark() inserts a blank object into that
 * stack's context and item() makes the catalogue object to fill it from. The context helpers are
 * then tried on a handful of bookmarks. The last two tests work without the fixture, on error
 * texts and on the names and folder of format 3.
 */
#include "Classes/Model/ModelItems.h"
#include "Classes/Model/PeravoVideo.h"

#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/Model/NSPersistentStoreCoordinator+VQ.h"
#include "Classes/Model/VQDBook.h"
#include "Classes/Model/VQDBookContent.h"
#include "Classes/Model/VQDFormat3Model.h"
#include "Classes/net/NSError+VQ.h"
#include "Classes/net/VQDDataDocument.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/Bundle.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using platform::Date;
using platform::Value;

namespace {

class BookmarkStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        stack = VQDBook::standardStack();
        // A failed assertion here makes the test framework skip the test body but still run
        // TearDown, so stack is assigned before it. The context is taken once the model is up.
        ASSERT_TRUE(stack->setUpModel());
        context = stack->modelMOC();
    }
    void TearDown() override { stack->setDownModel(); }
    std::shared_ptr<VQDBookContent> bookmark() { return VQDBookContent::insertInManagedObjectContext(*context); }
    // A catalogue item of that type (1 track, 2 artist, 3 album, 15 station, else a video).
    static std::shared_ptr<PeravoItem> item(long type, std::string id, std::optional<std::string> uid = std::nullopt) {
        std::shared_ptr<PeravoItem> made;
        switch (type) {
        case 1: made = makeTrack(id, "Song", "Singer"); break;
        case 2: made = PeravoArtist::initWithId(id, std::string("Singer"), std::nullopt, std::nullopt); break;
        case 3:
            made = PeravoAlbum::initWithId(id, std::string("Record"), std::string("Singer"), std::nullopt, std::nullopt);
            break;
        case 15: made = PeravoWebSite::initWithStationID(id); break;
        // Any type without a case of its own ends here, such as the 5 used below for a video.
        default: made = PeravoVideo::initWithAttributes({{"video", Value(id)}}, nullptr); break;
        }
        made->setCloudUID(std::move(uid));
        return made;
    }

    // Declared before the stack and the context, so it is constructed before them and destroyed
    // after them.
    platform::TestEnvironment env;
    std::shared_ptr<VQDCoreDataStack> stack;
    std::shared_ptr<platform::ManagedObjectContext> context;
};

} // namespace

TEST_F(BookmarkStoreTest, ItemsBecomeBookmarksOfTheirFormat3Type) {
    auto station = bookmark();
    station->setFromPeravoItem(item(15, "st1").get());
    // The two numberings differ for stations: catalogue type 15 is stored as 18, and the display
    // order takes the same number.
    EXPECT_EQ(station->itemTypeValue(), 18);
    EXPECT_EQ(station->itemTypeDisplayOrderValue(), 18);
    EXPECT_EQ(station->itemID(), "st1");
    EXPECT_EQ(station->bookmarksSectionName(),
              platform::Bundle::mainBundle()->localizedString("listViewSectionHeaderTitleStationsStringKey"));

    auto video = bookmark();
    // A video has no format 3 type, so setting from one must leave the bookmark as it was. The
    // type is put to 1 beforehand to tell an untouched bookmark from one reset to 0.
    video->setItemTypeValue(1);
    video->setFromPeravoItem(item(5, "v1").get());
    EXPECT_FALSE(video->itemID());
    EXPECT_EQ(video->itemTypeValue(), 1);

    // An item that already has a cloud UID passes it on as the bookmark's sync ID.
    auto old = bookmark();
    old->setFromPeravoItem(item(1, "t1", "0000000042.1234560001").get());
    EXPECT_EQ(old->syncID(), "0000000042.1234560001");

    auto none = bookmark();
    EXPECT_EQ(none->bookmarksSectionName(), "");
    // Tracks, artists and albums keep their numbers, 15 turns into 18, and types with no
    // counterpart, here 5 and 7, give 0.
    const std::vector<std::pair<long, int>> types{{1, 1}, {2, 2}, {3, 3}, {15, 18}, {5, 0}, {7, 0}};
    for (const auto& [catalogue, format3] : types)
        EXPECT_EQ(VQDBookContent::format3ItemTypeFromBookMetadataType(catalogue), format3);
}

TEST_F(BookmarkStoreTest, BlobsHoldAnyArchivableItem) {
    auto content = bookmark();
    content->setFromPeravoItem(item(1, "t1").get());
    ASSERT_TRUE(content->setBlobItem(item(1, "t1"), false));
    // The blob's path is worked out from the store's coordinator and the bookmark's sync ID, and
    // lies in the blobs folder under the format 3 base.
    EXPECT_EQ(blobFileURL(*context->persistentStoreCoordinator(), content->syncID())->parent_path(),
              VQDFormat3Model::standardBaseURL() / "blobs");
    auto read = std::dynamic_pointer_cast<PeravoTrack>(content->blobItem());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->itemId(), "t1");
    // Storing null succeeds and clears the blob, so the next read finds none.
    ASSERT_TRUE(content->setBlobItem(nullptr, false));
    EXPECT_FALSE(content->blobItem());
}

TEST_F(BookmarkStoreTest, RecordsCarryTheMomentOfTheSyncIDAndTheirType) {
    auto content = bookmark();
    // This item brings no cloud UID, so the ID set here stays and gives the record its creation
    // time.
    content->setSyncID(std::string("0000000100.5000009999"));
    content->setFromPeravoItem(item(15, "st1").get());
    EXPECT_FALSE(content->syncDataDocumentRepresentation()); // no blob yet
    ASSERT_TRUE(content->setBlobItem(item(15, "st1"), true));
    auto document = content->syncDataDocumentRepresentation();
    ASSERT_TRUE(document);
    const std::string xml = document->xmlStringRepresentation();
    EXPECT_NE(xml.find("type=\"station\""), std::string::npos) << xml;
    // The sync ID counts seconds from the start of 2001, which is 978307200 in Unix time:
    // 978307200 + 100.5000009999 is 978307300.5000009999, written with six decimals as
    // 978307300.500001.
    EXPECT_NE(xml.find("created=\"978307300.500001\""), std::string::npos) << xml;

    auto copy = bookmark();
    // The way back: the text "station" becomes type 18 again, the item ID is recovered from the
    // document, and the creation date is the six-decimal value written there.
    ASSERT_TRUE(copy->setFromSyncDataDocument(document, std::string("0000000100.5000009999"), true));
    EXPECT_EQ(copy->itemTypeValue(), 18);
    EXPECT_EQ(copy->itemID(), "st1");
    EXPECT_EQ(copy->bookcontentCreatedDate(), Date::fromTimeIntervalSince1970(978307300.500001));

    // The same document is altered in place, so this has to follow the successful read above. A
    // type that is no format 3 name, or differs from one in case, makes the read fail.
    document->rootElement()->setAttribute(Value("site"), "type");
    EXPECT_FALSE(bookmark()->setFromSyncDataDocument(document, std::string("1"), true));
    document->rootElement()->setAttribute(Value("Track"), "type");
    EXPECT_FALSE(bookmark()->setFromSyncDataDocument(document, std::string("1"), true));

    // A sync ID that is not a number counts as zero seconds, so the record is still made and is
    // dated at the start of 2001, 978307200.000000.
    auto odd = bookmark();
    odd->setSyncID(std::string("not a number"));
    odd->setFromPeravoItem(item(1, "t2").get());
    ASSERT_TRUE(odd->setBlobItem(item(1, "t2"), true));
    auto oddDocument = odd->syncDataDocumentRepresentation();
    ASSERT_TRUE(oddDocument);
    EXPECT_NE(oddDocument->xmlStringRepresentation().find("created=\"978307200.000000\""), std::string::npos);
}

TEST_F(BookmarkStoreTest, ContextUtilitiesAnswerCommonQuestions) {
    // The first call answers an object still waiting to be saved; the second must find that same
    // object and not insert another. The outer result tells whether the lookup worked, the inner
    // pointer is the object.
    auto first = singletonObjectForEntityName(*context, VQDBook::kEntityName);
    ASSERT_TRUE(first);
    EXPECT_TRUE((*first)->isInserted());
    auto again = singletonObjectForEntityName(*context, VQDBook::kEntityName);
    EXPECT_EQ(*again, *first);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDBook>(*first)->bookUUID());

    // Two bookmarks share the item ID "a", so counting by attribute must give 2 for it and 1 for
    // "b". The dates 30, 10, 20 are out of order, which lets the minimum and the sort below prove
    // themselves.
    for (const auto& [id, day] : std::vector<std::pair<std::string, double>>{{"a", 30}, {"a", 10}, {"b", 20}}) {
        auto content = bookmark();
        content->setItemID(id);
        content->setBookcontentCreatedDate(Date(day));
    }
    ASSERT_TRUE(context->save());

    auto counted = fetchAttribute(*context, "itemID", VQDBookContent::kEntityName);
    ASSERT_TRUE(counted);
    EXPECT_EQ(*counted, (VQFCountedSet{{Value("a"), 2}, {Value("b"), 1}}));
    EXPECT_EQ(countOfObjectsForEntityName(*context, VQDBookContent::kEntityName, {"itemID == %@", {Value("a")}}), 2u);
    // An unknown entity counts as 0, while an unknown attribute, as in the "nope" calls below,
    // makes the fetch answer no result at all, which is not the same as an empty list.
    EXPECT_EQ(countOfObjectsForEntityName(*context, "NoSuchEntity"), 0u);
    EXPECT_TRUE(*objectExistsForEntityName(*context, VQDBookContent::kEntityName, {"%K == %@", {Value("itemID"), Value("b")}}));
    EXPECT_FALSE(fetchObjectsForEntityName(*context, VQDBookContent::kEntityName, {"%K == %@", {Value("nope"), Value("b")}}));
    EXPECT_EQ(fetchValueForEntityName(*context, VQDBookContent::kEntityName, "bookcontentCreatedDate", "min:"), Value(Date(10)));
    EXPECT_FALSE(fetchValueForEntityName(*context, VQDBookContent::kEntityName, "nope", "min:"));

    // The false asks for descending order, so date 30 comes first.
    auto sorted =
        fetchObjectsForEntityNameAndSortDescriptor(*context, VQDBookContent::kEntityName, {{"bookcontentCreatedDate", false}});
    ASSERT_TRUE(sorted);
    EXPECT_EQ(std::dynamic_pointer_cast<VQDBookContent>(sorted->front())->bookcontentCreatedDate(), Date(30));

    const std::string uri = URIStringWithManagedObject(*sorted->front());
    auto byURI = existingObjectWithURIString(*context, uri);
    ASSERT_TRUE(byURI);
    EXPECT_EQ(*byURI, sorted->front());
    // No URI, or one of another store, is a lookup that succeeds and finds nothing: the outer
    // result holds a null pointer.
    EXPECT_EQ(*existingObjectWithURIString(*context, std::nullopt), nullptr);
    EXPECT_EQ(*existingObjectWithURIString(*context, std::string("x-coredata://other/BookEntity/p1")), nullptr);

    // Deleting answers how many objects went. No match is a success with 0; without a predicate
    // all three go, and the count that follows sees it without another save.
    EXPECT_EQ(*deleteObjectsForEntityName(*context, VQDBookContent::kEntityName, {"itemID == %@", {Value("zzz")}}), 0u);
    EXPECT_EQ(*deleteObjectsForEntityName(*context, VQDBookContent::kEntityName), 3u);
    EXPECT_EQ(countOfObjectsForEntityName(*context, VQDBookContent::kEntityName), 0u);
}

TEST(ErrorUtilitiesTest, HTTPStatusAndStoreErrorTexts) {
    auto withURL = errorWithHTTPStatusCode(404, "http://x/y");
    EXPECT_EQ(withURL.code, 404);
    EXPECT_EQ(withURL.userInfo.at("NSURL"), Value("http://x/y"));
    // Without a URL the error still carries one user info entry, and code 0 is passed through
    // unchanged.
    auto bare = errorWithHTTPStatusCode(0);
    EXPECT_EQ(bare.code, 0);
    EXPECT_EQ(bare.userInfo.size(), 1u);

    platform::Error plain("NSCocoaErrorDomain", 1570, "Bad", platform::Dictionary{{"key", Value("v")}});
    // Without detailed errors the text ends in the description of the whole user info, after two
    // spaces.
    EXPECT_EQ(coreDataDetailString(plain), "Core data error: Bad  " + Value(plain.userInfo).description());
    platform::Error detailed(
        "NSCocoaErrorDomain", 1560, "Many",
        platform::Dictionary{{NSDetailedErrorsKey, Value(platform::Array{Value(platform::Dictionary{{"a", Value(1)}}),
                                                                         Value(platform::Dictionary{{"b", Value(2)}})})}});
    const std::string text = coreDataDetailString(detailed);
    // With detailed errors, a section for each takes the place of the user info's description, in
    // the order of the array.
    EXPECT_EQ(text, "Core data error: Many  Detailed Error: " + Value(platform::Dictionary{{"a", Value(1)}}).description() +
                        "  Detailed Error: " + Value(platform::Dictionary{{"b", Value(2)}}).description());
}

TEST(VQDFormat3ModelTest, NamesFoldersAndWipe) {
    platform::TestEnvironment env;
    // Type names match exactly and in lower case; "Track", an empty or absent text and an unknown
    // name all give 0.
    const std::vector<std::pair<std::optional<std::string>, long>> types{
        {"track", 1}, {"artist", 2}, {"album", 3}, {"station", 18}, {"Track", 0}, {"", 0}, {std::nullopt, 0}, {"site", 0}};
    for (const auto& [text, type] : types) EXPECT_EQ(VQDFormat3Model::format3ItemTypeFromString(text), type);
    EXPECT_EQ(VQDFormat3Model::stringFromItemType(17), "Map marker --  not used");
    EXPECT_EQ(VQDFormat3Model::stringFromItemType(18), "Station");
    // A number without a name is put into the text itself, so 19 can still be told from other
    // unknown types.
    EXPECT_EQ(VQDFormat3Model::stringFromItemType(19), "Unknown item type 19");
    EXPECT_EQ(VQDFormat3Model::stringFromDocumentType(1), "Search History");
    EXPECT_EQ(VQDFormat3Model::stringFromDocumentType(3), "Unknown document type 3");

    const fs::path base = env.dataRoot() / "Library" / "model" / "3";
    EXPECT_EQ(VQDFormat3Model::standardBaseURL(), base);
    // A false answer goes with a finished wipe: the base folder is gone afterwards.
    EXPECT_FALSE(VQDFormat3Model::nukeFormat3Model()); // no folder yet: made, then moved away
    EXPECT_FALSE(fs::exists(base));
    // The second call must do no harm to a folder that exists. The blobs folder has to be made
    // here too, since opening the stream below creates no folders.
    VQDFormat3Model::ensureModel3Exists();
    VQDFormat3Model::ensureModel3Exists();
    // The temporary stream is closed at the end of the statement, so the file is written out
    // before the wipe starts.
    std::ofstream(base / "blobs" / "x") << "blob";
    EXPECT_FALSE(VQDFormat3Model::nukeFormat3Model());
    EXPECT_FALSE(fs::exists(base / "blobs" / "x"));
    ASSERT_TRUE(env.drain());
}
