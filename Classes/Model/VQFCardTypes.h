/*
 * Holds the numbers that stand for card, page, variant, link destination and border words, so that
 * lookups and tables share one numbering.
 */
#pragma once

#include <cstdint>

// The numbered vocabularies of page XML. 0 always means "no such word".
using VQFCardType = std::uint64_t;        // 1-59
using VQFPageType = std::uint64_t;        // 1-15
using VQFCardTypeVariant = std::uint64_t; // 1-13

// The values double as positions in the word list that URLBrowserTypeFromURLBrowserString
// searches, so both must keep the same order.
enum VQFURLBrowserType : std::uint64_t {
    VQFURLBrowserTypeInternal = 0,
    VQFURLBrowserTypeExternal = 1,
    VQFURLBrowserTypeAPI = 2,
    VQFURLBrowserTypeExternalItunes = 3,
    VQFURLBrowserTypeTwitterAPI = 4,
};

enum VQFCardBorderStyle : std::uint64_t {
    VQFCardBorderStyleDefault = 0,
    VQFCardBorderStyleToEdge = 1,
};

enum VQFPageTypeNumber : VQFPageType {
    VQFPageTypeNone = 0,
    VQFPageTypeGeneric = 1,
    VQFPageTypeList = 2,
    VQFPageTypeTrack = 3,
    VQFPageTypeArtist = 4,
    VQFPageTypeAlbum = 5,
    VQFPageTypeHome = 6,
    VQFPageTypeCustomList = 7,
    VQFPageTypeChartList = 8,
    VQFPageTypeCommands = 9,
    VQFPageTypeBiographyOrReview = 10,
    VQFPageTypeQuillonetResults = 11,
    VQFPageTypeLinearNoTitle = 12,
    VQFPageTypeLinearWithMicrophone = 13,
    VQFPageTypeTextSearchResults = 14,
    VQFPageTypeTextSearchResultsList = 15,
};

// The highest valid card type. The class name lookups use it as their upper bound, and the class
// table must have exactly this many rows.
constexpr VQFCardType kVQFCardTypeLast = 59;
constexpr VQFPageType kVQFPageTypeLast = 15;
