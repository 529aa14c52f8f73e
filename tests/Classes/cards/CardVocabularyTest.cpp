/*
 * Pins down how the words a server sends become card types, variants, page types, link targets,
 * border styles and colours, and which class names belong to each card type. The tables list the
 * expected rows, and the tests walk them through the utility class and through the page classes
 * that offer the same lookups, so the two routes must agree. Card, variant and page words must
 * match to the letter, and other input gives 0, a number no row uses. One test also swaps a maker
 * in the shared class registry and has to put the real one back.
 */
#include "Classes/Model/VQFDataXMLServerClientUtility.h"
#include "Classes/cardkinds/item/VQFTextCardContentDataSource.h"
#include "Classes/cards/VQFCardContentDataSource.h"
#include "Classes/cards/VQFCardContentDataSourceRegistry.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/cards/VQUPageManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using U = VQFDataXMLServerClientUtility;

// The server words and class names of the card and page vocabularies, row by row.
struct CardRow {
    VQFCardType type;
    // Different words may mean the same type, as "image_card" and "feed_image_card" both give 2,
    // so each word is tested by itself while the class names are tested once per row.
    std::vector<std::string> words;
    const char* controller;
    // Not unique to a row: types 13, 14 and 20 share one content class, though 20 has a controller
    // of its own.
    const char* content;
};
// The numbers run from 1 to 59 without a gap, which is why the test below takes 0 and 60 as the
// nearest numbers outside. A new type needs its row here and a new upper bound there.
const CardRow kCardRows[] = {
    {1, {"text_card"}, "VQUTextCardController", "VQFTextCardContentDataSource"},
    {2, {"image_card", "feed_image_card"}, "VQUImageCardController", "VQFImageCardContentDataSource"},
    {3, {"custom_image_top"}, "VQUCustomCardController", "VQFCustomCardContentDataSource"},
    {4, {"custom_image_right"}, "VQUCustomCardController", "VQFCustomCardContentDataSource"},
    {5, {"single_artist"}, "VQUSingleArtistCardController", "VQFSingleArtistCardContentDataSource"},
    {6, {"multiple_artist"}, "VQUMultipleArtistCardController", "VQFMultipleArtistCardContentDataSource"},
    {7, {"videos"}, "VQUVideoCardController", "VQFVideoCardContentDataSource"},
    {8, {"tip_card_video"}, "VQUVideoTipCardController", "VQFVideoCardContentDataSource"},
    {9, {"tip_card_external_image"}, "VQUExpandableTipCardController", "VQFExternalImageTipContentDataSource"},
    {10, {"tip_card_expand"}, "VQUExpandableTipCardController", "VQFExpandTipContentDataSource"},
    {11, {"tip_card_external_text"}, "VQUExpandableTipCardController", "VQFExternalTipContentDataSource"},
    {12, {"sidescrolling_panel_card"}, "VQUPanelCardController", "VQFPanelContentDataSource"},
    {13, {"premium_row_single"}, "VQUPremiumRowGroupCardController", "VQFPremiumRowsContentDataSource"},
    {14, {"premium_row_group"}, "VQUPremiumRowGroupCardController", "VQFPremiumRowsContentDataSource"},
    {15, {"albums"}, "VQUPeravoItemsSideScrollingCardController", "VQFPeravoItemsSideScrollingCardContentDataSource"},
    {16, {"lyrics"}, "VQULyricsCardController", "VQFLyricsCardContentDataSource"},
    {17, {"track_header"}, "VQUTrackHeaderCardController", "VQFTrackHeaderCardContentDataSource"},
    {18, {"recommended_songs"}, "VQURecommendedSongsCardController", "VQFRecommendedSongsCardContentDataSource"},
    {19, {"broadcast"}, "VQUBroadcastCardController", "VQFBroadcastCardContentDataSource"},
    {20, {"offer"}, "VQUOfferCardController", "VQFPremiumRowsContentDataSource"},
    {21, {"location"}, "VQULocationCardController", "VQFLocationCardContentDataSource"},
    {22, {"social_feed"}, "VQUArtistSocialCardController", "VQFSocialFeedCardContentDataSource"},
    {23, {"artist_bio"}, "VQUArtistBioCardController", "VQFArtistBioCardContentDataSource"},
    {24, {"artist_top_songs"}, "VQUArtistTopSongsCardController", "VQFArtistTopSongsCardContentDataSource"},
    {25, {"album_tracks"}, "VQUAlbumTracksCardController", "VQFAlbumCardContentDataSource"},
    {26, {"artist_header"}, "VQUArtistHeaderCardController", "VQFArtistHeaderCardContentDataSource"},
    {27, {"webview"}, "VQUWebViewCardController", "VQFWebViewCardContentDataSource"},
    {28, {"album_header"}, "VQUAlbumHeaderCardController", "VQFAlbumHeaderCardContentDataSource"},
    {29, {"album_review"}, "VQUAlbumReviewCardController", "VQFAlbumCardContentDataSource"},
    {30, {"album_list_card"}, "VQUListCardController", "VQFListCardContentDataSource"},
    {31, {"album_appearance_list_card"}, "VQUListCardController", "VQFListCardContentDataSource"},
    {32, {"video_list_card"}, "VQUListCardController", "VQFListCardContentDataSource"},
    {33, {"similar_artist_list_card"}, "VQUListCardController", "VQFListCardContentDataSource"},
    {34, {"recommended_track_list_card"}, "VQUListCardController", "VQFListCardContentDataSource"},
    {35, {"top_track_list_card"}, "VQUListCardController", "VQFListCardContentDataSource"},
    {36, {"multiple_artist_list_card"}, "VQUListCardController", "VQFListCardContentDataSource"},
    {37, {"feed_video_card"}, "VQUFeedVideoCardController", "VQFFeedVideoCardContentDataSource"},
    {38, {"feed_track_card"}, "VQUFeedTrackCardController", "VQFFeedTrackCardContentDataSource"},
    {39, {"feed_free_track_card"}, "VQUFeedTrackCardController", "VQFFeedTrackCardContentDataSource"},
    {40, {"feed_history_card"}, "VQUFeedHistoryCardController", "VQFFeedHistoryCardContentDataSource"},
    {41, {"feed_social_card"}, "VQUFeedSocialCardController", "VQFSocialFeedCardContentDataSource"},
    {42, {"feed_artist_card"}, "VQUFeedPeravoItemCardController", "VQFFeedPeravoItemCardContentDataSource"},
    {43, {"feed_album_card"}, "VQUFeedPeravoItemCardController", "VQFFeedPeravoItemCardContentDataSource"},
    {44, {"ad_card"}, "VQUAdViewCardController", "VQFAdViewCardContentDataSource"},
    {45, {"custom_tracks_card"}, "VQUListCardController", "VQFListCardContentDataSource"},
    {46, {"custom_artists_card"}, "VQUListCardController", "VQFListCardContentDataSource"},
    {47, {"custom_albums_card"}, "VQUListCardController", "VQFListCardContentDataSource"},
    {48, {"custom_items_card"}, "VQUListCardController", "VQFListCardContentDataSource"},
    {49, {"custom_track_list_card"}, "VQUListCardController", "VQFListCardContentDataSource"},
    {50, {"custom_artist_list_card"}, "VQUListCardController", "VQFListCardContentDataSource"},
    {51, {"custom_album_list_card"}, "VQUListCardController", "VQFListCardContentDataSource"},
    {52,
     {"custom_sidescrolling_artists_card"},
     "VQUPeravoItemsSideScrollingCardController",
     "VQFPeravoItemsSideScrollingCardContentDataSource"},
    {53,
     {"custom_sidescrolling_tracks_card"},
     "VQUPeravoItemsSideScrollingCardController",
     "VQFPeravoItemsSideScrollingCardContentDataSource"},
    {54,
     {"sidescrolling_external_links_card"},
     "VQUPeravoItemsSideScrollingCardController",
     "VQFPeravoItemsSideScrollingCardContentDataSource"},
    {55,
     {"sidescrolling_items_card"},
     "VQUPeravoItemsSideScrollingCardController",
     "VQFPeravoItemsSideScrollingCardContentDataSource"},
    {56, {"vq_account_card"}, "VQUAccountCardController", "VQUAccountCardContentDataSource"},
    {57, {"quillonet_tips_card"}, "VQUQuillonetTipCardController", "VQFQuillonetTipCardContentDataSource"},
    {58, {"playlist_collection_card"}, "VQUPlaylistCollectionCardController", "VQFPlaylistCollectionCardContentDataSource"},
    {59, {"playlist_card"}, "VQUPlaylistCardController", "VQFPlaylistCardContentDataSource"},
};
// Variants are numbered apart from card types, so 1 means "small_icon_track_artist" here and
// "text_card" above.
const std::pair<VQFCardTypeVariant, const char*> kVariantRows[] = {
    {1, "small_icon_track_artist"},
    {2, "large_icon_track_artist"},
    {3, "number_play_track_artist"},
    {4, "number_large_icon_track_artist"},
    {5, "number_small_icon_track_artist"},
    {6, "icon_artist"},
    {7, "icon_artist_age"},
    {8, "icon_artist_age_bio"},
    {9, "small_icon_artist"},
    {10, "icon_album_year_tracks"},
    {11, "icon_album_artist_year_tracks"},
    {12, "small_icon_album_artist_year_tracks"},
    {13, "large_icon_album_artist_year_tracks"},
};
// Numbered from 1 to 15 without a gap; 0 and 16 are tested below as the numbers just outside.
// Types 1 and 10 have two words each.
const std::pair<VQFPageType, std::vector<std::string>> kPageRows[] = {
    {1, {"generic", "linear"}},
    {2, {"list"}},
    {3, {"track"}},
    {4, {"artist"}},
    {5, {"album"}},
    {6, {"home"}},
    {7, {"custom_list_page"}},
    {8, {"chart_list_page"}},
    {9, {"commands_page"}},
    {10, {"biography_page", "album_review_page"}},
    {11, {"quillonet_results_page"}},
    {12, {"linear_no_title"}},
    {13, {"linear_with_scroll_title_bar"}},
    {14, {"text_search_results_page"}},
    {15, {"text_search_results_list_page"}},
};

