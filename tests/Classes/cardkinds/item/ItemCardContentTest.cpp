/*
 * Checks the content sources of item cards without any XML page: small helpers build attributes,
 * models and parsed data objects, and the tests hand these straight to the sources. An object
 * passes through setParsedDataObject, where its declared type and its real class both decide
 * whether the source keeps it. Other tests archive a source and restore it, or update it from a
 * newer one, and check which fields stay, change or fall back to a default.
 */
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/Model/VQFTag.h"
#include "Classes/cardkinds/item/VQFArtistBioCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFLyricsCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFRecommendedSongsCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFSingleArtistCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFTrackHeaderCardContentDataSource.h"
#include "Classes/cards/VQFCardAppearanceDataSource.h"
#include "Classes/cards/VQFDataObject.h"
#include "Classes/cards/VQFLyricsDetail.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <gtest/gtest.h>

namespace {

// Builds attributes as the page reader would pass them, with every value given as text, numbers
// included. A key given twice keeps its last value.
platform::Dictionary contentAttrs(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    platform::Dictionary d;
    for (auto [k, v] : pairs) d[k] = platform::Value(v);
    return d;
}

// Type and object are set separately and nothing here compares them. That lets a test declare one
// type and pass an object of another class, which a source has to refuse.
std::shared_ptr<VQFDataObject> contentDataObject(const char* name, VQFDataObjectDataType type, VQFPageObject object) {
    auto d = VQFDataObject::initWithXMLAttributes(contentAttrs({{"name", name}}));
    d->setParsedDataType(type);
    d->setParsedDataObject(std::move(object));
    return d;
}

std::shared_ptr<VQFTag> contentTag(const char* text) {
    return VQFTag::initWithXMLAttributes(contentAttrs({{"text", text}}), nullptr);
}
std::shared_ptr<PeravoExternalLink> contentLink(const char* title) {
    return PeravoExternalLink::initWithAttributes(contentAttrs({{"title", title}}));
}
// The id doubles as the name, so a check on either one identifies the artist.
std::shared_ptr<PeravoArtist> contentArtist(const char* id) {
    return PeravoArtist::initWithAttributes(contentAttrs({{"artist_id", id}, {"artist_name", id}}), std::nullopt, nullptr);
}
std::shared_ptr<VQFDataObjectList> contentTracks(std::initializer_list<const char*> ids) {
    std::vector<std::shared_ptr<platform::Archivable>> objects;
    for (const char* id : ids)
        objects.push_back(PeravoTrack::initWithAttributes(contentAttrs({{"track_id", id}}), std::nullopt, nullptr));
    return VQFDataObjectList::initWithArray(std::move(objects));
}

// A list may hold its entries as a plain array or as a PeravoItemList, and both are counted. A
// null list, a null item list or any other content gives 0.
std::size_t contentCountOf(const std::shared_ptr<VQFDataObjectList>& list) {
    if (!list) return 0;
    if (const auto* array = std::get_if<std::vector<std::shared_ptr<platform::Archivable>>>(&list->dataObjects()))
        return array->size();
    const auto* items = std::get_if<std::shared_ptr<PeravoItemList>>(&list->dataObjects());
    return items && *items ? (*items)->array().size() : 0;
}

// Archives and restores through a set of allowed class names: those an item list needs, the
// source's own class, links and the card appearance. A source that archives some other class needs
// it added here. Failure is reported with the decoder's message and returns null, so callers check
// the copy before using it.
template <typename T>
std::shared_ptr<T> contentRoundTrip(const std::shared_ptr<T>& object) {
    auto classes = PeravoItemList::archivableClasses();
    classes.insert(T::kClassName);
    classes.insert(PeravoExternalLink::kClassName);
    classes.insert(VQFCardAppearanceDataSource::kClassName);
    auto decoded =
        platform::KeyedUnarchiver::unarchiveObject(platform::KeyedArchiver::archivedData(platform::ArchiveNode(object)), classes);
    EXPECT_TRUE(decoded.ok()) << (decoded.ok() ? "" : decoded.error().description);
    return decoded ? std::dynamic_pointer_cast<T>(*decoded) : nullptr;
}

} // namespace

