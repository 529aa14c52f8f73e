/*
 * Turns tracks, artists, albums, stations, sites and recordings into data elements below a parent
 * element. An item writer casts the item to its class, lets the matching attribute writer fill a
 * detached element, and appends that element only after the attribute writer returned true, so a
 * refused item leaves the parent as it was. List writers collect such elements under one list
 * element. Nesting reuses the same functions: tracks and albums call the artist list writer, and a
 * track in a list can call the recording list writer too.
 */
#include "Classes/Model/VQDDataElement+VQDSyncDataItems.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoRecording.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/Model/VQDDataElement+VQDSyncData.h"
#include "library/VQFoundation/NSString+VQF.h"

namespace {

// An absent value leaves the attribute unset, so a reader can tell it from a present but empty
// text, which is written.
void put(VQDDataElement& element, const std::optional<std::string>& value, const std::string& key) {
    if (value) element.setAttribute(platform::Value(*value), key);
}

// The last value of a query parameter of a URL text.
std::optional<std::string> queryValue(const std::optional<std::string>& url, const std::string& name) {
    if (!url) return std::nullopt;
    const auto mark = url->find('?');
    if (mark == std::string::npos) return std::nullopt;
    // The search for '#' starts at the question mark, so a fragment after the query is cut off. In
    // "x?start=1&stop=5#a" the mark is 1 and the end 16, which gives 14 characters:
    // "start=1&stop=5".
    const auto end = url->find('#', mark);
    const auto query = url->substr(mark + 1, end == std::string::npos ? std::string::npos : end - mark - 1);
    const auto parameters = vqf_queryStringParametersFromParameterString(query);
    const auto found = parameters.find(name);
    if (found == parameters.end()) return std::nullopt;
    return found->second;
}

// The list writers take vectors of the base class, and a vector of artist pointers does not
// convert by itself. The new vector shares ownership of the same artists.
std::vector<std::shared_ptr<PeravoItem>> itemsOf(const std::vector<std::shared_ptr<PeravoArtist>>& artists) {
    return {artists.begin(), artists.end()};
}

// Returns null when the attribute writer refuses the track, so callers must check the result
// before appending it.
std::shared_ptr<VQDDataElement> trackElement(const PeravoTrack& track, bool includeArtists, bool includeArtistImages,
                                             bool requireID) {
    auto element = VQDDataElement::dataElementWithName("track");
    if (!addStandardTrackAttributesFromTrackItem(*element, track, requireID)) return nullptr;
    // Nested artists are written without requiring their IDs, whatever requireID says about the
    // track: an artist known only by name still appears.
    if (includeArtists) addArtistsFromArray(*element, itemsOf(track.artists()), includeArtistImages, false);
    return element;
}

// Appends the list element when it got at least one child.
void addIfFilled(VQDDataElement& parent, const std::shared_ptr<VQDDataElement>& list) {
    if (list->countOfElements() > 0) parent.addElement(list);
}

} // namespace

// Refusal is decided before the first attribute is written, so false means the element is
// unchanged. The title is needed even when requireID is false.
bool addStandardTrackAttributesFromTrackItem(VQDDataElement& element, const PeravoTrack& track, bool requireID) {
    if (!track.title() || (requireID && !track.trackId())) return false;
    put(element, track.title(), "track_name");
    put(element, track.trackId(), "track_id");
    put(element, track.albumId(), "album_id");
    put(element, track.albumName(), "album_name");
    if (!minimalPushData()) {
        put(element, track.albumImageUrl(), "image_url");
        put(element, track.previewUrl(), "audio_preview_url");
    }
    return true;
}

// The image is written only when the caller wants it and minimal push data is off; either one
// alone can suppress it.
bool addStandardArtistAttributesFromArtistItem(VQDDataElement& element, const PeravoArtist& artist, bool includeImageURL,
                                               bool requireID) {
    if (!artist.name() || (requireID && !artist.artistId())) return false;
    put(element, artist.artistId(), "artist_id");
    put(element, artist.name(), "artist_name");
    if (includeImageURL && !minimalPushData()) put(element, artist.primaryImage(), "image_url");
    return true;
}

