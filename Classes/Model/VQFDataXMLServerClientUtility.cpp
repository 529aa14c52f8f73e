/*
 * Translates words from the server into numbers through constant tables, and card type numbers
 * into class names. Card words go through a hash table built on first use, while the shorter page,
 * variant and browser lists are scanned in order. Several tables encode the number as a position,
 * so the order of their rows is part of the mapping. Apart from that one cached table, which is
 * not changed once built, the functions share no state and can be called in any order.
 */
#include "Classes/Model/VQFDataXMLServerClientUtility.h"

#include "library/VQFoundation/NSString+VQF.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_map>

namespace {

// Carries its number explicitly, because two words can lead to the same type: "image_card" and
// "feed_image_card" both give 2.
struct CardRow {
    const char* word;
    VQFCardType type;
};

// Words of the card type table; two words may share a number.
constexpr CardRow kCardWords[] = {
    {"text_card", 1},
    {"image_card", 2},
    {"feed_image_card", 2},
    {"custom_image_top", 3},
    {"custom_image_right", 4},
    {"single_artist", 5},
    {"multiple_artist", 6},
    {"videos", 7},
    {"tip_card_video", 8},
    {"tip_card_external_image", 9},
    {"tip_card_expand", 10},
    {"tip_card_external_text", 11},
    {"sidescrolling_panel_card", 12},
    {"premium_row_single", 13},
    {"premium_row_group", 14},
    {"albums", 15},
    {"lyrics", 16},
    {"track_header", 17},
    {"recommended_songs", 18},
    {"broadcast", 19},
    {"offer", 20},
    {"location", 21},
    {"social_feed", 22},
    {"artist_bio", 23},
    {"artist_top_songs", 24},
    {"album_tracks", 25},
    {"artist_header", 26},
    {"webview", 27},
    {"album_header", 28},
    {"album_review", 29},
    {"album_list_card", 30},
    {"album_appearance_list_card", 31},
    {"video_list_card", 32},
    {"similar_artist_list_card", 33},
    {"recommended_track_list_card", 34},
    {"top_track_list_card", 35},
    {"multiple_artist_list_card", 36},
    {"feed_video_card", 37},
    {"feed_track_card", 38},
    {"feed_free_track_card", 39},
    {"feed_history_card", 40},
    {"feed_social_card", 41},
    {"feed_artist_card", 42},
    {"feed_album_card", 43},
    {"ad_card", 44},
    {"custom_tracks_card", 45},
    {"custom_artists_card", 46},
    {"custom_albums_card", 47},
    {"custom_items_card", 48},
    {"custom_track_list_card", 49},
    {"custom_artist_list_card", 50},
    {"custom_album_list_card", 51},
    {"custom_sidescrolling_artists_card", 52},
    {"custom_sidescrolling_tracks_card", 53},
    {"sidescrolling_external_links_card", 54},
    {"sidescrolling_items_card", 55},
    {"vq_account_card", 56},
    {"quillonet_tips_card", 57},
    {"playlist_collection_card", 58},
    {"playlist_card", 59},
};

// Controller and content data source class of each card type, indexed by number - 1.
constexpr const char* kCardClasses[][2] = {
    {"VQUTextCardController", "VQFTextCardContentDataSource"},
    {"VQUImageCardController", "VQFImageCardContentDataSource"},
    {"VQUCustomCardController", "VQFCustomCardContentDataSource"},
    {"VQUCustomCardController", "VQFCustomCardContentDataSource"},
    {"VQUSingleArtistCardController", "VQFSingleArtistCardContentDataSource"},
    {"VQUMultipleArtistCardController", "VQFMultipleArtistCardContentDataSource"},
    {"VQUVideoCardController", "VQFVideoCardContentDataSource"},
    {"VQUVideoTipCardController", "VQFVideoCardContentDataSource"},
    {"VQUExpandableTipCardController", "VQFExternalImageTipContentDataSource"},
    {"VQUExpandableTipCardController", "VQFExpandTipContentDataSource"},
    {"VQUExpandableTipCardController", "VQFExternalTipContentDataSource"},
    {"VQUPanelCardController", "VQFPanelContentDataSource"},
    {"VQUPremiumRowGroupCardController", "VQFPremiumRowsContentDataSource"},
    {"VQUPremiumRowGroupCardController", "VQFPremiumRowsContentDataSource"},
    {"VQUPeravoItemsSideScrollingCardController", "VQFPeravoItemsSideScrollingCardContentDataSource"},
    {"VQULyricsCardController", "VQFLyricsCardContentDataSource"},
    {"VQUTrackHeaderCardController", "VQFTrackHeaderCardContentDataSource"},
    {"VQURecommendedSongsCardController", "VQFRecommendedSongsCardContentDataSource"},
    {"VQUBroadcastCardController", "VQFBroadcastCardContentDataSource"},
    {"VQUOfferCardController", "VQFPremiumRowsContentDataSource"},
    {"VQULocationCardController", "VQFLocationCardContentDataSource"},
    {"VQUArtistSocialCardController", "VQFSocialFeedCardContentDataSource"},
    {"VQUArtistBioCardController", "VQFArtistBioCardContentDataSource"},
    {"VQUArtistTopSongsCardController", "VQFArtistTopSongsCardContentDataSource"},
    {"VQUAlbumTracksCardController", "VQFAlbumCardContentDataSource"},
    {"VQUArtistHeaderCardController", "VQFArtistHeaderCardContentDataSource"},
    {"VQUWebViewCardController", "VQFWebViewCardContentDataSource"},
    {"VQUAlbumHeaderCardController", "VQFAlbumHeaderCardContentDataSource"},
    {"VQUAlbumReviewCardController", "VQFAlbumCardContentDataSource"},
    {"VQUListCardController", "VQFListCardContentDataSource"},
    {"VQUListCardController", "VQFListCardContentDataSource"},
    {"VQUListCardController", "VQFListCardContentDataSource"},
    {"VQUListCardController", "VQFListCardContentDataSource"},
    {"VQUListCardController", "VQFListCardContentDataSource"},
    {"VQUListCardController", "VQFListCardContentDataSource"},
    {"VQUListCardController", "VQFListCardContentDataSource"},
    {"VQUFeedVideoCardController", "VQFFeedVideoCardContentDataSource"},
    {"VQUFeedTrackCardController", "VQFFeedTrackCardContentDataSource"},
    {"VQUFeedTrackCardController", "VQFFeedTrackCardContentDataSource"},
    {"VQUFeedHistoryCardController", "VQFFeedHistoryCardContentDataSource"},
    {"VQUFeedSocialCardController", "VQFSocialFeedCardContentDataSource"},
    {"VQUFeedPeravoItemCardController", "VQFFeedPeravoItemCardContentDataSource"},
    {"VQUFeedPeravoItemCardController", "VQFFeedPeravoItemCardContentDataSource"},
    {"VQUAdViewCardController", "VQFAdViewCardContentDataSource"},
    {"VQUListCardController", "VQFListCardContentDataSource"},
    {"VQUListCardController", "VQFListCardContentDataSource"},
    {"VQUListCardController", "VQFListCardContentDataSource"},
    {"VQUListCardController", "VQFListCardContentDataSource"},
    {"VQUListCardController", "VQFListCardContentDataSource"},
    {"VQUListCardController", "VQFListCardContentDataSource"},
    {"VQUListCardController", "VQFListCardContentDataSource"},
    {"VQUPeravoItemsSideScrollingCardController", "VQFPeravoItemsSideScrollingCardContentDataSource"},
    {"VQUPeravoItemsSideScrollingCardController", "VQFPeravoItemsSideScrollingCardContentDataSource"},
    {"VQUPeravoItemsSideScrollingCardController", "VQFPeravoItemsSideScrollingCardContentDataSource"},
    {"VQUPeravoItemsSideScrollingCardController", "VQFPeravoItemsSideScrollingCardContentDataSource"},
    {"VQUAccountCardController", "VQUAccountCardContentDataSource"},
    {"VQUQuillonetTipCardController", "VQFQuillonetTipCardContentDataSource"},
    {"VQUPlaylistCollectionCardController", "VQFPlaylistCollectionCardContentDataSource"},
    {"VQUPlaylistCardController", "VQFPlaylistCardContentDataSource"},
};
// Catches a class row added or removed without changing the last card type. It checks the count
// only: rows in the wrong order would still compile and pair types with the wrong classes.
static_assert(std::size(kCardClasses) == kVQFCardTypeLast);

// The variant number is the position plus 1, so "icon_artist", at index 5, is variant 6. Inserting
// a word in the middle would renumber the ones after it; new words belong at the end.
constexpr const char* kVariantWords[] = {
    "small_icon_track_artist",
    "large_icon_track_artist",
    "number_play_track_artist",
    "number_large_icon_track_artist",
    "number_small_icon_track_artist",
    "icon_artist",
    "icon_artist_age",
    "icon_artist_age_bio",
    "small_icon_artist",
    "icon_album_year_tracks",
    "icon_album_artist_year_tracks",
    "small_icon_album_artist_year_tracks",
    "large_icon_album_artist_year_tracks",
};

// As with cards, the number is explicit because words can share a type.
struct PageRow {
    const char* word;
    VQFPageType type;
};

// "generic" and "linear" both give 1, and "biography_page" and "album_review_page" both give 10,
// so a page type cannot be turned back into a single word.
constexpr PageRow kPageWords[] = {
    {"generic", 1},
    {"linear", 1},
    {"list", 2},
    {"track", 3},
    {"artist", 4},
    {"album", 5},
    {"home", 6},
    {"custom_list_page", 7},
    {"chart_list_page", 8},
    {"commands_page", 9},
    {"biography_page", 10},
    {"album_review_page", 10},
    {"quillonet_results_page", 11},
    {"linear_no_title", 12},
    {"linear_with_scroll_title_bar", 13},
    {"text_search_results_page", 14},
    {"text_search_results_list_page", 15},
};

// Positions equal the VQFURLBrowserType values: "api" at index 2 is VQFURLBrowserTypeAPI. The
// lookup casts the index straight to the enum, so the order must match.
constexpr const char* kBrowserWords[] = {"internal", "external", "api", "external_itunes", "twitter_api"};

// The card words by text, made once: a page asks for the type of each of its cards several
// times, and a scan compares the word against every row. The first row of a word wins, as in
// the scan.
const std::unordered_map<std::string_view, VQFCardType>& cardTypesByWord() {
    // A local static is initialised once, on the first call, and the language makes that
    // initialisation thread-safe. Later calls return the same table.
    static const auto table = [] {
        // The keys are views, not copies. That works because they point at the string literals in
        // kCardWords, which last as long as the program.
        std::unordered_map<std::string_view, VQFCardType> byWord;
        byWord.reserve(std::size(kCardWords));
        // emplace leaves an existing key alone, which is what lets the first row of a repeated
        // word win; assigning through the index operator would let the last one win.
        for (const CardRow& row : kCardWords) byWord.emplace(row.word, row.type);
        return byWord;
    }();
    return table;
}

// Takes its argument by value, so the caller's text is left unchanged.
std::string lowerCased(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 could produce.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

// An absent or unknown word means the internal browser, so callers get a usable destination and
// cannot tell an unknown word from "internal".
VQFURLBrowserType VQFDataXMLServerClientUtility::URLBrowserTypeFromURLBrowserString(const std::optional<std::string>& text) {
    if (!text) return VQFURLBrowserTypeInternal;
    // Starts at 1 because index 0, "internal", is also the fallback result.
    for (std::size_t i = 1; i < std::size(kBrowserWords); ++i)
        if (*text == kBrowserWords[i]) return static_cast<VQFURLBrowserType>(i);
    return VQFURLBrowserTypeInternal;
}

std::optional<std::string>
VQFDataXMLServerClientUtility::colorHexStringFromServerPassedColorHexString(const std::optional<std::string>& text) {
    // Absent and empty text both give no colour. A lone "#" passes this test and gives an empty
    // string instead.
    if (!text || text->empty()) return std::nullopt;
    // Cuts at the first "#", wherever it stands: "#FF00AA" and "FF00AA" both become "ff00aa". The
    // digits and their number are not checked here, so a caller must be ready for text that is not
    // a colour.
    const std::size_t hash = text->find('#');
    return lowerCased(hash == std::string::npos ? *text : text->substr(hash + 1));
}

// More lenient than the word lookups around it: letter case and surrounding whitespace do not
// matter, so " To_Edge " also selects the edge style.
VQFCardBorderStyle
VQFDataXMLServerClientUtility::cardBorderStyleFromServerPassedBorderStyle(const std::optional<std::string>& text) {
    if (!text) return VQFCardBorderStyleDefault;
    // Text that holds only whitespace comes back as no value, so the result is tested before it is
    // dereferenced.
    auto trimmed = vqf_stringByTrimmingWhitespaceOrNilIfEmpty(*text);
    return trimmed && lowerCased(*trimmed) == "to_edge" ? VQFCardBorderStyleToEdge : VQFCardBorderStyleDefault;
}

// Returns a number from 1 to 13, or 0 for an absent or unknown word.
VQFCardTypeVariant
VQFDataXMLServerClientUtility::cardTypeVariantFromCardTypeVariantString(const std::optional<std::string>& text) {
    if (!text) return 0;
    // The 1 added to the index keeps 0 free for "no such word".
    for (std::size_t i = 0; i < std::size(kVariantWords); ++i)
        if (*text == kVariantWords[i]) return i + 1;
    return 0;
}

VQFCardType VQFDataXMLServerClientUtility::cardTypeWithCardTypeString(const std::optional<std::string>& text) {
    if (!text) return 0;
    // The first call pays for building the table; the later ones only search it.
    const auto& byWord = cardTypesByWord();
    // The text is converted to a view for the search, so no string is copied.
    const auto found = byWord.find(*text);
    // An unknown word, the empty one included, gives 0, which the class name lookups below turn
    // into no name.
    return found == byWord.end() ? 0 : found->second;
}

VQFPageType VQFDataXMLServerClientUtility::pageTypeWithPageTypeString(const std::optional<std::string>& text) {
    // Absent and empty text are answered before the scan.
    if (!text || text->empty()) return VQFPageTypeNone;
    // A linear scan is enough for this short list, and the first matching row decides.
    for (const PageRow& row : kPageWords)
        if (*text == row.word) return row.type;
    return VQFPageTypeNone;
}

// Accepts any number, including the 0 that cardTypeWithCardTypeString returns for an unknown word,
// so the two calls can be chained without a check between them.
std::optional<std::string> VQFDataXMLServerClientUtility::cardControllerClassNameWithCardType(VQFCardType type) {
    // The type is unsigned, so without the lower bound a 0 would wrap round in the subtraction
    // below and index far outside the table.
    if (type < 1 || type > kVQFCardTypeLast) return std::nullopt;
    // Types start at 1 and rows at 0: "playlist_card" is 59 and reads row 58, the last one.
    return kCardClasses[type - 1][0];
}

// Reads the second column of the same row, so for one type both functions give a matching pair, or
// both give none. Types can share one class and differ in the other: 9, 10 and 11 have the same
// controller but three data sources.
std::optional<std::string> VQFDataXMLServerClientUtility::cardContentDataSourceClassNameWithCardType(VQFCardType type) {
    if (type < 1 || type > kVQFCardTypeLast) return std::nullopt;
    return kCardClasses[type - 1][1];
}
