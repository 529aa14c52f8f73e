/*
 * Numbers the kinds of content, so that a list can tell which objects it holds without inspecting
 * each one.
 */
#pragma once

#include <cstdint>

// The kind of data a page data object, array or list holds.
enum VQFDataObjectDataType : std::uint64_t {
    // Also the starting value of a reader or list, which remains when a list is built from no
    // objects or from a kind without a number here.
    VQFDataObjectDataTypeNone = 0,
    VQFDataObjectDataTypeTracks = 1,
    VQFDataObjectDataTypeArtists = 2,
    VQFDataObjectDataTypeExternalLinks = 3,
    VQFDataObjectDataTypeVideos = 4,
    VQFDataObjectDataTypeSponsor = 5,
    VQFDataObjectDataTypeImages = 6,
    VQFDataObjectDataTypeAlbums = 7,
    VQFDataObjectDataTypeStation = 8,
    VQFDataObjectDataTypeLyricsDetail = 9,
    VQFDataObjectDataTypeSocialPosts = 10,
    VQFDataObjectDataTypeArtistSocialChannels = 11,
    VQFDataObjectDataTypeBrowserContent = 12,
    VQFDataObjectDataTypeAdTracking = 13,
    VQFDataObjectDataTypeShareMessages = 14,
    VQFDataObjectDataTypeTag = 15,
    VQFDataObjectDataTypeChart = 16,
    VQFDataObjectDataTypeItems = 17,
    VQFDataObjectDataTypeCommands = 18,
    VQFDataObjectDataTypeStrings = 19,
    VQFDataObjectDataTypePanels = 20,
    VQFDataObjectDataTypeDictionary = 21,
    VQFDataObjectDataTypeTutorial = 22,
};
