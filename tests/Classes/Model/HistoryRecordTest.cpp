/*
 * Takes search history entries and bookmarks out to sync documents and back, and compares what
 * arrives with what was sent. An item is stored as an entity's blob, the entity is turned into a
 * document, and the document is written as XML text, parsed again and applied to a new entity
 * under a new sync ID. The item is then decoded from the blob file of that ID and compared as a
 * line of text. Other tests build received documents by hand to find which elements a type needs.
 * The fixture holds one stack for history and one for bookmarks, and clears the minimal push flag
 * after each test.
 */
#include "Classes/Model/ModelItems.h"

#include "Classes/Model/NSPersistentStoreCoordinator+VQ.h"
#include "Classes/Model/PeravoRecording.h"
#include "Classes/Model/PeravoSearchTerm.h"
#include "Classes/Model/VQDBook.h"
#include "Classes/Model/VQDBookContent.h"
#include "Classes/Model/VQDDataElement+VQDSyncData.h"
#include "Classes/Model/VQDFormat3Model.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "Classes/net/VQDDataDocument.h"
#include "Classes/net/VQDXMLDocumentParserPX.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using platform::Date;
using platform::Value;

namespace {

// Missing text prints as "-", so it can be told from an empty string, which prints as nothing
// between the bars.
std::string o(const std::optional<std::string>& text) { return text.value_or("-"); }

// The facts of an item that a history record carries, as one line.
std::string describe(const PeravoItem* item) {
    // Two items count as equal in these tests when their lines match. A field that isn't printed
    // here can be lost on the way without failing a test, so a newly synced field also needs a
    // place in the branch of its type.
    std::ostringstream out;
    // A null item has a line of its own, so a track without a station prints "station{none}" and a
    // blob that can't be read shows up as a mismatch instead of a crash.
    if (!item) return "none";
    // The casts are tried from top to bottom and the first match wins, so a type derived from
    // another one in this chain has to be tested before its base. Lists, tracks and albums call
    // describe again for what they hold.
    if (const auto* list = dynamic_cast<const PeravoItemList*>(item)) {
        out << "list " << list->contentType() << " " << o(list->searchId()) << " " << o(list->searchToken()) << " [";
        for (const auto& child : *list) out << describe(child.get()) << "; ";
        out << "]";
    } else if (const auto* track = dynamic_cast<const PeravoTrack*>(item)) {
        out << "track " << o(track->trackId()) << "|" << o(track->title()) << "|" << o(track->albumId()) << "|"
            << o(track->albumName()) << "|" << o(track->albumImageUrl()) << "|" << o(track->previewUrl()) << " artists[";
        for (const auto& artist : track->artists()) out << describe(artist.get()) << "; ";
        out << "] recordings[";
        for (const auto& recording : track->recordings()) out << describe(recording.get()) << "; ";
        out << "] station{" << describe(track->station().get()) << "}";
    } else if (const auto* artist = dynamic_cast<const PeravoArtist*>(item)) {
        out << "artist " << o(artist->artistId()) << "|" << o(artist->name()) << "|" << o(artist->primaryImage());
    } else if (const auto* album = dynamic_cast<const PeravoAlbum*>(item)) {
        out << "album " << o(album->albumId()) << "|" << o(album->name()) << "|" << o(album->albumImageUrl()) << "|"
            << o(album->releaseDate()) << " artists[";
        // An album without an artist list prints the same as one with an empty list. value_or
        // returns a value rather than a reference, and the loop keeps that value alive until it
        // ends.
        for (const auto& artist : album->artists().value_or(PeravoAlbum::Artists{})) out << describe(artist.get()) << "; ";
        out << "]";
    } else if (const auto* site = dynamic_cast<const PeravoWebSite*>(item)) {
        // The two flags at the end print as digits with no bar between them, so a site with
        // neither set ends in "|00".
        out << "site " << o(site->siteId()) << "|" << o(site->title()) << "|" << o(site->pageTitle()) << "|"
            << o(site->subtitle()) << "|" << o(site->siteImageUrl()) << "|" << o(site->url()) << "|" << site->useExternalBrowser()
            << site->isExternalItmsLink();
    } else if (const auto* recording = dynamic_cast<const PeravoRecording*>(item)) {
        out << "recording " << o(recording->recordingId()) << "|" << o(recording->matchedPartUrl());
    } else if (const auto* term = dynamic_cast<const PeravoSearchTerm*>(item)) {
        out << "term " << o(term->text()) << " [";
        for (const auto& line : term->topResultStrings()) out << line << "; ";
        out << "]";
    } else {
        // A kind with no branch above still leaves its type number, so an unexpected item is
        // visible in the failure message.
        out << "item " << item->itemType();
    }
    return out.str();
}

// Reads the text of a record back into a document, as a peer would receive it.
class RecordReader : public VQDXMLDocumentParserPXDelegate {
public:
    // Stays null until the root tag is found and becomes null again on a parse error; reread takes
    // null as failure.
    std::shared_ptr<VQDDataElement> root;
    void XMLDocumentParserDidFindRootElementName(VQDXMLDocumentParserPX&, const std::string& name,
                                                 const std::optional<platform::Dictionary>& attributes) override {
        // The root arrives as a name and attributes only, because its children are still to be
        // parsed. It has to exist before the first child is reported, since children are added to
        // it directly.
        root = VQDDataElement::dataElementWithName(name);
        root->setAttributes(attributes);
    }
    void XMLDocumentParserDidParseTopLevelElement(VQDXMLDocumentParserPX&,
                                                  const std::shared_ptr<VQDDataElement>& element) override {
        root->addElement(element);
    }
    // Drops the partly built tree, so that a broken text gives no document rather than one that
    // lacks its last elements.
    void XMLDocumentParserDidFailWithError(VQDXMLDocumentParserPX&, const platform::Error&) override { root.reset(); }
    void XMLDocumentParserDidEndParsing(VQDXMLDocumentParserPX&) override {}
};

// Goes through text instead of handing over the element tree, which puts escaping to the test as
// well: the fixtures hold "&", "<" and ">" in titles and addresses. Returns null when the text
// does not parse.
std::shared_ptr<VQDDataDocument> reread(const VQDDataDocument& document) {
    const std::string text = document.xmlStringRepresentationWithLineBreaksSpacedIndent(true, 2, true);
    // The reader is kept in a local because its root is needed after the parser, a temporary in
    // the next statement, is gone.
    auto reader = std::make_shared<RecordReader>();
    VQDXMLDocumentParserPX::parserWithXML(platform::Data(text.begin(), text.end()), reader)->parse();
    return reader->root ? VQDDataDocument::documentWithRootElement(reader->root) : nullptr;
}

// The ampersand in the name has to come back unchanged through XML. The image is left out by
// default, which also covers artists with an absent field.
std::shared_ptr<PeravoArtist> artist(std::string id, std::optional<std::string> image = std::nullopt) {
    return PeravoArtist::initWithId(std::move(id), std::string("Singer & Band"), std::move(image), std::nullopt);
}

std::shared_ptr<PeravoTrack> fullTrack(std::string id, bool withRecording = false) {
    auto track = PeravoTrack::initWithTrackId(id, std::string("Song <" + id + ">"), std::nullopt, std::string("Album"),
                                              std::nullopt, std::string("http://img.example/al.jpg?s=1&t=2"), std::nullopt);
    // The album ID, preview address and artists are set after construction; describe prints them,
    // so each has to survive the round trip.
    track->setAlbumId(std::string("AL1"));
    track->setPreviewUrl(std::string("http://p.example/" + id + ".mp3"));
    track->setArtists(PeravoTrack::Artists{artist("A1")});
    // Only the "sing" case asks for recordings. describe prints a recording's ID and matched part
    // address but not 1.5 and 4.25, so a change in those two numbers would not be noticed here.
    if (withRecording)
        track->setRecordings(PeravoTrack::Recordings{PeravoRecording::initWithRecordingID("R1", 1.5, 4.25, std::nullopt)});
    return track;
}

// A station and a site are both PeravoWebSite objects, but are made from differently named
// attributes: the ID is "station_id" here and "site_id" in the next function, the image
// "image_url" here and "site_image_url" there.
std::shared_ptr<PeravoWebSite> station() {
    return PeravoWebSite::initWithStationAttributes({{"station_id", Value("ST1")},
                                                     {"title", Value("Radio & One")},
                                                     {"subtitle", Value("FM")},
                                                     {"image_url", Value("http://img.example/st.png")}},
                                                    std::nullopt, nullptr);
}

// The text values all differ from one another, so two fields swapped on the way would change the
// described line. The address holds an ampersand to exercise escaping.
std::shared_ptr<PeravoWebSite> site() {
    return PeravoWebSite::initWithAttributes({{"site_id", Value("SI1")},
                                              {"title", Value("Page")},
                                              {"subtitle", Value("Sub")},
                                              {"pageTitle", Value("Page title")},
                                              {"site_image_url", Value("http://img.example/si.png")},
                                              {"url", Value("http://example.com/x?a=1&b=2")},
                                              {"url_browser", Value("external")}},
                                             std::nullopt);
}

class HistoryRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        history = VQDSearchHistory::standardStack();
        book = VQDBook::standardStack();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // stacks without checking them again.
        ASSERT_TRUE(history->setUpModel());
        ASSERT_TRUE(book->setUpModel());
    }
    void TearDown() override {
        // Cleared here too, because a failed ASSERT leaves a test early and could otherwise carry
        // the flag into the next one.
        setMinimalPushData(false);
        history->setDownModel();
        book->setDownModel();
    }

    // Makes a history entry the way the tests need it before it can be sent: type, date, token and
    // the list as its blob.
    std::shared_ptr<VQDQuery> entry(std::int32_t type, const std::shared_ptr<PeravoItemList>& list) {
        auto query = VQDQuery::insertInManagedObjectContext(*history->modelMOC());
        query->setQueryTypeValue(type);
        // The quarter second is there on purpose of the comparison: it is exact in binary, so the
        // received date can be tested for equality, and a record that kept whole seconds only
        // would fail.
        query->setQueryPerformedDate(Date(700000000.25));
        query->setQuerySearchToken(std::string("tok"));
        // EXPECT rather than ASSERT, since ASSERT returns without a value and can't be used in a
        // function that returns one.
        EXPECT_TRUE(query->setBlobItem(std::static_pointer_cast<platform::Archivable>(list), false));
        return query;
    }
    // Fills the entity's own fields from the item and stores the item itself as the blob. Unlike a
    // history entry, a bookmark holds a single item and not a list.
    std::shared_ptr<VQDBookContent> bookmark(const std::shared_ptr<PeravoItem>& item) {
        auto content = VQDBookContent::insertInManagedObjectContext(*book->modelMOC());
        content->setFromPeravoItem(item.get());
        EXPECT_TRUE(content->setBlobItem(item, false));
        return content;
    }

    // What the blob file of a sync ID holds, read from the file itself rather than the cache.
    template <typename T>
    static std::shared_ptr<T> storedItem(VQDCoreDataStack& stack, const std::string& syncID) {
        auto bytes = platform::FileManager::contentsOfFile(*blobFileURL(*stack.modelMOC()->persistentStoreCoordinator(), syncID));
        // A missing file, an archive that can't be decoded and an object of another type all give
        // null. describe turns that into "none", so the test fails with a readable comparison.
        if (!bytes) return nullptr;
        // Decoding is given the list's class set for bookmarks as well, so the kinds of item that
        // can be bookmarked have to be in that set too.
        auto object = platform::KeyedUnarchiver::unarchiveObject(*bytes, PeravoItemList::archivableClasses());
        return object ? std::dynamic_pointer_cast<T>(*object) : nullptr;
    }

    // Declared before the stacks, so it is constructed before them and destroyed after them.
    platform::TestEnvironment env;
    std::shared_ptr<VQDCoreDataStack> history;
    std::shared_ptr<VQDCoreDataStack> book;
};

} // namespace

