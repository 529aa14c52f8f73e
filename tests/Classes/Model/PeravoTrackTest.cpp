/*
 * Checks the track model from each of its sources: streamed XML, attribute dictionaries, element
 * trees, and archives old and new. XML goes through the shared fixtures, where a holder object
 * starts a track on its opening tag and the track then takes over the parser until its element
 * closes. The other tests act on finished tracks: service IDs, lyrics previews, merging, playback
 * information, grouped lists and links. Expected values are mostly literals, so a change to
 * trimming, defaults or archive keys shows up here first.
 */
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoAlignedLyrics.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoRecording.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/Model/VQDPeravoData.h"
#include "Classes/net/VQDDataElement.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/TestEnvironment.h"

#include "ItemKindFixtures.h"

#include <gtest/gtest.h>

using namespace itemfixtures;

namespace {

// The holder collects each finished track in items and records in seen the element names it was
// handed itself, which shows where the track took the parser over and gave it back. Each track
// gets "tok" as its search token.
std::shared_ptr<Outer<PeravoTrack>> parseTracks(std::string_view xml) {
    return parse<PeravoTrack>(xml, "track", [](const platform::XMLAttributes& a, platform::XMLParser& p) {
        return PeravoTrack::initWithAttributes(a, "tok", &p);
    });
}

// Gives the first track, or null when the XML held none. The shared pointer keeps the track alive
// after the holder is gone.
std::shared_ptr<PeravoTrack> track(std::string_view xml) {
    auto outer = parseTracks(xml);
    return outer->items.empty() ? nullptr : outer->items[0];
}

std::string lines(int count, int width) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(std::size_t(width - 1), char('a' + i % 26)) + "\n";
    return text;
}

// An archive as older versions wrote a track: one artist in flat keys, a raw release date.
class OlderTrack : public platform::Archivable {
public:
    // The archive carries this name, so decoding it builds a real PeravoTrack and runs that
    // class's decoder over the keys written below.
    std::string className() const override { return "PeravoTrack"; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override {
        coder.encodeString("7", "trackId");
        coder.encodeString("N", "artistName");
        coder.encodeString("A1", "artistId");
        coder.encodeString("img", "artistImageUrl");
        coder.encodeInt32(4, "similarArtistsCount");
        coder.encodeString("2009-03", "albumReleaseDate");
        coder.encodeString("v", "variantToken");
        coder.encodeObject(platform::ArchiveNode::fromObjects(std::vector<std::shared_ptr<PeravoRecording>>{}), "recordings");
    }
    // Left empty because the archive names PeravoTrack, so this class is written but not read
    // back.
    void initWithCoder(platform::KeyedUnarchiver&) override {}
};

} // namespace

