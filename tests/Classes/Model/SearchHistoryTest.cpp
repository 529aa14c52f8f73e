/*
 * Exercises search history entries on a real store in a test home: their defaults and day groups,
 * the blob file that belongs to each, and their conversion to sync records and back. An entry's
 * sync ID leads to its blob file, and its query type decides how that file is read, so the tests
 * set the type before they use the blob. Bulk readers can fetch the first track of a stored list
 * without the entry object, and they are compared with the full decoding. The last test needs no
 * store and covers the standard form of release dates.
 */
#include "Classes/Model/ModelItems.h"

#include "Classes/Model/NSPersistentStoreCoordinator+VQ.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/VQDDataElement+VQDSyncData.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "Classes/net/VQDDataDocument.h"
#include "library/VQFoundation/NSDate+VQF.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/Bundle.h"
#include "platform/system/Calendar.h"
#include "platform/system/TimeZone.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using platform::Date;
using platform::Value;

namespace {

// Opens the standard stack for each case and closes it afterwards. Entries made with newEntry hang
// on one root history, and record builds the sync documents that the import tests feed to them.
class SearchHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any entry exists, because a new entry stores the local offset from GMT and
        // day groups depend on local days.
        platform::TimeZone::setLocal("Europe/Paris");
        stack = VQDSearchHistory::standardStack();
        // A fatal failure here makes the framework skip the test body, so cases can use the
        // context without checking it.
        ASSERT_TRUE(stack->setUpModel());
        context = stack->modelMOC();
        root = VQDSearchHistory::insertInManagedObjectContext(*context);
    }
    void TearDown() override { stack->setDownModel(); }
    std::shared_ptr<VQDQuery> newEntry() {
        auto entry = VQDQuery::insertInManagedObjectContext(*context);
        root->addSearchhistoryQueriesObject(entry);
        return entry;
    }
    // Builds a content element with a type, holding a search element with the given attributes
    // and, unless withTrack is false, one track. The first argument is the value of the version
    // attribute alone; an empty string leaves that attribute out instead of writing it empty.
    static std::shared_ptr<VQDDataDocument> record(const std::string& xmlAttributes, const std::string& type,
                                                   platform::Dictionary searchAttributes, bool withTrack = true) {
        auto content = VQDDataElement::dataElementWithName("content");
        content->setAttribute(Value(type), "type");
        if (!xmlAttributes.empty()) content->setAttribute(Value(xmlAttributes), "version");
        auto search = VQDDataElement::dataElementWithName("search", searchAttributes);
        if (withTrack) {
            auto track = VQDDataElement::dataElementWithName("track");
            track->setAttribute(Value("T9"), "track_id");
            track->setAttribute(Value("Song"), "track_name");
            search->addElement(track);
        }
        content->addElement(search);
        return VQDDataDocument::documentWithRootElement(content);
    }

    // Declared first and so destroyed last: the environment outlives the stack, the context and
    // the root.
    platform::TestEnvironment env;
    std::shared_ptr<VQDCoreDataStack> stack;
    std::shared_ptr<platform::ManagedObjectContext> context;
    std::shared_ptr<VQDSearchHistory> root;
};

} // namespace

// The match is exact and case-sensitive, so "OMR" gives 0 just like an absent string. The word
// "pending" gives 0 as well, which means that a record can't produce a pending entry.
TEST_F(SearchHistoryTest, QueryTypesFromRecordStrings) {
    const std::vector<std::pair<std::optional<std::string>, int>> cases{{"omr", 1},  {"omr+osr", 2},    {"sing", 3},   {"say", 4},
                                                                        {"text", 5}, {"station", 6},    {"site", 7},   {"OMR", 0},
                                                                        {"", 0},     {std::nullopt, 0}, {"pending", 0}};
    for (const auto& [text, type] : cases) EXPECT_EQ(VQDQuery::queryTypeForString(text), type) << text.value_or("none");
    auto entry = newEntry();
    // Runs past both ends of the range that can be synced: 0, 8 and 9 must be refused.
    for (int type = 0; type <= 9; ++type) {
        entry->setQueryTypeValue(type);
        EXPECT_EQ(entry->canBeSynced(), type >= 1 && type <= 7) << type;
    }
}