bool addStandardAlbumAttributesFromAlbumItem(VQDDataElement& element, const PeravoAlbum& album, bool requireID) {
    if (!album.name() || (requireID && !album.albumId())) return false;
    put(element, album.albumId(), "album_id");
    put(element, album.name(), "album_name");
    if (!minimalPushData()) {
        put(element, album.albumImageUrl(), "image_url");
        // The date is dereferenced for the conversion, so its presence has to be checked here
        // instead of being left to put().
        if (album.releaseDate()) put(element, standardizedDateStringFromGeneralDateString(*album.releaseDate()), "release_date");
    }
    return true;
}

// Only a missing ID can refuse a station. One without a title is still written, unlike a track
// without a title or an artist without a name.
bool addStandardStationAttributesFromWebsiteItem(VQDDataElement& element, const PeravoWebSite& station, bool requireID) {
    if (requireID && !station.siteId()) return false;
    put(element, station.siteId(), "station_id");
    // Stopping here is a success: the caller appends the element with just its ID.
    if (minimalPushData()) return true;
    put(element, station.title(), "title");
    put(element, station.subtitle(), "subtitle");
    put(element, station.siteImageUrl(), "image_url");
    return true;
}

bool addStandardSiteAttributesFromWebsiteItem(VQDDataElement& element, const PeravoWebSite& site, bool requireID) {
    if (requireID && !site.siteId()) return false;
    put(element, site.siteId(), "site_id");
    if (minimalPushData()) return true;
    put(element, site.title(), "title");
    put(element, site.pageTitle(), "page_title");
    put(element, site.subtitle(), "subtitle");
    put(element, site.siteImageUrl(), "image_url");
    // The browser choice is written only together with the address it applies to.
    if (site.url()) {
        put(element, site.url(), "action_url");
        // The link test comes first and wins: a site for which both tests are true gets
        // "external_itunes", not "external".
        const char* browser = site.isExternalItmsLink() ? "external_itunes" : site.useExternalBrowser() ? "external" : "internal";
        element.setAttribute(platform::Value(browser), "url_browser");
    }
    return true;
}

bool addStandardRecordingAttributesFromRecordingItem(VQDDataElement& element, const PeravoRecording& recording, bool requireID) {
    if (requireID && !recording.recordingId()) return false;
    put(element, recording.recordingId(), "recording_id");
    // The matched part's address names its end "end" (as this application builds it) or "stop".
    const auto& url = recording.matchedPartUrl();
    const auto start = queryValue(url, "start");
    auto stop = queryValue(url, "stop");
    // "end" is a fallback only. With "start=3&stop=9&end=12" the matched end is 9; without the
    // "stop" part it is 12.
    if (!stop) stop = queryValue(url, "end");
    // The bounds are written as a pair or not at all. An address with only a start adds neither,
    // and the recording still counts as written.
    if (start && stop) {
        put(element, start, "matched_audio_start");
        put(element, stop, "matched_audio_end");
    }
    return true;
}

bool addTrackFromTrackItem(VQDDataElement& parent, const PeravoItem* item, bool includeArtists, bool includeArtistImages,
                           bool requireID) {
    // A dynamic_cast of a null pointer gives null, so callers may pass a null item and get false,
    // as for an item of another class.
    const auto* track = dynamic_cast<const PeravoTrack*>(item);
    if (!track) return false;
    auto element = trackElement(*track, includeArtists, includeArtistImages, requireID);
    if (!element) return false;
    parent.addElement(element);
    return true;
}

bool addArtistFromArtistItem(VQDDataElement& parent, const PeravoItem* item, bool includeImageURL, bool requireID) {
    const auto* artist = dynamic_cast<const PeravoArtist*>(item);
    if (!artist) return false;
    auto element = VQDDataElement::dataElementWithName("artist");
    if (!addStandardArtistAttributesFromArtistItem(*element, *artist, includeImageURL, requireID)) return false;
    parent.addElement(element);
    return true;
}