// A word differing only in case or blanks, and empty or missing words, mean nothing.
std::vector<std::optional<std::string>> nearMisses(const std::string& word) {
    // Upper case makes a real near miss only because each word in the tables has at least one
    // lower-case letter; a word of digits alone would come out unchanged and be found.
    std::string upper = word;
    // The cast is needed because toupper is undefined for negative values, which a plain char can
    // hold.
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    // For "text_card" this gives "TEXT_CARD", " text_card", "text_card ", the word with a line
    // break, the empty string and no string at all. The blanks show that the lookup does not trim.
    return {upper, " " + word, word + " ", word + "\n", std::string(), std::nullopt};
}

class NamedContent : public VQFCardContentDataSource {
public:
    // Differs from the name the base class reports, so a test can tell from className which of the
    // two was made.
    std::string className() const override { return "VQFTextCardContentDataSource"; }
};

} // namespace

TEST(CardVocabularyTest, EveryCardWordGivesItsNumberAndClasses) {
    for (const CardRow& row : kCardRows) {
        for (const std::string& word : row.words) {
            SCOPED_TRACE(word);
            EXPECT_EQ(U::cardTypeWithCardTypeString(word), row.type);
            // The page data source offers the same lookup and must give the same number as the
            // utility class.
            EXPECT_EQ(VQFPageContentDataSource::cardTypeWithCardTypeString(word), row.type);
            // What comes back names the content class and builds nothing yet; the object itself is
            // made by make(), which the next test calls. So the name can be checked even for a
            // class that no one has registered.
            auto content = VQFPageContentDataSource::cardContentDataSourceWithCardTypeString(word);
            // Stops the test here, as the next line reads through the result.
            ASSERT_TRUE(content);
            EXPECT_EQ(content->name, row.content);
            for (const auto& miss : nearMisses(word)) EXPECT_EQ(U::cardTypeWithCardTypeString(miss), 0u) << miss.value_or("none");
        }
        EXPECT_EQ(U::cardControllerClassNameWithCardType(row.type), row.controller);
        EXPECT_EQ(U::cardContentDataSourceClassNameWithCardType(row.type), row.content);
    }
    // 0 is also what an unknown word turns into, so a card with an unknown word ends up with
    // neither a controller name nor a content source.
    for (VQFCardType outside : {VQFCardType(0), VQFCardType(60), VQFCardType(1000)}) {
        EXPECT_FALSE(U::cardControllerClassNameWithCardType(outside));
        EXPECT_FALSE(VQFPageContentDataSource::cardContentDataSourceWithCardType(outside));
    }
}