TEST_F(SearchHistoryTest, NewEntriesGetTheirDefaultsAndDayGroups) {
    auto entry = newEntry();
    ASSERT_TRUE(entry->syncID());
    // The same shape as the IDs in the record tests: ten digits, a point and ten digits make 21
    // characters.
    EXPECT_EQ(entry->syncID()->size(), 21u);
    // A new entry has neither a type nor a date yet, which puts it in the oldest possible group.
    EXPECT_EQ(entry->queryPerformedDateDisplayGroup(), Date::distantPast());
    EXPECT_FALSE(entry->syncOnServerValue());
    EXPECT_EQ(entry->syncCreatedTimeZoneValue(), platform::TimeZone::local().secondsFromGMT(Date::now()));

    // Two times of one local day, 00:05 and 23:55, must fall into one group, whose date is
    // 12:00:00 of that day. All three are derived from the current day so that they differ in
    // nothing but the time.
    const platform::Calendar calendar;
    auto morning = calendar.components(Date::now());
    morning.hour = 0;
    morning.minute = 5;
    auto evening = morning;
    evening.hour = 23;
    evening.minute = 55;
    auto noon = morning;
    noon.hour = 12;
    noon.minute = 0;
    noon.second = 0;

    entry->setQueryPerformedDate(calendar.date(morning));
    entry->setQueryTypeValue(VQDQueryTypePending);
    // Pending entries ignore their date and take the latest possible group. The change of type
    // alone moves the entry, so the setter has to recompute the group; going on to OMR below
    // brings it back to its day.
    EXPECT_EQ(entry->queryPerformedDateDisplayGroup(), Date::distantFuture());
    EXPECT_EQ(entry->searchHistorySectionName(),
              platform::Bundle::mainBundle()->localizedString("listViewSectionHeaderTitlePendingStringKey"));
    entry->setQueryTypeValue(VQDQueryTypeOMR);
    EXPECT_EQ(entry->queryPerformedDateDisplayGroup(), calendar.date(noon));

    auto other = newEntry();
    other->setQueryTypeValue(VQDQueryTypeOMR);
    // Here the type is set before the date, the reverse of the first entry, and the group must
    // come out the same.
    other->setQueryPerformedDate(calendar.date(evening));
    EXPECT_EQ(other->queryPerformedDateDisplayGroup(), entry->queryPerformedDateDisplayGroup());
    EXPECT_EQ(other->searchHistorySectionName(), prettyDate(calendar.date(noon), false));
    other->setQueryTypeValue(VQDQueryTypeUnknown);
    // An unknown type overrides a valid date.
    EXPECT_EQ(other->queryPerformedDateDisplayGroup(), Date::distantPast());

    // The title is kept while the object is in memory and dropped when it becomes a fault.
    ASSERT_TRUE(context->save());
    (void)entry->searchHistorySectionName();
    EXPECT_FALSE(entry->headerTitle().empty());
    // Passing false discards changes that are not yet in the store, which is why the context is
    // saved first.
    context->refreshObject(entry, false);
    EXPECT_TRUE(entry->headerTitle().empty());
}

