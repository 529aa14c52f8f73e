/*
 * Feeds archived result lists to the conversion of a stored search and checks the query type,
 * search ID, rejection and rewritten blob that come out. Lists are built in memory, archived to
 * bytes and handed over with a result count and a type, as convert expects. Accepted blobs are
 * then decoded again to show that they still hold usable items. A separate test runs the purge of
 * items without identity directly on nested lists.
 */
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/migration/PRVFormat2SearchConversion.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using R = PRVFormat2SearchConversion::Rejection;
using Items = PeravoItemList::Items;

// ID and title are optional because together they form the identity that the purge looks at.
// Artist and album are fixed, as no case depends on them.
std::shared_ptr<PeravoTrack> track(std::optional<std::string> id, std::optional<std::string> title,
                                   std::optional<std::string> searchToken = std::nullopt) {
    return PeravoTrack::initWithTrackId(std::move(id), std::move(title), "Artist", "Album", std::nullopt, std::nullopt,
                                        std::move(searchToken));
}

// The search token stays unset; a test that needs a search ID passes it, and leaving it out is
// itself one of the cases.
std::shared_ptr<PeravoItemList> list(std::uint64_t type, std::optional<std::string> searchId, Items items) {
    auto l = PeravoItemList::initWithTypeSearchTokenSearchId(type, std::nullopt, std::move(searchId));
    l->setArray(std::move(items));
    return l;
}

// The list the history store reads back from a stored blob.
std::shared_ptr<PeravoItemList> decodedList(const platform::Data& blob) {
    // Decoding is limited to the classes a list may hold. Both a failed decode and a root object
    // of another class end in null, so the callers test just one thing.
    auto decoded = platform::KeyedUnarchiver::unarchiveObject(blob, PeravoItemList::archivableClasses());
    return decoded ? std::dynamic_pointer_cast<PeravoItemList>(*decoded) : nullptr;
}

platform::Data archive(const std::shared_ptr<platform::Archivable>& object) {
    return platform::KeyedArchiver::archivedData(platform::ArchiveNode(object));
}

const std::string kStationToken = R"({"station_id":"st-9"})";

// A track as older releases archived it: with its variant token, which tracks no longer write.
class OlderTrack : public PeravoTrack {
public:
    explicit OlderTrack(const PeravoTrack& track) : PeravoTrack(track) {}
    // The base class writes its fields first, then the token is added under its own key, so the
    // reader sees a complete track with one more field.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override {
        PeravoTrack::encodeWithCoder(coder);
        coder.encodeString(variantToken(), "variantToken");
    }
};

} // namespace