TEST(CardVocabularyTest, AnInstalledContentClassIsMadeAndOthersMakeTheBase) {
    // The registry is shared by the whole process, and registering a name again replaces its
    // maker. From here until the end of this test text cards are made as NamedContent.
    VQFCardContentDataSourceRegistry::registerClass("VQFTextCardContentDataSource",
                                                    [] { return std::make_shared<NamedContent>(); });
    EXPECT_EQ(VQFPageContentDataSource::cardContentDataSourceWithCardType(1)->make()->className(),
              "VQFTextCardContentDataSource");
    // A kind whose class no card kind installed (another test in this process may have installed 19's).
    const auto uninstalled = VQFPageContentDataSource::cardContentDataSourceWithCardType(19);
    // The registry gives nothing for a name without a maker, while make() falls back to the base
    // class. The check keeps the test independent of the order in which tests run.
    if (!VQFCardContentDataSourceRegistry::makeWithClassName(uninstalled->name)) {
        EXPECT_EQ(uninstalled->make()->className(), "VQFCardContentDataSource");
    }
    // The real maker back: later tests in this process parse text cards.
    VQFCardContentDataSourceRegistry::registerClass("VQFTextCardContentDataSource",
                                                    [] { return std::make_shared<VQFTextCardContentDataSource>(); });
}