// Each source keeps only the objects of its own kind and class; the rest go to the base.
TEST(ItemCardContentTest, SourcesTakeTheirObjectsByTypeAndClassOnly) {
    auto header = std::make_shared<VQFTrackHeaderCardContentDataSource>();
    // The type says tag but the object is a link, so the header tag stays empty. The next call
    // sends a real tag under the same name and type, and that one is kept.
    header->setParsedDataObject(
        contentDataObject("ribbon", VQFDataObjectDataTypeTag, std::shared_ptr<platform::Archivable>(contentLink("x"))));
    EXPECT_FALSE(header->headerTag());
    header->setParsedDataObject(
        contentDataObject("ribbon", VQFDataObjectDataTypeTag, std::shared_ptr<platform::Archivable>(contentTag("NEW"))));
    ASSERT_TRUE(header->headerTag());
    EXPECT_EQ(header->headerTag()->text(), "NEW");

    auto lyrics = std::make_shared<VQFLyricsCardContentDataSource>();
    // Here the object is a link and is even named "lookup", but its type says lyrics detail. It
    // must become neither the lyrics nor the lookup link: the class alone is not enough.
    lyrics->setParsedDataObject(contentDataObject("lookup", VQFDataObjectDataTypeLyricsDetail,
                                                  std::shared_ptr<platform::Archivable>(contentLink("wrong"))));
    EXPECT_FALSE(lyrics->lyrics());
    EXPECT_FALSE(lyrics->lyricsLookupURL());
    lyrics->setParsedDataObject(
        contentDataObject("lyrics", VQFDataObjectDataTypeLyricsDetail, std::make_shared<VQFLyricsDetail>()));
    // The same class and name are accepted once the type is external links.
    lyrics->setParsedDataObject(contentDataObject("lookup", VQFDataObjectDataTypeExternalLinks,
                                                  std::shared_ptr<platform::Archivable>(contentLink("Find lyrics"))));
    EXPECT_TRUE(lyrics->lyrics());
    ASSERT_TRUE(lyrics->lyricsLookupURL());
    EXPECT_EQ(lyrics->lyricsLookupURL()->title(), "Find lyrics");
    EXPECT_FALSE(lyrics->mediaContainer().has_value()); // no page: nothing shared

    auto single = std::make_shared<VQFSingleArtistCardContentDataSource>();
    // A single artist arrives under the plural type, and this source takes it directly without a
    // list around it.
    single->setParsedDataObject(
        contentDataObject("artist", VQFDataObjectDataTypeArtists, std::shared_ptr<platform::Archivable>(contentArtist("A1"))));
    ASSERT_TRUE(single->artist());
    EXPECT_EQ(single->artist()->artistId(), "A1");

    auto bio = std::make_shared<VQFArtistBioCardContentDataSource>();
    bio->setParsedDataObject(
        contentDataObject("artist", VQFDataObjectDataTypeArtists, std::shared_ptr<platform::Archivable>(contentArtist("A2"))));
    ASSERT_TRUE(bio->artist());
    EXPECT_EQ(bio->artist()->itemId(), "A2");
}

// An update replaces the artist only when the newer source has one: A1 survives an empty source
// and then gives way to A9.
TEST(ItemCardContentTest, SingleArtistArchivesItsArtistAndKeepsItOnAnArtistlessUpdate) {
    auto single = std::make_shared<VQFSingleArtistCardContentDataSource>();
    single->setArtist(contentArtist("A1"));
    auto copy = contentRoundTrip(single);
    ASSERT_TRUE(copy && copy->artist());
    EXPECT_EQ(copy->artist()->name(), "A1");

    single->updateWithDataSourceObject(std::make_shared<VQFSingleArtistCardContentDataSource>());
    EXPECT_EQ(single->artist()->artistId(), "A1");
    auto newer = std::make_shared<VQFSingleArtistCardContentDataSource>();
    newer->setArtist(contentArtist("A9"));
    single->updateWithDataSourceObject(newer);
    EXPECT_EQ(single->artist()->artistId(), "A9");
}

TEST(ItemCardContentTest, RecommendedSongsCountSongsAndMasthead) {
    // A missing or empty attribute gives -1, "7" gives 7, and text that is not a number gives 0.
    // An unreadable count is therefore not treated like an absent one.
    const std::vector<std::pair<platform::Dictionary, std::int64_t>> counts = {
        {{}, -1},
        {contentAttrs({{"num_items_to_display", ""}}), -1},
        {contentAttrs({{"num_items_to_display", "7"}}), 7},
        {contentAttrs({{"num_items_to_display", "many"}}), 0}};
    for (const auto& [attributes, expected] : counts) {
        // A fresh source for each case keeps the count of one case from showing up in the next.
        VQFRecommendedSongsCardContentDataSource content;
        content.initWithXMLAttributes(attributes);
        EXPECT_EQ(content.numberOfItemsToDisplay(), expected);
    }

    auto songs = std::make_shared<VQFRecommendedSongsCardContentDataSource>();
    songs->initWithXMLAttributes(contentAttrs({{"num_items_to_display", "5"}}));
    songs->setParsedDataObject(contentDataObject("tracks", VQFDataObjectDataTypeTracks, contentTracks({"T1", "T2"})));
    songs->setParsedDataObject(contentDataObject("masthead", VQFDataObjectDataTypeExternalLinks,
                                                 std::shared_ptr<platform::Archivable>(contentLink("All songs"))));
    ASSERT_EQ(contentCountOf(songs->recommendedSongs()), 2u);

    // An archived card keeps its songs and masthead but not its count, which reads 0.
    auto copy = contentRoundTrip(songs);
    ASSERT_TRUE(copy);
    EXPECT_EQ(contentCountOf(copy->recommendedSongs()), 2u);
    // The list's type has to survive along with its entries, not just their number.
    EXPECT_EQ(copy->recommendedSongs()->dataType(), VQFDataObjectDataTypeTracks);
    ASSERT_TRUE(copy->masthead());
    EXPECT_EQ(copy->masthead()->title(), "All songs");
    EXPECT_EQ(copy->numberOfItemsToDisplay(), 0);

    // A newer source without songs changes nothing; one with songs brings its songs and masthead.
    songs->updateWithDataSourceObject(std::make_shared<VQFRecommendedSongsCardContentDataSource>());
    EXPECT_EQ(contentCountOf(songs->recommendedSongs()), 2u);
    EXPECT_TRUE(songs->masthead());
    auto newer = std::make_shared<VQFRecommendedSongsCardContentDataSource>();
    // This source has one song and no masthead, so the update shows whether the two move together.
    newer->setParsedDataObject(contentDataObject("tracks", VQFDataObjectDataTypeTracks, contentTracks({"T3"})));
    songs->updateWithDataSourceObject(newer);
    EXPECT_EQ(contentCountOf(songs->recommendedSongs()), 1u);
    // The old masthead goes although the newer source has none to put in its place; keeping it
    // would pair the new songs with an old link.
    EXPECT_FALSE(songs->masthead());
    // The count is not part of the update: it stays at the 5 read from the first source's
    // attributes.
    EXPECT_EQ(songs->numberOfItemsToDisplay(), 5);
}