TEST_F(SearchHistoryTest, BlobsByTypeWithTheirCache) {
    auto entry = newEntry();
    entry->setQueryTypeValue(VQDQueryTypeOMR);
    auto list = trackList(2);
    // With false the list is written without being put in the cache, so the first read below has
    // to decode the file.
    ASSERT_TRUE(entry->setBlobItem(std::shared_ptr<platform::Archivable>(list), false));
    const fs::path file = *blobFileURL(*context->persistentStoreCoordinator(), entry->syncID());
    EXPECT_EQ(file.parent_path(), env.dataRoot() / "Library" / "model" / "3" / "blobs");
    EXPECT_TRUE(fs::exists(file));
    auto read = std::get<std::shared_ptr<PeravoItemList>>(entry->blobItem());
    EXPECT_EQ(read->count(), 2u);
    // Compares pointers, not contents: a second decoding would give an equal list at another
    // address.
    EXPECT_EQ(std::get<std::shared_ptr<PeravoItemList>>(entry->blobItem()), read); // decoded once

    // Pending entries hold raw audio; type 0 holds nothing even with a file.
    auto pending = newEntry();
    pending->setQueryTypeValue(VQDQueryTypePending);
    ASSERT_TRUE(pending->setBlobItem(platform::Data{7, 8, 9}, false));
    // Raw audio comes back byte for byte, with no archive around it.
    EXPECT_EQ(std::get<platform::Data>(pending->blobItem()), (platform::Data{7, 8, 9}));
    auto unknown = newEntry();
    // Written directly to disk so that a file certainly exists; the empty result then comes from
    // type 0 and not from a missing blob.
    ASSERT_TRUE(platform::FileManager::writeAtomically(*blobFileURL(*context->persistentStoreCoordinator(), unknown->syncID()),
                                                       platform::Data{1}));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(unknown->blobItem()));

    // Objects that are not lists are not written; an empty sync ID has no blob.
    auto other = newEntry();
    other->setQueryTypeValue(VQDQueryTypeOMR);
    // The call reports success although nothing is written, so true does not prove that there is a
    // file.
    ASSERT_TRUE(other->setBlobItem(std::shared_ptr<platform::Archivable>(makeTrack("t", "T", "A")), false));
    EXPECT_FALSE(fs::exists(*blobFileURL(*context->persistentStoreCoordinator(), other->syncID())));
    other->setSyncID(std::string());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(other->blobItem()));

    // A file that is not an archive reads as nothing.
    auto broken = newEntry();
    broken->setQueryTypeValue(VQDQueryTypeSing);
    ASSERT_TRUE(platform::FileManager::writeAtomically(*blobFileURL(*context->persistentStoreCoordinator(), broken->syncID()),
                                                       platform::Data(64, 'x')));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(broken->blobItem()));

    // Deleting the blob removes the file and the cached copy.
    ASSERT_TRUE(entry->setBlobItem(std::monostate{}, false));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(entry->blobItem()));
}