TEST(CardVocabularyTest, VariantAndPageWordsGiveTheirNumbers) {
    for (const auto& [number, word] : kVariantRows) {
        EXPECT_EQ(U::cardTypeVariantFromCardTypeVariantString(std::string(word)), number) << word;
        for (const auto& miss : nearMisses(word)) EXPECT_EQ(U::cardTypeVariantFromCardTypeVariantString(miss), 0u);
    }
    for (const auto& [number, words] : kPageRows) {
        // Both words of a type must give its number, so "generic" and "linear" each have to come
        // back as 1.
        for (const std::string& word : words) {
            EXPECT_EQ(U::pageTypeWithPageTypeString(word), number) << word;
            EXPECT_EQ(VQUPageManager::pageTypeWithPageTypeString(word), number);
            for (const auto& miss : nearMisses(word)) EXPECT_EQ(U::pageTypeWithPageTypeString(miss), 0u);
        }
        // Checks just that a controller is named for the page type, not which one, so a page type
        // added without a controller fails here.
        EXPECT_TRUE(VQUPageManager::controllerClassNameWithPageType(number));
    }
    EXPECT_FALSE(VQUPageManager::controllerClassNameWithPageType(0));
    EXPECT_FALSE(VQUPageManager::controllerClassNameWithPageType(16));
}

TEST(CardVocabularyTest, LinkDestinationBorderAndColourRules) {
    // Unlike the lookups above, an unknown word here gives a usable value: it falls back to the
    // internal browser. The match is still exact, so "External" and " api" fall back as well.
    const std::pair<std::optional<std::string>, VQFURLBrowserType> browsers[] = {
        {"internal", VQFURLBrowserTypeInternal},
        {"external", VQFURLBrowserTypeExternal},
        {"api", VQFURLBrowserTypeAPI},
        {"external_itunes", VQFURLBrowserTypeExternalItunes},
        {"twitter_api", VQFURLBrowserTypeTwitterAPI},
        {"External", VQFURLBrowserTypeInternal},
        {" api", VQFURLBrowserTypeInternal},
        {"", VQFURLBrowserTypeInternal},
        {std::nullopt, VQFURLBrowserTypeInternal},
    };
    for (const auto& [word, type] : browsers)
        EXPECT_EQ(U::URLBrowserTypeFromURLBrowserString(word), type) << word.value_or("none");

    // The loosest match of all: blanks and line breaks around the word are cut off and case is
    // ignored, so " TO_EDGE \n" counts. Blanks inside are kept, which leaves "to edge" with the
    // default style.
    const std::pair<std::optional<std::string>, VQFCardBorderStyle> borders[] = {
        {"to_edge", VQFCardBorderStyleToEdge}, {" TO_EDGE \n", VQFCardBorderStyleToEdge}, {"To_Edge", VQFCardBorderStyleToEdge},
        {"edge", VQFCardBorderStyleDefault},   {"to edge", VQFCardBorderStyleDefault},    {"   ", VQFCardBorderStyleDefault},
        {"", VQFCardBorderStyleDefault},       {std::nullopt, VQFCardBorderStyleDefault},
    };
    for (const auto& [word, style] : borders)
        EXPECT_EQ(U::cardBorderStyleFromServerPassedBorderStyle(word), style) << word.value_or("none");

    // The text after the first "#" is taken and put in lower case, or the whole text if there is
    // none: "ab#12" gives "12", and "#a#B" gives "a#b" because the second "#" stays. Nothing
    // checks for hex digits. A lone "#" gives an empty string, while empty or missing text gives
    // no value, so callers have to tell the two apart.
    const std::pair<std::optional<std::string>, std::optional<std::string>> colours[] = {
        {"#AABBCC", "aabbcc"},        {"ab#12", "12"}, {"ff8800", "ff8800"}, {"#a#B", "a#b"}, {"#", ""}, {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [text, hex] : colours)
        EXPECT_EQ(U::colorHexStringFromServerPassedColorHexString(text), hex) << text.value_or("none");
}