// Every record type goes out as text and comes back with the items it carries, in its blob file.
TEST_F(HistoryRecordTest, EverySearchTypeComesBackFromItsRecord) {
    auto omrTrack = fullTrack("T1");
    auto heard = fullTrack("T2");
    // An "omr+osr" record needs a station on its track; without one no document is built, as
    // MinimalRecordsAndItemsWithoutIDs shows.
    heard->setStation(station());
    // A "say" result is a list of two lists, tracks first and artists second. describe prints the
    // inner lists' search IDs as well, so they have to match the ones rebuilt from the record.
    auto sayTracks = listOf(PeravoDataTypeTrack, {fullTrack("T3")}, std::string("S1"));
    auto sayArtists = listOf(PeravoDataTypeArtist, {artist("A2", std::string("http://img.example/a2.jpg"))}, std::string("S1"));
    struct Case {
        std::int32_t type;
        std::shared_ptr<PeravoItemList> list;
    };
    // The text list is the one without a search ID, because a received text record gives a list
    // without one even when the record carries it. With an ID here the two lines would differ.
    const std::vector<Case> cases{
        {VQDQueryTypeOMR, listOf(PeravoDataTypeTrack, {omrTrack}, std::string("S1"))},
        {VQDQueryTypeOMRPlusOSR, listOf(PeravoDataTypeTrack, {heard}, std::string("S1"))},
        {VQDQueryTypeSing, listOf(PeravoDataTypeTrack, {fullTrack("T4", true), fullTrack("T5", true)}, std::string("S1"))},
        {VQDQueryTypeSay, listOf(PeravoDataTypeList, {sayTracks, sayArtists}, std::string("S1"))},
        {VQDQueryTypeText,
         listOf(PeravoDataTypeSearchTerm, {PeravoSearchTerm::initWithText(std::string("night & day"), {"One", "Two"})})},
        {VQDQueryTypeStation, listOf(PeravoDataTypeWebsite, {station()}, std::string("S1"))},
        {VQDQueryTypeSite, listOf(PeravoDataTypeWebsite, {site()}, std::string("S1"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(*VQDQuery::stringForQueryType(c.type));
        auto document = entry(c.type, c.list)->syncDataDocumentRepresentation();
        // A fatal failure ends the whole test, so the remaining types are not tried; the EXPECT
        // checks further down let the loop go on.
        ASSERT_TRUE(document);
        auto received = reread(*document);
        ASSERT_TRUE(received) << document->xmlStringRepresentation();
        auto copy = VQDQuery::insertInManagedObjectContext(*history->modelMOC());
        // The copy gets its own sync ID, and the blob file is looked up by it, so the item
        // compared below comes from the received document and not from the entry that was sent.
        const std::string syncID = stringWithSyncID_vqf();
        ASSERT_TRUE(copy->setFromSyncDataDocument(received, syncID, true));
        EXPECT_EQ(copy->queryTypeValue(), c.type);
        EXPECT_EQ(copy->queryPerformedDate(), Date(700000000.25));

        auto blob = storedItem<PeravoItemList>(*history, syncID);
        EXPECT_EQ(describe(blob.get()), describe(c.list.get())) << document->xmlStringRepresentation();
    }
}

TEST_F(HistoryRecordTest, EveryBookmarkTypeComesBackFromItsRecord) {
    // The release date is stored in its medium formatted form and not as "2004-05-07". describe
    // compares the text exactly, so the album has to start out with the form that comes back.
    auto album =
        PeravoAlbum::initWithId(std::string("AL1"), std::string("Record"), std::nullopt, std::string("http://img.example/al.jpg"),
                                std::nullopt, stringByMediumFormattingDateString_vqf("2004-05-07"));
    album->setArtists(PeravoAlbum::Artists{artist("A1")});
    const std::vector<std::pair<std::string, std::shared_ptr<PeravoItem>>> cases{
        {"track", fullTrack("T1")}, {"artist", artist("A1")}, {"album", album}, {"station", station()}};
    for (const auto& [type, item] : cases) {
        SCOPED_TRACE(type);
        auto document = bookmark(item)->syncDataDocumentRepresentation();
        ASSERT_TRUE(document);
        EXPECT_EQ(syncAttribute(*document->rootElement(), "type"), type);
        auto received = reread(*document);
        ASSERT_TRUE(received);
        auto copy = VQDBookContent::insertInManagedObjectContext(*book->modelMOC());
        const std::string syncID = stringWithSyncID_vqf();
        ASSERT_TRUE(copy->setFromSyncDataDocument(received, syncID, true));
        // The entity stores a type number of its own, so the item's type is translated before it
        // is compared.
        EXPECT_EQ(copy->itemTypeValue(),
                  VQDBookContent::format3ItemTypeFromBookMetadataType(static_cast<long>(item->itemType())));
        EXPECT_EQ(copy->itemID(), item->itemId());
        EXPECT_EQ(describe(storedItem<PeravoItem>(*book, syncID).get()), describe(item.get()))
            << document->xmlStringRepresentation();
    }
}

// Minimal push data keeps identities only; a record whose item lacks its ID is not built.
TEST_F(HistoryRecordTest, MinimalRecordsAndItemsWithoutIDs) {
    // Set before the document is built and cleared before the refusals below, so that those are
    // tested with full records and can't be put down to the reduced form.
    setMinimalPushData(true);
    auto heard = fullTrack("T2");
    heard->setStation(station());
    auto document =
        entry(VQDQueryTypeOMRPlusOSR, listOf(PeravoDataTypeTrack, {heard}, std::string("S1")))->syncDataDocumentRepresentation();
    ASSERT_TRUE(document);
    const std::string xml = document->xmlStringRepresentation();
    // The track and its station do have image addresses, a preview address and a title with
    // "Radio" in it, so finding none of them in the text means they were left out and not that
    // they were never there.
    EXPECT_EQ(xml.find("image_url"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("audio_preview_url"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("Radio"), std::string::npos) << xml;
    EXPECT_NE(xml.find("station_id=\"ST1\""), std::string::npos) << xml;
    setMinimalPushData(false);

    // omr+osr without a station, a track without an ID, a site list holding a track: no record.
    EXPECT_FALSE(entry(VQDQueryTypeOMRPlusOSR, listOf(PeravoDataTypeTrack, {fullTrack("T3")}, std::string("S1")))
                     ->syncDataDocumentRepresentation());
    // This track has a title but no ID, which shows that a title alone is not enough for a record.
    auto anonymous = PeravoTrack::initWithTrackId(std::nullopt, std::string("Song"), std::string("Singer"), std::nullopt,
                                                  std::nullopt, std::nullopt, std::nullopt);
    EXPECT_FALSE(
        entry(VQDQueryTypeOMR, listOf(PeravoDataTypeTrack, {anonymous}, std::string("S1")))->syncDataDocumentRepresentation());
    // The list says it holds web sites while its element is a track, so the refusal depends on the
    // item itself and not on the declared type.
    EXPECT_FALSE(entry(VQDQueryTypeSite, listOf(PeravoDataTypeWebsite, {fullTrack("T4")}, std::string("S1")))
                     ->syncDataDocumentRepresentation());
    // A text search without top result lines has no child and is not sent.
    EXPECT_FALSE(entry(VQDQueryTypeText, listOf(PeravoDataTypeSearchTerm, {PeravoSearchTerm::initWithText(std::string("x"), {})}))
                     ->syncDataDocumentRepresentation());
}

// Records from the server: what each type requires, and how the lists come out of sparse ones.
TEST_F(HistoryRecordTest, ReceivedRecordsRequireTheirElements) {
    // Builds a "content" element of the given type around one "search" element. The search ID "S9"
    // and token "tk" are set before fill runs, so each case adds only what it is about.
    auto received = [](const std::string& type, const std::function<void(VQDDataElement&)>& fill) {
        auto content = VQDDataElement::dataElementWithName("content");
        content->setAttribute(Value(type), "type");
        auto search = VQDDataElement::dataElementWithName("search");
        search->setAttribute(Value("S9"), "search_id");
        search->setAttribute(Value("tk"), "search_token");
        fill(*search);
        content->addElement(search);
        return VQDDataDocument::documentWithRootElement(content);
    };
    // Returns the new element so that a case can nest further: "sing" puts its tracks into the
    // "tracks" element it gets back.
    auto child = [](VQDDataElement& parent, const std::string& name, platform::Dictionary attributes) {
        auto element = VQDDataElement::dataElementWithName(name);
        element->setAttributes(std::move(attributes));
        parent.addElement(element);
        return element;
    };
    // Answers "refused" when the document is not accepted and "none" when it is accepted but no
    // readable blob is found, so the two outcomes can't be confused.
    auto blobOf = [this](const std::shared_ptr<VQDDataDocument>& document) -> std::string {
        auto query = VQDQuery::insertInManagedObjectContext(*history->modelMOC());
        const std::string syncID = stringWithSyncID_vqf();
        if (!query->setFromSyncDataDocument(document, syncID, true)) return "refused";
        return describe(storedItem<PeravoItemList>(*history, syncID).get());
    };

    // "say" with neither tracks nor artists: a list of an empty track list and an empty artist list.
    EXPECT_EQ(blobOf(received("say", [](VQDDataElement&) {})), "list 9 S9 tk [list 1 S9 tk []; list 2 S9 tk []; ]");
    // "text" without display texts: a search term without lines, and no search ID.
    EXPECT_EQ(blobOf(received("text", [](VQDDataElement& s) { s.setAttribute(Value("hello"), "search_term"); })),
              "list 8 - tk [term hello []; ]");
    // The search term is the one thing a text record can't do without; the same record with
    // "search_term" is accepted above.
    EXPECT_EQ(blobOf(received("text", [](VQDDataElement&) {})), "refused");
    // "site" whose element makes no site is refused; "station" needs its element.
    EXPECT_EQ(blobOf(received("site", [&](VQDDataElement& s) { child(s, "site", {{"title", Value("x")}}); })), "refused");
    EXPECT_EQ(blobOf(received("station", [](VQDDataElement&) {})), "refused");
    // The track has its ID, but there is no station, so the received record is refused just as
    // such an entry is not sent.
    EXPECT_EQ(blobOf(received("omr+osr", [&](VQDDataElement& s) { child(s, "track", {{"track_id", Value("T")}}); })), "refused");
    // A server's site record with its own names for the image and the address.
    EXPECT_EQ(
        blobOf(received("site",
                        [&](VQDDataElement& s) {
                            // Only the ID, image and address are given. The other texts print as
                            // "-" and both flags as 0, which makes "SI|-|-|-|i|u|00".
                            child(s, "site", {{"site_id", Value("SI")}, {"site_image_url", Value("i")}, {"url", Value("u")}});
                        })),
        "list 15 S9 tk [site SI|-|-|-|i|u|00; ]");
    // "sing": tracks without an ID are skipped.
    EXPECT_EQ(blobOf(received("sing",
                              [&](VQDDataElement& s) {
                                  auto tracks = child(s, "tracks", {});
                                  // A name does not make up for the missing ID: of the two tracks
                                  // only "T7" is left in the list.
                                  child(*tracks, "track", {{"track_name", Value("no id")}});
                                  child(*tracks, "track", {{"track_id", Value("T7")}});
                              })),
              "list 1 S9 tk [track T7|-|-|-|-|- artists[] recordings[] station{none}; ]");
}