// Bulk readers such as the user's map read only the first track of each stored list; what they
// get always follows the blob last written, cached whole or not.
TEST_F(SearchHistoryTest, FirstTracksOfStoredListsFollowTheBlob) {
    // The lookup takes the coordinator, the sync ID and the type instead of the entry, so a bulk
    // reader needs no managed object. The lambda merely unpacks an entry into those three values.
    auto* coordinator = context->persistentStoreCoordinator().get();
    auto firstOf = [&](const std::shared_ptr<VQDQuery>& entry) {
        return VQDQuery::firstTrackForSyncID(coordinator, entry->syncID(), entry->queryTypeValue());
    };
    auto entry = newEntry();
    entry->setQueryTypeValue(VQDQueryTypeOMR);
    auto withAlbumArt =
        PeravoTrack::initWithTrackId("t1", "Song", "Singer", std::nullopt, "http://artist", "http://album", "tok");
    ASSERT_TRUE(entry->setBlobItem(std::shared_ptr<platform::Archivable>(listOf(PeravoDataTypeTrack, {withAlbumArt})), false));
    auto first = firstOf(entry);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->trackId, "t1");
    EXPECT_EQ(first->title, "Song");
    EXPECT_EQ(first->artistName, "Singer");
    // Both pictures are present in this track, and the album's goes before the artist's.
    EXPECT_EQ(first->imageUrl, "http://album");
    EXPECT_FALSE(first->previewUrl);

    // Rewritten without the cache, and again with it: each read sees the last blob.
    auto artistArtOnly = PeravoTrack::initWithTrackId("t2", "Other", "Band", std::nullopt, "http://artist", std::nullopt, "tok");
    ASSERT_TRUE(entry->setBlobItem(std::shared_ptr<platform::Archivable>(listOf(PeravoDataTypeTrack, {artistArtOnly})), false));
    ASSERT_TRUE(firstOf(entry));
    // Still seeing "t1" would mean that the result of the earlier read had outlived the rewrite.
    EXPECT_EQ(firstOf(entry)->trackId, "t2");
    EXPECT_EQ(firstOf(entry)->imageUrl, "http://artist"); // no album art: the artist's
    // Reading the whole list puts a decoded copy in memory, which the next write must replace.
    EXPECT_EQ(std::get<std::shared_ptr<PeravoItemList>>(entry->blobItem())->count(), 1u);
    // This write does fill the cache, and the first track of trackList(2) is "t0". The following
    // write bypasses the cache and must also evict that list, or both kinds of read would go on
    // answering "t0".
    ASSERT_TRUE(entry->setBlobItem(std::shared_ptr<platform::Archivable>(trackList(2)), true));
    EXPECT_EQ(firstOf(entry)->trackId, "t0");
    ASSERT_TRUE(entry->setBlobItem(std::shared_ptr<platform::Archivable>(listOf(PeravoDataTypeTrack, {withAlbumArt})), false));
    EXPECT_EQ(firstOf(entry)->trackId, "t1");
    EXPECT_EQ(std::get<std::shared_ptr<PeravoItemList>>(entry->blobItem())->objectAtIndex(0)->itemId(), "t1");
    ASSERT_TRUE(entry->setBlobItem(std::monostate{}, false));
    EXPECT_FALSE(firstOf(entry));

    // No track first, raw audio, an empty list, a damaged file: none; a file mended later is read then.
    auto album = newEntry();
    album->setQueryTypeValue(VQDQueryTypeOMR);
    // The stored list begins with another list that does contain a track; the lookup does not
    // descend into it.
    ASSERT_TRUE(album->setBlobItem(std::shared_ptr<platform::Archivable>(listOf(PeravoDataTypeList, {trackList(1)})), false));
    EXPECT_FALSE(firstOf(album));
    auto empty = newEntry();
    empty->setQueryTypeValue(VQDQueryTypeOMR);
    ASSERT_TRUE(empty->setBlobItem(std::shared_ptr<platform::Archivable>(listOf(PeravoDataTypeTrack, {})), false));
    EXPECT_FALSE(firstOf(empty));
    auto pending = newEntry();
    pending->setQueryTypeValue(VQDQueryTypePending);
    ASSERT_TRUE(pending->setBlobItem(platform::Data{7, 8, 9}, false));
    EXPECT_FALSE(firstOf(pending));
    auto broken = newEntry();
    broken->setQueryTypeValue(VQDQueryTypeOMR);
    const fs::path file = *blobFileURL(*coordinator, broken->syncID());
    ASSERT_TRUE(platform::FileManager::writeAtomically(file, platform::Data(64, 'x')));
    // This failure must not be remembered, because the same file is replaced by a valid archive
    // next.
    EXPECT_FALSE(firstOf(broken));
    // Goes straight to the file and not through setBlobItem, so nothing tells the entry that its
    // blob has changed.
    ASSERT_TRUE(platform::FileManager::writeAtomically(
        file, platform::KeyedArchiver::archivedData(platform::ArchiveNode(listOf(PeravoDataTypeTrack, {withAlbumArt})))));
    ASSERT_TRUE(firstOf(broken));
    EXPECT_EQ(firstOf(broken)->title, "Song");
    // Without a sync ID there is no file to look for, and the answer is empty whatever the type.
    EXPECT_FALSE(VQDQuery::firstTrackForSyncID(coordinator, std::nullopt, VQDQueryTypeOMR));
}