// Runs one track through its child elements, mixing ones that must be kept with ones that must be
// dropped: an artist without a name, an id ahead of the ids element, and a recording without an
// ID.
TEST(PeravoTrack, LegacyElementAndItsChildren) {
    auto outer = parseTracks(R"(<r><id type="early"/><track track_id=" 9 " track_name="  " play_time=" 3:01 "
        album_date="2009-03" album_name="Alb" artist_display_name="Duo" has_recommended_tracks="yes">
          <artist artist_name=""><external_link section="1" url="http://x/"/><artist artist_name="inner"/></artist>
          <artist artist_id="a1" artist_name="Ann" artist_primary_image="ai"><image url="z"/></artist>
          <id type="lost"/><ids/><id type="spotify" id="S"/>
          <recording recording_id=" r1 "><user username="singer"/></recording><recording/>
          <external_link section="2" url="http://y/"/><toolbar_player_option title="p"/>
          <lyrics>one &amp; two<b/> three</lyrics><aligned_lyrics><lyric start="1.5" text="L"/></aligned_lyrics>
          <station station_id="55" title="Mix"/><tag text="t"/>
        </track><after/></r>)");
    ASSERT_EQ(outer->items.size(), 1u);
    // The id before the track and the element after it reach the holder; nothing inside the track
    // does. An "id" more in this list would mean that the track let go of the parser too early.
    EXPECT_EQ(outer->seen, (std::vector<std::string>{"r", "id", "after"}));
    const auto& t = *outer->items[0];
    // The ID is trimmed and a name of nothing but spaces counts as absent, while the play time
    // keeps its spaces.
    EXPECT_EQ(t.trackId(), "9");
    EXPECT_FALSE(t.title());
    EXPECT_EQ(t.playTime(), " 3:01 ");
    // XML tracks store the release date already in long form, so the expectation goes through the
    // same formatter instead of a literal.
    EXPECT_EQ(t.albumReleaseDate(), stringByLongFormattingDateString_vqf("2009-03"));
    EXPECT_TRUE(t.hasRecommendedTracks());
    // An artist with an empty name is dropped along with everything nested in it, including the
    // inner artist, which does have a name.
    EXPECT_EQ(t.artistNames(), std::vector<std::string>{"Ann"});
    EXPECT_EQ(t.artistImageUrl(), "ai");
    ASSERT_TRUE(t.ids());
    // Entries count only once the ids element has been met, so the "lost" one before it is ignored
    // and the spotify one after it is kept, though it is a sibling and not a child.
    ASSERT_EQ(t.ids()->size(), 1u);
    ASSERT_EQ(t.recordings().size(), 1u);
    EXPECT_EQ(t.recordings()[0]->username(), "singer");
    EXPECT_EQ(t.externalLinks().size(), 1u); // the nameless artist's link is not the track's
    EXPECT_EQ(t.externalPlayerLinks().size(), 1u);
    // The text arrives in pieces around the reference and the b element. The pieces are joined,
    // with the space before "three" kept.
    EXPECT_EQ(t.lyricsFull(), "one & two three");
    // The flag must be down again after the closing tag, or text of later elements could be taken
    // for lyrics.
    EXPECT_FALSE(t.parsingLyrics());
    ASSERT_TRUE(t.lyricsAligned());
    ASSERT_TRUE(t.station());
    EXPECT_EQ(t.station()->siteId(), "55");
    EXPECT_TRUE(t.tag());
    EXPECT_EQ(t.searchToken(), "tok");
    EXPECT_EQ(t.itemType(), 1u);
    EXPECT_EQ(t.GALoggerItemString(), "track_9");

    // An empty lyrics element gives empty text, while a missing one gives no text at all. The two
    // must stay distinguishable.
    EXPECT_EQ(track("<track><lyrics/></track>")->lyricsFull(), "");
    EXPECT_FALSE(track("<track/>")->lyricsFull());
    // A null parser is allowed when there are no children to read. Without an ID the logger string
    // falls back to "unknown".
    EXPECT_EQ(PeravoTrack::initWithAttributes({}, std::nullopt, nullptr)->GALoggerItemString(), "track_unknown");
}

// What the track, its links, tag and ad keep of a page is the text the references stand for, and
// each one's own, however the element before it read.
TEST(PeravoTrack, TextsOfThePageArriveWithTheirReferencesReplaced) {
    auto t = track(R"(<track track_id="a&amp;b" artist_display_name="&#x26;&#233; " album_name="">
        <external_link id="&#49;" url="http://x/?a=1&amp;b=2" title="&lt;t&gt;"/><external_link url="http://y/" title=""/>
        <tag text="&quot;New&quot;"><ad_tracking id="ad&amp;1"><click_url url="c?a&amp;b"/></ad_tracking></tag></track>)");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->trackId(), "a&b");
    // The hexadecimal reference gives an ampersand and the decimal one an e with acute accent; the
    // space behind them is trimmed.
    EXPECT_EQ(t->artistDisplayName(), "&\u00e9");
    EXPECT_FALSE(t->albumName());
    ASSERT_EQ(t->externalLinks().size(), 2u);
    const auto& first = *t->externalLinks()[0];
    EXPECT_EQ(first.ID(), "1");
    EXPECT_EQ(first.actionURLString(), "http://x/?a=1&b=2");
    EXPECT_EQ(first.title(), "<t>");
    // The raw dictionary kept by the link holds the replaced text as well, so it agrees with the
    // getters.
    EXPECT_EQ(first.attributeDict(), (platform::Dictionary{{"id", "1"}, {"url", "http://x/?a=1&b=2"}, {"title", "<t>"}}));
    const auto& second = *t->externalLinks()[1];
    // The second link has no id and an empty title. If anything carried over from the first link,
    // "1" or "<t>" would appear here.
    EXPECT_FALSE(second.ID());
    EXPECT_EQ(second.actionURLString(), "http://y/");
    EXPECT_FALSE(second.title());
    ASSERT_TRUE(t->tag());
    EXPECT_EQ(t->tag()->text(), "\"New\"");
    ASSERT_TRUE(t->tag()->ad());
    EXPECT_EQ(t->tag()->ad()->adId(), "ad&1");
    EXPECT_EQ(t->tag()->ad()->clickURLStrings(), std::vector<std::string>{"c?a&b"});
}

