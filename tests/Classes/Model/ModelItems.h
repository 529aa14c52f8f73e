/*
 * Builds tracks and lists with fixed filler values, so that a test states just the fields it cares
 * about; trackList makes its tracks through makeTrack and wraps them with listOf.
 */
#pragma once

// Small catalogue items and lists for the store and record tests.

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"

#include <memory>
#include <optional>
#include <string>

// Pass nullopt for a track without a search token; leaving the argument out gives "tok".
inline std::shared_ptr<PeravoTrack> makeTrack(std::string id, std::string title, std::string artist,
                                              std::optional<std::string> token = std::string("tok")) {
    return PeravoTrack::initWithTrackId(std::move(id), std::move(title), std::move(artist), std::nullopt, std::nullopt,
                                        std::nullopt, std::move(token));
}

// The list's own token is fixed to "tok", whatever tokens its items carry. Without a search id the
// list has none.
inline std::shared_ptr<PeravoItemList> listOf(std::uint64_t contentType, PeravoItemList::Items items,
                                              std::optional<std::string> searchId = std::nullopt) {
    auto list = PeravoItemList::initWithTypeSearchTokenSearchId(contentType, std::string("tok"), std::move(searchId));
    list->setArray(std::move(items));
    return list;
}

// Tracks "t0", "t1" ... titled "Title0" ... by "Artist".
inline std::shared_ptr<PeravoItemList> trackList(int count, std::string searchId = "S1") {
    PeravoItemList::Items tracks;
    // Numbering starts at 0, so a count of 3 ends with "t2"; a count of 0 gives an empty list.
    for (int i = 0; i < count; ++i) tracks.push_back(makeTrack("t" + std::to_string(i), "Title" + std::to_string(i), "Artist"));
    return listOf(PeravoDataTypeTrack, std::move(tracks), std::move(searchId));
}