// The first track is read from the archive in place; it must say what the whole decoded list says.
TEST_F(SearchHistoryTest, FirstTracksReadInPlaceMatchTheDecodedLists) {
    // Each case stores one list and reads its first track twice, in place and by full decoding.
    // The test demands agreement and does not spell out the expected track, so the case names
    // describe the input and not the result. A change to the choice of name or picture has to be
    // made in both readers.
    auto* coordinator = context->persistentStoreCoordinator().get();
    auto artist = [](std::optional<std::string> name, std::optional<std::string> image) {
        return PeravoArtist::initWithId(std::nullopt, std::move(name), std::move(image), std::nullopt);
    };
    // The track's own artist name and artist picture are left empty, so any name or picture of an
    // artist has to come from the artists list. That list can be filled, empty or absent, and the
    // cases try each of the three.
    auto withArtists = [](std::optional<PeravoTrack::Artists> artists, std::optional<std::string> albumArt) {
        auto track = PeravoTrack::initWithTrackId("t9", "Song", std::nullopt, "Album", std::nullopt, std::move(albumArt), "tok");
        track->setArtists(std::move(artists));
        track->setPreviewUrl("http://preview");
        return std::shared_ptr<PeravoItem>(track);
    };
    // A lyrics match has a title and artists much like a track; placed before a real track, it
    // checks that both readers treat it alike.
    auto match = std::make_shared<PeravoLyricsMatch>();
    match->setTitle("Words");
    match->setArtists(PeravoTrack::Artists{artist("Poet", "http://poet")});
    const std::vector<std::pair<const char*, PeravoItemList::Items>> cases{
        {"the second artist's art",
         {withArtists(PeravoTrack::Artists{artist("First", std::nullopt), artist("Second", "http://2")}, std::nullopt)}},
        {"album art first", {withArtists(PeravoTrack::Artists{artist("First", "http://1")}, "http://album")}},
        {"no artists", {withArtists(PeravoTrack::Artists{}, std::nullopt)}},
        {"artists absent", {withArtists(std::nullopt, std::nullopt)}},
        {"lyrics match", {match, withArtists(std::nullopt, "http://album")}},
        {"an artist first", {artist("Band", "http://band")}},
    };
    for (const auto& [name, items] : cases) {
        auto entry = newEntry();
        entry->setQueryTypeValue(VQDQueryTypeOMR);
        ASSERT_TRUE(entry->setBlobItem(std::shared_ptr<platform::Archivable>(listOf(PeravoDataTypeTrack, items)), false));
        // Read in place first, before blobItem has decoded a whole list that could answer instead.
        auto inPlace = VQDQuery::firstTrackForSyncID(coordinator, entry->syncID(), VQDQueryTypeOMR);
        auto decoded = VQDQuery::firstTrackOfBlob(entry->blobItem());
        // Compares presence before contents. It is fatal because the lines below dereference both
        // results; when neither reader finds a track, the case is already complete.
        ASSERT_EQ(!inPlace, !decoded) << name;
        if (!decoded) continue;
        EXPECT_EQ(inPlace->trackId, decoded->trackId) << name;
        EXPECT_EQ(inPlace->title, decoded->title) << name;
        EXPECT_EQ(inPlace->artistName, decoded->artistName) << name;
        EXPECT_EQ(inPlace->imageUrl, decoded->imageUrl) << name;
        EXPECT_EQ(inPlace->previewUrl, decoded->previewUrl) << name;
    }
}

// Whatever the ID contains, its file must sit directly in the blob folder, so separators and dots
// may not act as path parts. Joined unchanged, "../x" would lead to a file x beside the folder,
// and the last check looks for exactly that. The entries are pending because raw bytes can be
// stored without building a list.
TEST_F(SearchHistoryTest, SyncIDsFromOutsideCannotNameAPathOutsideTheBlobFolder) {
    const fs::path blobs = env.dataRoot() / "Library" / "model" / "3" / "blobs";
    for (const std::string hostile : {"../x", "../../../../etc/passwd", "/tmp/x", "a/b", ".."}) {
        auto entry = newEntry();
        entry->setQueryTypeValue(VQDQueryTypePending);
        entry->setSyncID(hostile);
        ASSERT_TRUE(entry->setBlobItem(platform::Data{1, 2}, false)) << hostile;
        const fs::path file = *blobFileURL(*context->persistentStoreCoordinator(), entry->syncID());
        EXPECT_EQ(file.parent_path(), blobs) << hostile;
        // Reading must map the ID to the same file name as writing did, or the bytes would not be
        // found again.
        EXPECT_EQ(std::get<platform::Data>(entry->blobItem()), (platform::Data{1, 2}));
    }
    EXPECT_FALSE(fs::exists(blobs.parent_path() / "x"));
}