// Every attribute of the track's own tag lands in its field, the presentation hints included;
// texts few tracks carry read as none until set, and can be set and cleared again.
TEST(PeravoTrack, EveryOwnAttributeAndTheRarelySetTexts) {
    // Nearly every value is distinct, so two swapped fields cannot pass unnoticed. The attribute
    // named unknown must be ignored without disturbing the rest.
    auto t = track(R"(<track has_recommended_tracks="1" track_id="i" track_name="n" artist_display_name=" d "
        audio_preview_url="p" album_id="ai" album_name="an" album_primary_image="im" play_time="pt" video_url="v"
        purchase_url="b" lyrics_url="l" popularity_score="7" popularity_trending="-2" lyrics_provider="lp"
        album_date="2009-03" spotify_id="s" social_posts_position="top" social_posts_title="st"
        social_posts_token="sk" social_posts_lines="3" social_posts_available="9" social_posts_shown="4"
        autoplay="yes" social_posts_more_url="m" unknown="u"/>)");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->hasRecommendedTracks());
    // Comparing whole lists shows all wrong fields in one failure. The getters and the literals
    // must be kept in the same order.
    EXPECT_EQ(
        std::vector<std::optional<std::string>>({t->trackId(), t->title(), t->artistDisplayName(), t->previewUrl(), t->albumId(),
                                                 t->albumName(), t->albumImageUrl(), t->playTime(), t->youtubeUrlLookupUrl(),
                                                 t->itmsUrl(), t->lyricsUrl(), t->lyricsProvider(), t->spotifyId()}),
        std::vector<std::optional<std::string>>({"i", "n", "d", "p", "ai", "an", "im", "pt", "v", "b", "l", "lp", "s"}));
    EXPECT_EQ(t->albumReleaseDate(), stringByLongFormattingDateString_vqf("2009-03"));
    EXPECT_EQ(t->popularity(), 7u);
    EXPECT_EQ(t->popularity_trending(), -2);
    ASSERT_TRUE(t->itemPresentation());
    const VQDItemPresentation& p = *t->itemPresentation();
    // The position word becomes an enum value and the word "yes" becomes 1, so all five hints can
    // be compared as plain numbers.
    EXPECT_EQ(std::vector<std::uint64_t>({p.socialPostsPosition(), p.socialPostsLinesShown(), p.socialPostsAvailableCount(),
                                          p.socialPostsShownCount(), p.autoplayPreview()}),
              std::vector<std::uint64_t>({VQDItemPresentation::Top, 3, 9, 4, 1}));
    EXPECT_EQ(std::vector<std::optional<std::string>>({p.socialPostsTitle(), p.socialPostsToken(), p.socialPostsMoreURLString()}),
              std::vector<std::optional<std::string>>({"st", "sk", "m"}));

    auto bare = track(R"(<track track_id="i" track_name="n"/>)");
    EXPECT_FALSE(bare->playTime());
    EXPECT_FALSE(bare->searchId());
    // Without any presentation attribute, the track's hints compare equal to default-built ones.
    EXPECT_EQ(bare->itemPresentation(), VQDItemPresentation());
    // Clearing a text that was never set must do nothing. Further down, one of two set texts is
    // cleared to show that the other is untouched.
    bare->setSearchId(std::nullopt);
    EXPECT_FALSE(bare->searchId());
    bare->setSearchId("q");
    bare->setVariantToken("v");
    EXPECT_EQ(bare->searchId(), "q");
    EXPECT_EQ(bare->variantToken(), "v");
    EXPECT_FALSE(bare->lyricsMatch());
    bare->setSearchId(std::nullopt);
    EXPECT_FALSE(bare->searchId());
    EXPECT_EQ(bare->variantToken(), "v");
}

// The default stands in only for an absent attribute. Text that is not a number, such as "x",
// reads as 0 and not as 143, and a given "0" stays 0.
TEST(PeravoTrack, TrendingPopularityDefaultsTo143) {
    struct Case {
        std::optional<std::string> value;
        std::int64_t trending;
    } cases[] = {{std::nullopt, 143}, {"0", 0}, {"12", 12}, {"-3", -3}, {"x", 0}};
    for (const auto& c : cases) {
        platform::Dictionary a{{"track_id", "1"}};
        if (c.value) a["popularity_trending"] = *c.value;
        EXPECT_EQ(PeravoTrack::initWithAttributes(a, std::nullopt, nullptr)->popularity_trending(), c.trending)
            << c.value.value_or("absent");
        // The same cases run through the element tree initializer, because both ways of building a
        // track have to agree on the default.
        auto element = VQDDataElement::dataElementWithName("track", a);
        EXPECT_EQ(
            PeravoTrack::initWithSyncDataElement(*element, nullptr, std::nullopt, false, false, false)->popularity_trending(),
            c.trending);
    }
}