// The album's artists go with it, as with a track, so a bookmarked album keeps its artist on
// the user's other devices.
bool addAlbumFromAlbumItem(VQDDataElement& parent, const PeravoItem* item, bool includeArtists, bool includeArtistImages,
                           bool requireID) {
    const auto* album = dynamic_cast<const PeravoAlbum*>(item);
    if (!album) return false;
    auto element = VQDDataElement::dataElementWithName("album");
    if (!addStandardAlbumAttributesFromAlbumItem(*element, *album, requireID)) return false;
    // An album's artists are optional as a whole, unlike a track's, hence the extra check before
    // the dereference. As with tracks, their IDs are not required.
    if (includeArtists && album->artists()) addArtistsFromArray(*element, itemsOf(*album->artists()), includeArtistImages, false);
    parent.addElement(element);
    return true;
}

namespace {

// A station and a site are both web sites; they differ in element name and attributes.
bool addWebsiteElement(VQDDataElement& parent, const PeravoItem* item, const char* name, bool requireID,
                       bool (*addAttributes)(VQDDataElement&, const PeravoWebSite&, bool)) {
    // The element name and the attribute writer are passed separately and not checked against each
    // other, so a caller must pair "station" and "site" with their own writers.
    const auto* website = dynamic_cast<const PeravoWebSite*>(item);
    if (!website) return false;
    auto element = VQDDataElement::dataElementWithName(name);
    if (!addAttributes(*element, *website, requireID)) return false;
    parent.addElement(element);
    return true;
}

} // namespace

bool addStationFromWebsiteItem(VQDDataElement& parent, const PeravoItem* item, bool requireID) {
    return addWebsiteElement(parent, item, "station", requireID, addStandardStationAttributesFromWebsiteItem);
}

bool addSiteFromWebsiteItem(VQDDataElement& parent, const PeravoItem* item, bool requireID) {
    return addWebsiteElement(parent, item, "site", requireID, addStandardSiteAttributesFromWebsiteItem);
}

void addTracksFromArray(VQDDataElement& parent, const std::vector<std::shared_ptr<PeravoItem>>& items, bool includeTrackArtists,
                        bool includeArtistImages, bool includeTrackRecordings, bool requireID) {
    auto list = VQDDataElement::dataElementWithName("tracks");
    for (const auto& item : items) {
        const auto* track = dynamic_cast<const PeravoTrack*>(item.get());
        if (!track) continue;
        auto element = trackElement(*track, includeTrackArtists, includeArtistImages, requireID);
        // A track that cannot be written is skipped and the loop goes on, so one bad item does not
        // cost the rest of the list.
        if (!element) continue;
        // Recordings go inside their own track's element, which keeps them tied to that track.
        if (includeTrackRecordings) addRecordingsFromArray(*element, {track->recordings().begin(), track->recordings().end()});
        list->addElement(element);
    }
    addIfFilled(parent, list);
}

void addArtistsFromArray(VQDDataElement& parent, const std::vector<std::shared_ptr<PeravoItem>>& items, bool includeArtistImages,
                         bool requireID) {
    auto list = VQDDataElement::dataElementWithName("artists");
    // The result is ignored on purpose of skipping: refused artists add nothing to the list, and
    // if all are refused the list stays empty and is not appended.
    for (const auto& item : items) addArtistFromArtistItem(*list, item.get(), includeArtistImages, requireID);
    addIfFilled(parent, list);
}

void addRecordingsFromArray(VQDDataElement& parent, const std::vector<std::shared_ptr<PeravoItem>>& items) {
    auto list = VQDDataElement::dataElementWithName("recordings");
    for (const auto& item : items) {
        const auto* recording = dynamic_cast<const PeravoRecording*>(item.get());
        if (!recording) continue;
        auto element = VQDDataElement::dataElementWithName("recording");
        // Recordings must have an ID here, with no choice for the caller. Of three recordings, one
        // of them without an ID, two are written.
        if (addStandardRecordingAttributesFromRecordingItem(*element, *recording, true)) list->addElement(element);
    }
    addIfFilled(parent, list);
}
