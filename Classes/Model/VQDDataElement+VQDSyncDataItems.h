#pragma once

#include "Classes/net/VQDDataElement.h"

#include <memory>
#include <vector>

class PeravoAlbum;
class PeravoArtist;
class PeravoItem;
class PeravoRecording;
class PeravoTrack;
class PeravoWebSite;

// The item elements of history records as this application writes them. An item writer appends
// the item's element to the receiver and answers whether it did: it refuses an item of another
// kind, one without the element's required name or title, and, when IDs are required, one
// without an ID. Values that are absent are not written; minimal push data writes identities only.

bool addTrackFromTrackItem(VQDDataElement& parent, const PeravoItem* item, bool includeArtists, bool includeArtistImages,
                           bool requireID);
bool addArtistFromArtistItem(VQDDataElement& parent, const PeravoItem* item, bool includeImageURL, bool requireID);
bool addAlbumFromAlbumItem(VQDDataElement& parent, const PeravoItem* item, bool includeArtists, bool includeArtistImages,
                           bool requireID);
bool addStationFromWebsiteItem(VQDDataElement& parent, const PeravoItem* item, bool requireID);
bool addSiteFromWebsiteItem(VQDDataElement& parent, const PeravoItem* item, bool requireID);

// List writers: one element per item that can be written, and the list element only when it
// holds at least one.
void addTracksFromArray(VQDDataElement& parent, const std::vector<std::shared_ptr<PeravoItem>>& items, bool includeTrackArtists,
                        bool includeArtistImages, bool includeTrackRecordings, bool requireID);
void addArtistsFromArray(VQDDataElement& parent, const std::vector<std::shared_ptr<PeravoItem>>& items, bool includeArtistImages,
                         bool requireID);
void addRecordingsFromArray(VQDDataElement& parent, const std::vector<std::shared_ptr<PeravoItem>>& items);

// Attribute writers: the receiver is the item's element.
bool addStandardTrackAttributesFromTrackItem(VQDDataElement& element, const PeravoTrack& track, bool requireID);
bool addStandardArtistAttributesFromArtistItem(VQDDataElement& element, const PeravoArtist& artist, bool includeImageURL,
                                               bool requireID);
bool addStandardAlbumAttributesFromAlbumItem(VQDDataElement& element, const PeravoAlbum& album, bool requireID);
bool addStandardStationAttributesFromWebsiteItem(VQDDataElement& element, const PeravoWebSite& station, bool requireID);
bool addStandardSiteAttributesFromWebsiteItem(VQDDataElement& element, const PeravoWebSite& site, bool requireID);
bool addStandardRecordingAttributesFromRecordingItem(VQDDataElement& element, const PeravoRecording& recording, bool requireID);