// The entries are searched in document order and the first match wins: Spotify gives "S" from the
// upper-case entry and not "later". An attribute the matching entry lacks, or a service number
// with no name, gives an empty string.
TEST(PeravoTrack, ServiceIdsAreFoundByTypeIgnoringCase) {
    auto t = track(R"(<track><ids><id type="youtube" id="Y"/><id type="SPOTIFY" id="S" uri="u"/><id id="any"/>
        <id type="spotify" id="later"/></ids></track>)");
    struct Case {
        std::int64_t type;
        const char* attribute;
        const char* value;
    } cases[] = {
        {VQDPlayerServiceTypeSpotify, "id", "S"},
        {VQDPlayerServiceTypeSpotify, "uri", "u"},
        {VQDPlayerServiceTypeSpotify, "none", ""},
        {VQDPlayerServiceTypeYouTube, "id", "Y"},
        {VQDPlayerServiceTypeAppleMusic, "id", "any"}, // an entry without a type matches every service
        {99, "id", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(t->attributeValueForPlayerType(c.type, c.attribute), c.value) << c.type;
    // Playlist services have their own numbering: 1 finds the Spotify entry here, while player
    // type 1 is "preview" in the table below.
    EXPECT_EQ(t->attributeValueForPlaylistServiceType(1, "id"), "S");
    EXPECT_EQ(track("<track/>")->attributeValueForPlayerType(VQDPlayerServiceTypeSpotify, "id"), "");

    // These names have mixed case, "youTube" beside "spotify", so comparing them with the type
    // attributes must ignore case. Numbers outside 1 to 6 have no name.
    struct Name {
        std::int64_t type;
        std::optional<std::string> text;
    } names[] = {{1, "preview"}, {2, "library"},    {3, "youTube"},    {4, "Query"},
                 {5, "spotify"}, {6, "applemusic"}, {0, std::nullopt}, {7, std::nullopt}};
    for (const auto& n : names) EXPECT_EQ(VQDPlayerCoordinator::playerTypeStringFromPlayerType(n.type), n.text);
}

TEST(PeravoTrack, LyricsPreview) {
    const std::string thousand = lines(20, 50); // line k holds units 50k to 50k + 49 (its line end)
    const std::string twoHundred = std::string(199, 'x');
    struct Case {
        const char* name;
        std::string lyrics;
        std::uint64_t matchStart, matchEnd;
        std::string preview;
    } cases[] = {
        {"short lyrics are shown whole", std::string(150, 'x'), 0, 0, std::string(150, 'x')},
        {"199 units are shown whole", twoHundred, 0, 0, twoHundred},
        {"without a match: up to the end of the line after the one holding unit 200", thousand, 0, 0, thousand.substr(0, 299)},
        {"a match shows the line before it and the line after it", thousand, 420, 430, thousand.substr(350, 149)},
        {"a match in the second line starts after the first line end", thousand, 60, 70, thousand.substr(50, 99)},
        {"a match end past the lyrics runs to the last unit", thousand, 0, 5000, thousand.substr(0, 999)},
        {"a start past its end gives no text", thousand, 990, 10, ""},
        {"blank lines collapse", "a\n\nb\r\n\r\nc\n" + std::string(250, 'x') + "\ntail\nmore", 0, 0,
         "a\nb\r\nc\n" + std::string(250, 'x') + "\ntail"},
    };
    for (const auto& c : cases) {
        // A fresh track for each case, so that no lyrics or match positions carry over from the
        // one before.
        auto t = PeravoTrack::initWithAttributes({}, std::nullopt, nullptr);
        t->setLyricsFull(c.lyrics);
        t->setLyricsMatchStart(c.matchStart);
        t->setLyricsMatchEnd(c.matchEnd);
        EXPECT_EQ(t->lyricsPreview(), c.preview) << c.name;
    }
    // Without lyrics there is no preview, which differs from the empty preview of a start past its
    // end.
    EXPECT_FALSE(PeravoTrack::initWithAttributes({}, std::nullopt, nullptr)->lyricsPreview());

    // Positions count UTF-16 units: a character of two units (four bytes) before unit 200 moves the cut.
    auto wide = PeravoTrack::initWithAttributes({}, std::nullopt, nullptr);
    // The first character takes two units, so the first newline is unit 199 and unit 200 opens the
    // line of y; the line after it, "zz", is the last one shown. Counted in bytes, that newline
    // would be at 201 and the preview would stop one line earlier.
    std::string text = "\xF0\x9F\x8E\xB5" + std::string(197, 'x') + "\n" + std::string(300, 'y') + "\n" + "zz\nend\n";
    wide->setLyricsFull(text);
    EXPECT_EQ(wide->lyricsPreview(), "\xF0\x9F\x8E\xB5" + std::string(197, 'x') + "\n" + std::string(300, 'y') + "\nzz");

    // With no lyrics element, the full text is made from the aligned lines joined by newlines. The
    // line without a start time is included too.
    auto aligned = track(R"(<track><aligned_lyrics><lyric start="1" text="A"/><lyric text="B"/></aligned_lyrics></track>)");
    EXPECT_EQ(aligned->lyricsFull(), "A\nB");
}

// Archives already stored on devices are read by these key names and this class name, so both are
// pinned literally. Renaming a key here without still reading the old one would lose that field
// for existing data.
TEST(PeravoTrack, ArchiveKeepsItsKeysAndClassName) {
    auto t = track(R"(<track track_id="9" track_name="T" artist_display_name="D" audio_preview_url="p" album_id="al"
        album_name="An" album_primary_image="ai" video_url="v" purchase_url="s" lyrics_url="l" popularity_score="7"
        popularity_trending="-2" lyrics_provider="lp" album_date="2009-03-10" spotify_id="sp" play_time="1">
        <artist artist_id="a" artist_name="N"/><recording recording_id="r"/><external_link section="1" url="http://x/"/>
        <toolbar_player_option title="o"/><lyrics>words</lyrics><aligned_lyrics><lyric start="1" text="w"/></aligned_lyrics>
        <station station_id="5"/><ids/><id type="spotify" id="S"/><tag text="t"/></track>)");
    // No attribute in the XML above sets these two, so they are set by hand to give the copy
    // something to carry.
    t->setSearchId("sid");
    t->setCloudUID("cloud");
    platform::Data archive;
    auto copy = roundTrip(t, &archive);
    ASSERT_TRUE(copy);
    auto root = rootEntry(archive);
    EXPECT_EQ(root.className, "PeravoTrack");
    // The whole set is compared, so a key that is added fails the test just like one that goes
    // missing.
    EXPECT_EQ(root.keys, (std::set<std::string>{"trackId",
                                                "title",
                                                "previewUrl",
                                                "albumId",
                                                "albumName",
                                                "albumImageUrl",
                                                "artists",
                                                "recordings",
                                                "youtubeUrlLookupUrl",
                                                "itmsUrl",
                                                "lyricsUrl",
                                                "lyricsFull",
                                                "lyricsAligned",
                                                "albumReleaseDate",
                                                "popularity",
                                                "popularity_trending",
                                                "externalLinks",
                                                "externalPlayerLinks",
                                                "hasRecommendedTracks",
                                                "lyricsProvider",
                                                "station",
                                                "searchId",
                                                "spotifyId",
                                                "cloudUID",
                                                "searchToken",
                                                "artistDisplayName",
                                                "ids"}));
    EXPECT_EQ(copy->trackId(), "9");
    EXPECT_EQ(copy->title(), "T");
    EXPECT_EQ(copy->artistDisplayName(), "D");
    // The stored date is already in long form, and decoding must leave it as it is. The same key
    // can also hold a raw date, as the test with the older archive shows.
    EXPECT_EQ(copy->albumReleaseDate(), t->albumReleaseDate());
    EXPECT_EQ(copy->popularity(), 7u);
    EXPECT_EQ(copy->popularity_trending(), -2);
    EXPECT_EQ(copy->artistName(), "N");
    EXPECT_EQ(copy->recordings().size(), 1u);
    EXPECT_EQ(copy->externalLinks().size(), 1u);
    EXPECT_EQ(copy->externalPlayerLinks().size(), 1u);
    EXPECT_EQ(copy->lyricsFull(), "words");
    ASSERT_TRUE(copy->lyricsAligned());
    ASSERT_TRUE(copy->station());
    EXPECT_EQ(copy->attributeValueForPlayerType(VQDPlayerServiceTypeSpotify, "id"), "S");
    EXPECT_EQ(copy->searchId(), "sid");
    EXPECT_EQ(copy->cloudUID(), "cloud");
    EXPECT_EQ(copy->searchToken(), "tok");
    EXPECT_EQ(copy->spotifyId(), "sp");
    EXPECT_FALSE(copy->playTime()); // not archived
    EXPECT_FALSE(copy->tag());

    // A lyrics match is archived under its own class name with three more keys, yet reports the
    // same item type as a track. Its text is trimmed like other attributes.
    auto match = PeravoLyricsMatch::initWithAttributes({{"track_id", "m"},
                                                        {"lyrics_match", " line "},
                                                        {"lyrics_match_start_position", "12"},
                                                        {"lyrics_match_end_position", "40"}},
                                                       std::nullopt, nullptr);
    auto matchCopy = roundTrip(match, &archive);
    ASSERT_TRUE(matchCopy);
    // The archive buffer was overwritten by the second round trip, so the root entry has to be
    // read again.
    root = rootEntry(archive);
    EXPECT_EQ(root.className, "PeravoLyricsMatch");
    EXPECT_TRUE(root.keys.count("lyricsMatch") && root.keys.count("lyricsMatchStart") && root.keys.count("lyricsMatchEnd"));
    EXPECT_EQ(matchCopy->lyricsMatch(), "line");
    EXPECT_EQ(matchCopy->lyricsMatchStart(), 12u);
    EXPECT_EQ(matchCopy->lyricsMatchEnd(), 40u);
    EXPECT_EQ(matchCopy->itemType(), 1u);
}

TEST(PeravoTrack, OlderArchivesGiveTheirArtistAndLongDate) {
    // A static local registers the class once per process, even if the test is repeated. The
    // registered name differs from the one className() writes, so the real PeravoTrack stays the
    // class that decodes the archive.
    static const bool registered = platform::ArchivableRegistry::registerClass<OlderTrack>("OlderTrackForTest");
    (void)registered;
    auto data = platform::KeyedArchiver::archivedData(platform::ArchiveNode(std::make_shared<OlderTrack>()));
    auto decoded = platform::KeyedUnarchiver::unarchiveObject(data, PeravoItemList::archivableClasses());
    ASSERT_TRUE(decoded.ok());
    auto t = std::dynamic_pointer_cast<PeravoTrack>(*decoded);
    ASSERT_TRUE(t);
    // The flat artist keys are folded into a single artist object, which then answers for name, ID
    // and image. The similar artist ID is taken from the same artist, with the count stored beside
    // it.
    ASSERT_EQ(t->artists().size(), 1u);
    EXPECT_EQ(t->artistName(), "N");
    EXPECT_EQ(t->firstArtistId(), "A1");
    EXPECT_EQ(t->artistImageUrl(), "img");
    EXPECT_EQ(t->similarArtistId(), "A1");
    EXPECT_EQ(t->similarArtistCount(), 4u);
    // The raw "2009-03" is put into long form while decoding, so older and newer archives read
    // alike.
    EXPECT_EQ(t->albumReleaseDate(), stringByLongFormattingDateString_vqf("2009-03"));
    EXPECT_EQ(t->variantToken(), "v");
}

// Both tracks carry conflicting values, so each check shows which side wins. The ID, store URL,
// popularity, search ID, aligned lyrics and station stay; title, album, artist and the gotMoreInfo
// flag come from the other track.
TEST(PeravoTrack, MergeTakesTheOthersDataButKeepsIdentity) {
    auto mine = track(R"(<track track_id="1" track_name="Old" purchase_url="store" popularity_score="5" album_name="A">
        <aligned_lyrics><lyric start="1" text="mine"/></aligned_lyrics><station station_id="s1"/>
        <recording recording_id="r1"/></track>)");
    mine->setSearchId("keep");
    auto other = track(R"(<track track_id="2" album_name="B" popularity_score="9">
        <aligned_lyrics><lyric start="1" text="theirs"/></aligned_lyrics><recording recording_id="r2"/>
        <recording recording_id="r3"/><artist artist_name="X"/></track>)");
    other->setGotMoreInfo(true);
    mine->mergeWithItem(other.get(), false);
    EXPECT_EQ(mine->trackId(), "1");
    // The title is taken over even when the other track has none, so merging with a sparse track
    // can empty it.
    EXPECT_FALSE(mine->title());
    EXPECT_EQ(mine->itmsUrl(), "store");
    EXPECT_EQ(mine->albumName(), "B");
    EXPECT_EQ(mine->popularity(), 5u);
    EXPECT_EQ(mine->searchId(), "keep");
    EXPECT_EQ(mine->lyricsAligned()->lines(), std::vector<std::string>{"mine"});
    EXPECT_EQ(mine->station()->siteId(), "s1");
    EXPECT_EQ(mine->recordings().size(), 1u);
    EXPECT_EQ(mine->artistName(), "X");
    EXPECT_TRUE(mine->gotMoreInfo());
    // With the flag set, the recordings are replaced and not appended: one of its own and two of
    // the other would make three, but two remain.
    mine->mergeWithItem(other.get(), true);
    EXPECT_EQ(mine->recordings().size(), 2u);
    // A null item is accepted and leaves the track as it was.
    mine->mergeWithItem(nullptr, true);
    EXPECT_EQ(mine->recordings().size(), 2u);

    auto copy = PeravoTrack::initWithItem(*other);
    EXPECT_EQ(copy->trackId(), "2");
    EXPECT_EQ(copy->lyricsAligned()->lines(), std::vector<std::string>{"theirs"});
    // Building from another track copies its ID and aligned lyrics but leaves the recordings
    // behind. The two still count as equal, so equality does not look at recordings.
    EXPECT_TRUE(copy->recordings().empty());
    EXPECT_TRUE(copy->isEqual(*other));
    EXPECT_FALSE(copy->isEqual(*mine));

    auto known = PeravoTrack::initWithTrackId("k", "T", "Artist", "Album", "ai", "", "tok");
    EXPECT_EQ(known->artistName(), "Artist");
    EXPECT_EQ(known->artworkImageURL(), "ai"); // an empty album image gives way to the artist's
    EXPECT_EQ(known->searchToken(), "tok");
}

// History records come as an element tree and not as a parser stream. The main artist stands in
// the track's own attributes and again in the artists list, so the reader has to avoid listing
// that artist twice.
TEST(PeravoTrack, HistoryRecordElement) {
    auto element = VQDDataElement::dataElementWithName(
        "track",
        platform::Dictionary{
            {"track_id", " t1 "}, {"track_name", "T"}, {"artist_id", "A"}, {"artist_name", "Main"}, {"album_date", "2009-03"}});
    auto artists = VQDDataElement::dataElementWithName("artists");
    artists->addElement(VQDDataElement::dataElementWithName(
        "artist", platform::Dictionary{{"artist_id", "A"}, {"artist_name", "Main"}, {"artist_primary_image", "img"}}));
    artists->addElement(
        VQDDataElement::dataElementWithName("artist", platform::Dictionary{{"artist_id", "B"}, {"artist_name", "Other"}}));
    element->addElement(artists);
    auto recordings = VQDDataElement::dataElementWithName("recordings");
    recordings->addElement(VQDDataElement::dataElementWithName("recording", platform::Dictionary{{"recording_id", "r"}}));
    element->addElement(recordings);
    auto station = PeravoWebSite::initWithStationID("9");

    // With all three flags on, the nested lists are read too. The station is passed in by the
    // caller and kept as the same object.
    auto full = PeravoTrack::initWithSyncDataElement(*element, station, "tok", true, true, true);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->trackId(), "t1");
    EXPECT_EQ(full->albumReleaseDate(), "2009-03"); // kept as written
    // "Main" appears once: the list entry with the same ID only adds its image to the artist
    // already made from the attributes.
    EXPECT_EQ(full->artistNames(), (std::vector<std::string>{"Main", "Other"}));
    EXPECT_EQ(full->artistImageUrl(), "img"); // merged into the main artist
    EXPECT_EQ(full->recordings().size(), 1u);
    EXPECT_TRUE(full->externalLinks().empty());
    EXPECT_EQ(full->station(), station);
    EXPECT_FALSE(full->ids());

    // With the flags off only the track's own attributes count, which still give the main artist.
    auto bare = PeravoTrack::initWithSyncDataElement(*element, nullptr, std::nullopt, false, false, false);
    EXPECT_EQ(bare->artistNames(), std::vector<std::string>{"Main"});
    EXPECT_TRUE(bare->recordings().empty());
    // A blank ID gives no track at all here, whereas initWithAttributes accepts an empty
    // dictionary.
    EXPECT_FALSE(PeravoTrack::initWithSyncDataElement(
        *VQDDataElement::dataElementWithName("track", platform::Dictionary{{"track_id", "  "}}), nullptr, std::nullopt, true,
        true, true));
}

// The token must be a JSON object whose station_id is a non-empty string. A number, an array, text
// that is not JSON and a missing token all give no ID instead of an error.
TEST(PeravoTrack, StationIdFromSearchToken) {
    struct Case {
        std::optional<std::string> token;
        std::optional<std::string> id;
    } cases[] = {
        {R"({"station_id":"42"})", "42"},    {R"({"station_id":""})", std::nullopt}, {R"({"station_id":42})", std::nullopt},
        {R"(["station_id"])", std::nullopt}, {"station_id=42", std::nullopt},        {R"({"other":"1"})", std::nullopt},
        {std::nullopt, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(PeravoTrack::stationIDFromToken(c.token), c.id) << c.token.value_or("none");
    // The instance methods each read their own token: the search token is set here and the variant
    // token is not, so only the first gives an ID.
    auto t = PeravoTrack::initWithAttributes({}, R"({"station_id":"7"})", nullptr);
    EXPECT_EQ(t->stationIDFromSearchToken(), "7");
    EXPECT_FALSE(t->stationIDFromVariantToken());
}

TEST(PeravoTrack, NowPlayingInformation) {
    // Supplies the main queue that drain() empties further down, so that the delayed completion
    // can run inside the test.
    platform::TestEnvironment env;
    auto t = PeravoTrack::initWithAttributes({{"track_name", "T"}, {"artist_display_name", "D"}}, std::nullopt, nullptr);
    auto info = t->nowPlayingInfo(nullptr);
    ASSERT_TRUE(info);
    // The display name serves as both artist and album artist. The missing album leaves its key
    // out of the dictionary instead of storing an empty text.
    EXPECT_EQ(std::get<std::string>(info->at(VQDNowPlayingPropertyTitle)), "T");
    EXPECT_EQ(std::get<std::string>(info->at(VQDNowPlayingPropertyArtist)), "D");
    EXPECT_EQ(std::get<std::string>(info->at(VQDNowPlayingPropertyAlbumArtist)), "D");
    EXPECT_FALSE(info->count(VQDNowPlayingPropertyAlbumTitle));
    // A track with neither title nor artist gives no information at all, not an empty dictionary.
    EXPECT_FALSE(PeravoTrack::initWithAttributes({}, std::nullopt, nullptr)->nowPlayingInfo(nullptr));

    // Without an image the completion still comes, later, on the main queue.
    int calls = 0;
    t->nowPlayingInfo([&](const VQDNowPlayingDictionary& completed) {
        ++calls;
        // Title, artist and album artist make three entries; no artwork entry is added.
        EXPECT_EQ(completed.size(), 3u);
    });
    // Still 0 before the queue is drained, so callers can rely on the completion not running
    // inside their own call.
    EXPECT_EQ(calls, 0);
    env.drain();
    EXPECT_EQ(calls, 1);
}

// The three grouped tracks become a single list entry. Its preview is "p2", the first one present
// since track 1 has none, and its recordings are collected from tracks 2 and 3. The search ID
// comes from the root element.
TEST(PeravoTrack, GroupedListsAndTopItems) {
    auto list = VQDPeravoData::peravoListFromXmlData(
        bytes("<corvane search_id='S'><tracks_grouped><tracks><artist_name_group/><track track_id='1'/>"
              "<track track_id='2' audio_preview_url='p2'><recording recording_id='a'/></track>"
              "<track track_id='3' audio_preview_url='p3'><recording recording_id='b'/></track></tracks></tracks_grouped>"
              "</corvane>"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 1u);
    auto head = std::dynamic_pointer_cast<PeravoTrack>(list->objectAtIndex(0));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->previewUrl(), "p2");
    EXPECT_EQ(head->recordings().size(), 2u);
    EXPECT_EQ(head->searchId(), "S");

    auto lists = VQDPeravoData::peravoListFromXmlData(
        bytes("<corvane><tracks><track track_id='1' track_name='T'><artist artist_name='A'/></track><track track_id='2'/>"
              "</tracks><albums><album album_id='9' album_name='Al'/></albums></corvane>"));
    ASSERT_TRUE(lists);
    std::vector<std::string> seen;
    // The index runs on across the lists, so the album gets 2 after tracks 0 and 1. The last
    // argument can stop the walk and is left alone here. A missing title or artist is written as
    // "(null)", and an album gives its name alone.
    lists->enumerateTopItemsUsingBlock([&](const std::string& text, const std::string& id, std::uint64_t index, bool&) {
        seen.push_back(std::to_string(index) + ":" + text + ":" + id);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"0:T - A:1", "1:(null) - (null):2", "2:Al:9"}));
}

// A space becomes a plus sign, an ampersand %26 and an equals sign %3D. Left raw, the ampersand
// would end the parameter and "c=d" would read as another one. A plain "42" passes unchanged.
TEST(PeravoTrack, ServerIdsAreEncodedInLinks) {
    auto t = PeravoTrack::initWithAttributes({{"track_id", "a b&c=d"}}, std::nullopt, nullptr);
    EXPECT_EQ(VQDPeravoData::getPeravoUrlForItem(t.get()), "http://www.varnello.net/?t=a+b%26c%3Dd");
    EXPECT_EQ(VQDPeravoData::logIdOfItem(t.get()), "&track_id=a+b%26c%3Dd");
    EXPECT_EQ(VQDPeravoData::shortLogIdOfItem(t.get()), "&t=a+b%26c%3Dd");
    EXPECT_EQ(
        VQDPeravoData::getPeravoUrlForItem(PeravoTrack::initWithAttributes({{"track_id", "42"}}, std::nullopt, nullptr).get()),
        "http://www.varnello.net/?t=42");
}