TEST(Format2SearchConversion, TypesRejectionsAndStoredForm) {
    platform::TestEnvironment env;
    // With the station in both tokens the single track becomes query type 2. The same station in
    // the search token alone leaves it at 1.
    auto heardOnStation = std::make_shared<OlderTrack>(*track("t1", "Song", kStationToken));
    heardOnStation->setVariantToken(kStationToken);
    auto textAnswer = list(1, std::nullopt, {track("t1", "Song")});
    // The term is taken from the search_term parameter of the base URL. This list has no search
    // ID, and a text search is still accepted without one.
    textAnswer->setBaseUrl("https://example.invalid/v2/?method=search&search_term=hello");
    auto deep = list(1, "sid", {track("t1", "Song")});
    // Each pass wraps the previous list in a new one, so the track ends up ten lists below the
    // outermost. At that depth it is no longer counted, and the search is rejected as if it had no
    // usable item.
    for (int level = 0; level < 10; ++level) deep = list(9, "sid", {deep});

    // A count of -1 or 0 decides the outcome before the type does. With -1 the blob is not decoded
    // at all, so two plain bytes pass; with 0 the same kind of bytes is rejected, though an empty
    // list is fine. An item lacks its identity when its ID is missing or its title or name is
    // empty.
    const struct {
        const char* name;
        std::int64_t numResults;
        std::uint64_t type;
        platform::Data blob;
        R rejection;
        std::int32_t queryType;
        std::optional<std::string> searchID;
    } cases[] = {
        {"pending audio is not decoded", -1, 1, platform::Data{'a', 'u'}, R::None, 8, std::nullopt},
        {"no result must decode", 0, 1, archive(list(1, "sid", {})), R::None, 9, "sid"},
        {"no result that does not decode", 0, 1, platform::Data{'x'}, R::BadBlob, 0, std::nullopt},
        {"one track", 1, 1, archive(list(1, "sid", {track("t1", "Song")})), R::None, 1, "sid"},
        {"two tracks are sung", 2, 1, archive(list(1, "sid", {track("t1", "A"), track("t2", "B")})), R::None, 3, "sid"},
        {"station in both tokens", 1, 1, archive(list(1, "sid", {heardOnStation})), R::None, 2, "sid"},
        {"station in the search token only", 1, 1, archive(list(1, "sid", {track("t1", "Song", kStationToken)})), R::None, 1,
         "sid"},
        {"say", 1, 2, archive(list(1, "sid", {track("t1", "Song")})), R::None, 4, "sid"},
        {"text keeps one search term", 1, 3, archive(textAnswer), R::None, 5, std::nullopt},
        {"text without a search term", 1, 3, archive(list(1, "sid", {track("t1", "Song")})), R::MissingSearchTerm, 5,
         std::nullopt},
        {"unknown type", 1, 0, archive(list(1, "sid", {track("t1", "Song")})), R::BadType, 0, std::nullopt},
        {"no search ID", 1, 1, archive(list(1, std::nullopt, {track("t1", "Song")})), R::MissingSearchID, 1, std::nullopt},
        {"every item lacks its identity", 2, 1,
         archive(list(1, "sid", {track(std::nullopt, "A"), track("t2", ""), PeravoArtist::initWithId("a", "", {}, {})})),
         R::BadItemID, 3, std::nullopt},
        {"items nested ten levels down do not count", 1, 2, archive(deep), R::BadItemID, 4, std::nullopt},
    };
    for (const auto& c : cases) {
        auto out = PRVFormat2SearchConversion::convert(c.numResults, c.type, c.blob);
        EXPECT_EQ(out.rejection, c.rejection) << c.name;
        // A rejected search is checked for its reason only, so the query type and search ID in
        // those rows are not compared.
        if (c.rejection != R::None) continue;
        EXPECT_EQ(out.queryType, c.queryType) << c.name;
        EXPECT_EQ(out.listSearchID, c.searchID) << c.name;
        // Types 8 and 9 have no results to rewrite, so the blob must equal the input byte for
        // byte. The other types are decoded again below, since their blob may differ from the
        // input.
        if (c.queryType >= 8) {
            EXPECT_EQ(out.blob, c.blob) << c.name << ": kept as it came";
            continue;
        }
        // What the history store reads back.
        auto stored = decodedList(out.blob);
        ASSERT_TRUE(stored) << c.name;
        EXPECT_GE(PRVFormat2SearchConversion::countOfItemsInList(*stored), 1u) << c.name;
    }

    auto text = decodedList(PRVFormat2SearchConversion::convert(1, 3, archive(textAnswer)).blob);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->contentType(), 8u) << "the stored blob of a text search is one search term";
    EXPECT_EQ(text->count(), 1u);
}

TEST(Format2SearchConversion, PurgeKeepsItemsWithTheirIdentity) {
    platform::TestEnvironment env;
    // One track of three is complete: the second has no ID and the third no title.
    auto inner = list(1, "sid", {track("t1", "Song"), track(std::nullopt, "No ID"), track("t3", std::nullopt)});
    auto outer = list(9, "sid", {inner, list(2, "sid", {PeravoArtist::initWithId("a1", "Band", {}, {})})});
    // The purge works in place through nested lists and returns how many items it removed. The
    // count afterwards is 2, for track t1 and artist a1, so the lists themselves are not counted.
    EXPECT_EQ(PRVFormat2SearchConversion::purgeItemsMissingIDFromList(*outer), 2u);
    EXPECT_EQ(PRVFormat2SearchConversion::countOfItemsInList(*outer), 2u);
    EXPECT_EQ(inner->count(), 1u);
}