TEST_F(SearchHistoryTest, RecordsAreCheckedInOrderBeforeTheyFillAnEntry) {
    // Created counts seconds since 1970, and the fraction of a quarter is exact in binary, so the
    // date can be compared for equality below.
    const platform::Dictionary facts{{"search_id", Value("S7")},           {"created", Value("1000000000.250000")},
                                     {"created_time_zone", Value("3600")}, {"location_lat", Value("0")},
                                     {"location_lon", Value("2.35")},      {"device_name", Value("phone")}};
    struct Case {
        std::string version;
        bool accepted;
    };
    // An empty version stands for a record without that attribute, which is accepted. A minor part
    // does no harm, as "1.5" shows, while "2" is refused.
    for (const auto& c : std::vector<Case>{{"1", true}, {"0", true}, {"", true}, {"1.5", true}, {"2", false}}) {
        auto entry = newEntry();
        EXPECT_EQ(entry->setFromSyncDataDocument(record(c.version, "omr", facts), std::string("0000000001.0000001234"), true),
                  c.accepted)
            << c.version;
        if (!c.accepted) continue;
        EXPECT_EQ(entry->queryTypeValue(), VQDQueryTypeOMR);
        EXPECT_EQ(entry->listSearchID(), "S7");
        EXPECT_EQ(entry->queryPerformedDate(), Date::fromTimeIntervalSince1970(1000000000.25));
        EXPECT_EQ(entry->syncCreatedTimeZoneValue(), 3600);
        EXPECT_EQ(entry->queryLocationLat(), 0.0); // one non-zero coordinate keeps both
        EXPECT_EQ(entry->queryLocationLong(), 2.35);
        auto blob = std::get<std::shared_ptr<PeravoItemList>>(entry->blobItem());
        ASSERT_EQ(blob->count(), 1u);
        // The blob was never set by hand: the import built the list from the track child of the
        // record.
        EXPECT_EQ(blob->objectAtIndex(0)->itemId(), "T9");
    }

    // No search ID: refused before the entry changes beyond its sync ID and type.
    auto entry = newEntry();
    platform::Dictionary noID = facts;
    noID.erase("search_id");
    EXPECT_FALSE(entry->setFromSyncDataDocument(record("1", "omr", noID), std::string("0000000002.0000001234"), true));
    // A refused record does not leave the entry untouched: the sync ID and the type are already
    // those of the record, while the date and the search ID are still empty. Callers can't take
    // false to mean that nothing changed.
    EXPECT_EQ(entry->syncID(), "0000000002.0000001234");
    EXPECT_EQ(entry->queryTypeValue(), VQDQueryTypeOMR);
    EXPECT_FALSE(entry->queryPerformedDate());
    EXPECT_FALSE(entry->listSearchID());

    // Missing required child, unknown type, wrong root.
    EXPECT_FALSE(newEntry()->setFromSyncDataDocument(record("1", "omr", facts, false), std::string("1"), true));
    // The upper-case type maps to 0, as in the first test, and so counts as unknown.
    EXPECT_FALSE(newEntry()->setFromSyncDataDocument(record("1", "OMR", facts), std::string("1"), true));
    auto wrongRoot = record("1", "omr", facts);
    // One letter more in the root's name is enough for a refusal, though the rest of the document
    // is valid.
    wrongRoot->rootElement()->setName("contents");
    EXPECT_FALSE(newEntry()->setFromSyncDataDocument(wrongRoot, std::string("1"), true));
    // The record itself is fine here; the missing sync ID alone makes the import fail.
    EXPECT_FALSE(newEntry()->setFromSyncDataDocument(record("1", "omr", facts), std::nullopt, true));

    // Both coordinates 0: the location is cleared.
    auto zero = newEntry();
    platform::Dictionary atZero = facts;
    // The latitude in the shared facts is already "0", so this makes the pair 0 and 0. With 2.35
    // as longitude, the cases above kept that same zero latitude.
    atZero["location_lon"] = Value("0");
    ASSERT_TRUE(zero->setFromSyncDataDocument(record("1", "omr", atZero), std::string("0000000003.0000001234"), false));
    EXPECT_FALSE(zero->queryLocationLat());
    EXPECT_FALSE(zero->queryLocationLong());
}

TEST_F(SearchHistoryTest, AnEntryBecomesARecordAndBack) {
    auto entry = newEntry();
    entry->setQueryTypeValue(VQDQueryTypeOMR);
    // Date counts from the start of 2001, which is 978307200 seconds after the start of 1970. The
    // record should therefore say 978307200 + 100.5, written with six decimals as
    // 978307300.500000.
    entry->setQueryPerformedDate(Date(100.5));
    entry->setQueryLocationLat(48.85);
    entry->setQueryLocationLong(2.35);
    entry->setQueryLocationString(std::string("Paris & co"));
    // The search ID is not set on the entry directly; "S5" arrives with the list and must turn up
    // in the record.
    ASSERT_TRUE(entry->setBlobItem(std::shared_ptr<platform::Archivable>(trackList(1, "S5")), true));
    auto document = entry->syncDataDocumentRepresentation();
    ASSERT_TRUE(document);
    const std::string xml = document->rootElement()->xmlStringRepresentationWithLineBreaks(false, "", true);
    EXPECT_NE(xml.find("type=\"omr\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("version=\"1\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("search_id=\"S5\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("created=\"978307300.500000\""), std::string::npos) << xml;
    // The ampersand is escaped in the text form, and the copy below has to get back the plain
    // "Paris & co".
    EXPECT_NE(xml.find("location_text=\"Paris &amp; co\""), std::string::npos) << xml;

    auto copy = newEntry();
    // The copy receives the sync ID of the original, so from here on both entries refer to the
    // same blob file.
    ASSERT_TRUE(copy->setFromSyncDataDocument(document, entry->syncID(), false));
    EXPECT_EQ(copy->queryPerformedDate(), Date(100.5));
    EXPECT_EQ(copy->queryLocationString(), "Paris & co");

    // Pending entries never become records; an entry without a blob cannot.
    entry->setQueryTypeValue(VQDQueryTypePending);
    EXPECT_FALSE(entry->syncDataDocumentRepresentation());
    auto bare = newEntry();
    bare->setQueryTypeValue(VQDQueryTypeOMR);
    // With type and date in place, the blob is what this entry lacks.
    bare->setQueryPerformedDate(Date(1));
    EXPECT_FALSE(bare->syncDataDocumentRepresentation());
}

// The longest valid beginning is kept: "2004-13" has no such month and gives "2004", and
// "2004-05-32" has no such day and gives "2004-05". Without a usable year there is no result:
// "04-05-07" and "1899" are refused, while "2100" is accepted. A fourth part spoils the whole text
// instead of being cut off. Month names are read in English, so "Mai" fails, and the day may have
// one digit or two.
TEST(HistoryRecordDatesTest, ReleaseDatesAreStandardised) {
    platform::TestEnvironment env;
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{{"May 07, 2004", "2004-05-07"},
                                                                                {"May 7, 2004", "2004-05-07"},
                                                                                {"2004-05-07", "2004-05-07"},
                                                                                {"2004 5 7", "2004"},
                                                                                {"2004-13", "2004"},
                                                                                {"2004-05-32", "2004-05"},
                                                                                {"04-05-07", std::nullopt},
                                                                                {"1899", std::nullopt},
                                                                                {"2004-05-07-01", std::nullopt},
                                                                                {"Mai 07, 2004", std::nullopt},
                                                                                {"2100", "2100"}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(standardizedDateStringFromGeneralDateString(text), expected) << text;
}
