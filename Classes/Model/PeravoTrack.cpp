/*
 * Builds, updates, archives and queries a song with its artists, recordings, links and lyrics. On
 * the XML path, readAttributes fills the fields from the start tag and then makes the track the
 * parser's delegate, so child elements arrive through the parser callbacks until the closing tag
 * gives the parser back. The other ways in are a ready data element, plain values, another track
 * or an archive, and these need no parser. Artist name, artwork, lyrics preview and now-playing
 * data are worked out from the stored fields on each call. A lyrics match is a track with a match
 * text and two positions added, and those positions steer the track's preview.
 */
#include "Classes/Model/PeravoTrack.h"

#include "Classes/Model/PeravoAlignedLyrics.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoAttributeSlots.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoItemReadings.h"
#include "Classes/Model/PeravoObjectPool.h"
#include "Classes/Model/PeravoRecording.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/Model/VQDDataElement+PeravoExternalLinks.h"
#include "Classes/Model/VQDPlayerTypeNames.h"
#include "Classes/Model/VQFTag.h"
#include "Classes/net/VQFImageManager.h"
#include "Classes/ui/NSString+VQImageURL.h"
#include "Classes/ui/VQULocalizedString.h"
#include "library/VQFoundation/NSDateFormatter+VQF.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UTF16Units.h"
#include "platform/ui/Screen.h"

#include <cstdio>

using namespace std::string_view_literals;

namespace {

// These constants exist for the side effect of their initialisers, which run during static
// initialisation and register each class under its archive name.
const bool kPeravoTrackRegistered = platform::ArchivableRegistry::registerClass<PeravoTrack>(PeravoTrack::kClassName);
const bool kMatchRegistered = platform::ArchivableRegistry::registerClass<PeravoLyricsMatch>(PeravoLyricsMatch::kClassName);

// Matches the "(null)" that description() prints for other absent values, so an absent text can be
// told from an empty one in the output.
std::string show(const std::optional<std::string>& text) { return text ? *text : "(null)"; }

// An absent list becomes a default node, while a list that is present but empty still goes through
// fromObjects.
template <typename T>
platform::ArchiveNode objects(const std::optional<std::vector<std::shared_ptr<T>>>& list) {
    return list ? platform::ArchiveNode::fromObjects(*list) : platform::ArchiveNode();
}

// Compares byte by byte, so it suits plain ASCII type names. The cast to unsigned char is needed
// because tolower is undefined for negative char values other than EOF.
bool equalIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// Makes one pass from left to right and does not look again at text it has already written, so
// four newlines with "\n\n" to "\n" become two, not one. The search text must not be empty, or the
// position would never advance.
void replaceAll(std::u16string& text, const std::u16string& from, const std::u16string& to) {
    std::u16string out;
    std::size_t at = 0;
    for (auto next = text.find(from); next != std::u16string::npos; next = text.find(from, at)) {
        out.append(text, at, next - at).append(to);
        at = next + from.size();
    }
    text = out.append(text, at, std::u16string::npos);
}

} // namespace

// --- construction

std::shared_ptr<PeravoTrack> PeravoTrack::initWithAttributes(const platform::Dictionary& a,
                                                             const std::optional<std::string>& searchToken,
                                                             platform::XMLParser* parser) {
    // Wraps the dictionary so that both overloads share one way of reading the attributes.
    return initWithAttributes(platform::XMLAttributes::of(a), searchToken, parser);
}

std::shared_ptr<PeravoTrack> PeravoTrack::initWithAttributes(const platform::XMLAttributes& a,
                                                             const std::optional<std::string>& searchToken,
                                                             platform::XMLParser* parser) {
    // The shared pointer has to exist before the attributes are read, because readAttributes
    // passes it on as the owner that receives the parser's events.
    auto track = PeravoObjectPool::make<PeravoTrack>();
    track->readAttributes(a, searchToken, parser, track);
    return track;
}

namespace trackelement {

// The attributes a track element's own tag carries, read in one pass.
enum TrackKey : std::size_t {
    // The order must match the list of names in trackSlots(), since a value is looked up by
    // position: kTrackName is 2 and "track_name" is the third name there. Add a new key before
    // kTrackKeyCount, which gives the number of slots, and add its name at the same place in the
    // list.
    kHasRecommendedTracks,
    kTrackId,
    kTrackName,
    kArtistDisplayName,
    kAudioPreviewUrl,
    kAlbumId,
    kAlbumName,
    kAlbumPrimaryImage,
    kPlayTime,
    kVideoUrl,
    kPurchaseUrl,
    kLyricsUrl,
    kPopularityScore,
    kPopularityTrending,
    kLyricsProvider,
    kAlbumDate,
    kSpotifyId,
    kTrackKeyCount
};

const PeravoAttributeSlots<kTrackKeyCount>& trackSlots() {
    // Built on the first call and shared by later ones, so the names are set up once and not for
    // each track.
    static const PeravoAttributeSlots<kTrackKeyCount> slots{"has_recommended_tracks",
                                                            "track_id",
                                                            "track_name",
                                                            "artist_display_name",
                                                            "audio_preview_url",
                                                            "album_id",
                                                            "album_name",
                                                            "album_primary_image",
                                                            "play_time",
                                                            "video_url",
                                                            "purchase_url",
                                                            "lyrics_url",
                                                            "popularity_score",
                                                            "popularity_trending",
                                                            "lyrics_provider",
                                                            "album_date",
                                                            "spotify_id"};
    return slots;
}

} // namespace trackelement

// The owner comes in as a parameter so that a PeravoLyricsMatch, which creates its own object, can
// use the same code.
void PeravoTrack::readAttributes(const platform::XMLAttributes& a, const std::optional<std::string>& searchToken,
                                 platform::XMLParser* parser, const std::shared_ptr<PeravoTrack>& self) {
    using namespace trackelement;
    // A slot tests false when the tag lacks that attribute, so it is checked before it is
    // dereferenced directly, as for the recommended-tracks flag and the album date.
    const auto t = trackSlots().read(a);
    hasRecommendedTracks_ = t[kHasRecommendedTracks] && platform::stringBoolValue(*t[kHasRecommendedTracks]);
    trackId_ = slotTrimmed(t[kTrackId]);
    title_ = slotTrimmed(t[kTrackName]);
    artistDisplayName_ = slotTrimmed(t[kArtistDisplayName]);
    previewUrl_ = slotTrimmed(t[kAudioPreviewUrl]);
    albumId_ = slotTrimmed(t[kAlbumId]);
    albumName_ = slotTrimmed(t[kAlbumName]);
    albumImageUrl_ = slotTrimmed(t[kAlbumPrimaryImage]);
    setRare(RarePlayTime, slotText(t[kPlayTime]));
    setRare(RareYoutubeUrlLookupUrl, slotTrimmed(t[kVideoUrl]));
    setRare(RareItmsUrl, slotTrimmed(t[kPurchaseUrl]));
    setRare(RareLyricsUrl, slotTrimmed(t[kLyricsUrl]));
    // Going through a signed 64-bit type keeps the sign: -1 is held as the largest unsigned value,
    // and encodeWithCoder's cast to 32 bits turns it back into -1.
    popularity_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(slotInt(t[kPopularityScore])));
    // The second argument stands in for a missing attribute, so a track without a trend value
    // differs from one that was sent another number.
    popularityTrending_ = slotInt(t[kPopularityTrending], kDefaultPopularityTrending);
    setRare(RareLyricsProvider, slotTrimmed(t[kLyricsProvider]));
    setRare(RareAlbumReleaseDate, t[kAlbumDate] ? stringByLongFormattingDateString_vqf(*t[kAlbumDate]) : std::nullopt);
    setRare(RareSpotifyId, slotTrimmed(t[kSpotifyId]));
    setItemPresentation(VQDItemPresentation::initWithAttributeDictionary(a));
    setSearchToken(searchToken);
    // Done last, once the track's own fields are set. From here the child elements are reported to
    // this track until parserDidEndElement gives the parser back. Without a parser the track holds
    // only what its tag carried.
    if (parser) handOver_.take(*parser, self);
}

std::shared_ptr<PeravoTrack> PeravoTrack::initWithSyncDataElement(const VQDDataElement& element,
                                                                  std::shared_ptr<PeravoWebSite> station,
                                                                  const std::optional<std::string>& searchToken,
                                                                  bool includeArtists, bool includeRecordings,
                                                                  bool includeExternalLinks) {
    // The element is already a complete tree, so artists, recordings and links are pulled from it
    // directly and no parser events are involved.
    const auto& a = elementAttributes(element);
    auto id = attributeTrimmed(a, "track_id");
    // An element without a track ID yields no track. The check comes before the pool is asked for
    // an object.
    if (!id) return nullptr;
    auto track = PeravoObjectPool::make<PeravoTrack>();
    track->trackId_ = std::move(id);
    track->station_ = std::move(station);
    track->setSearchToken(searchToken);
    track->hasRecommendedTracks_ = attributeBool(a, "has_recommended_tracks");
    track->title_ = attributeTrimmed(a, "track_name");
    track->previewUrl_ = attributeTrimmed(a, "audio_preview_url");
    track->albumId_ = attributeTrimmed(a, "album_id");
    track->albumName_ = attributeTrimmed(a, "album_name");
    track->albumImageUrl_ = attributeTrimmed(a, "album_primary_image");
    // Records written by this application carry the album image as "image_url".
    if (!track->albumImageUrl_) track->albumImageUrl_ = attributeTrimmed(a, "image_url");
    track->setRare(RarePlayTime, attributeText(a, "play_time"));
    track->setRare(RareYoutubeUrlLookupUrl, attributeTrimmed(a, "video_url"));
    track->setRare(RareItmsUrl, attributeTrimmed(a, "purchase_url"));
    track->setRare(RareLyricsUrl, attributeTrimmed(a, "lyrics_url"));
    track->popularity_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(attributeInt(a, "popularity_score")));
    // Presence is tested separately, so the default is used only when the attribute is absent and
    // not when it is sent as 0.
    track->popularityTrending_ =
        attributeText(a, "popularity_trending") ? attributeInt(a, "popularity_trending") : kDefaultPopularityTrending;
    track->setRare(RareLyricsProvider, attributeTrimmed(a, "lyrics_provider"));
    // The date is stored as received here. When such a track is loaded from an archive,
    // initWithCoder reformats a date that the long formatter cannot read.
    track->setRare(RareAlbumReleaseDate, attributeTrimmed(a, "album_date"));

    auto artistId = attributeTrimmed(a, "artist_id");
    auto artistName = attributeTrimmed(a, "artist_name");
    std::shared_ptr<PeravoArtist> main;
    // The list is present from here on, even if no artist is found, and the code below relies on
    // that when it appends.
    track->artists_.emplace();
    if (artistId || artistName) {
        // The artist named on the track element goes in first, because artistName() and
        // firstArtistId() read the front of the list.
        main = PeravoArtist::initWithId(artistId, artistName, std::nullopt, track->searchToken());
        track->artists_->push_back(main);
    }
    if (includeArtists) {
        if (auto others = peravoArtistsFromArtistsElementWithSearchToken(element, std::nullopt)) {
            for (auto& artist : *others) {
                // The main artist may be listed again among the element's artists. Merging avoids
                // a duplicate: with main artist 7 and listed artists 7 and 9, the result is 7,
                // enriched with the listed details, followed by 9.
                if (main && artist->artistId() == main->artistId())
                    main->mergeWithItem(*artist);
                else
                    track->artists_->push_back(std::move(artist));
            }
        }
    }
    // When recordings are asked for but none are found, the list is empty and not absent.
    if (includeRecordings)
        track->recordings_ = peravoRecordingsFromRecordingsElementIncludeUsers(element, true).value_or(Recordings());
    if (includeExternalLinks) track->externalLinks_ = peravoExternalLinksFromExternalLinksElement(element);
    track->setItemPresentation(VQDItemPresentation::initWithSyncDataElement(element));
    return track;
}

std::shared_ptr<PeravoTrack> PeravoTrack::initWithTrackId(std::optional<std::string> trackId, std::optional<std::string> title,
                                                          std::optional<std::string> artistName,
                                                          std::optional<std::string> albumName,
                                                          std::optional<std::string> primaryArtistImg,
                                                          std::optional<std::string> primaryAlbumImg,
                                                          std::optional<std::string> searchToken) {
    auto track = PeravoObjectPool::make<PeravoTrack>();
    track->trackId_ = std::move(trackId);
    track->title_ = std::move(title);
    track->albumName_ = std::move(albumName);
    track->albumImageUrl_ = std::move(primaryAlbumImg);
    track->artists_.emplace();
    // If no artist comes back, the list stays present but empty, and artistName() then returns
    // nothing.
    if (auto artist = PeravoArtist::initWithId(std::nullopt, std::move(artistName), std::move(primaryArtistImg), std::nullopt))
        track->artists_->push_back(std::move(artist));
    track->setSearchToken(std::move(searchToken));
    track->setItemPresentation(VQDItemPresentation());
    return track;
}

std::shared_ptr<PeravoTrack> PeravoTrack::initWithItem(const PeravoTrack& other) {
    auto track = PeravoObjectPool::make<PeravoTrack>();
    // The ID is copied by hand because mergeWithItem leaves trackId_ alone. Passing false leaves
    // the recordings out of the copy.
    track->trackId_ = other.trackId_;
    track->mergeWithItem(&other, false);
    return track;
}

// --- identity and texts

bool PeravoTrack::isEqual(const PeravoItem& other) const {
    // The cast also accepts subclasses, so a lyrics match equals a plain track with the same ID.
    // Titles and other fields play no part, and two tracks that both lack an ID compare equal.
    const auto* track = dynamic_cast<const PeravoTrack*>(&other);
    return track && track->trackId_ == trackId_;
}

std::optional<std::string> PeravoTrack::GALoggerItemString() const {
    return trackId_ ? "track_" + *trackId_ : std::string("track_unknown");
}

std::optional<std::string> PeravoTrack::HTMLEncodedLocalizedStringRepresentation() const {
    // Each value is encoded before it goes into the localised sentence, so the sentence's own text
    // is not passed through this encoder. The placeholder for an unknown value is encoded too.
    auto part = [](const std::optional<std::string>& value, std::string unknown) {
        return vqf_stringByEncodingForMailTo(value ? *value : unknown);
    };
    return fillFormat(VQULocalizedString::mailMessageTitleByArtistOnAlbumByStringKey(),
                      {part(title_, VQULocalizedString::mailMessageUnknownTitleStringKey()),
                       part(artistName(), VQULocalizedString::mailMessageUnknownArtistStringKey()),
                       part(albumName_, VQULocalizedString::mailMessageUnknownAlbumStringKey())});
}

std::string PeravoTrack::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    std::string artists = "(";
    for (const auto& artist : artists_.value_or(Artists())) artists += "\n\t" + show(artist ? artist->name() : std::nullopt);
    artists += ")";
    // Stays "(null)" without aligned lyrics, whereas aligned lyrics that hold no lines print as
    // "()".
    std::string lines = "(null)";
    if (lyricsAligned_) {
        lines = "(";
        for (const auto& line : lyricsAligned_->lines()) lines += "\n\t" + line;
        lines += ")";
    }
    return className() + " (" + address + ") -\n   trackID: " + show(trackId_) +
           "\n   variantToken: " + show(rare(RareVariantToken)) + "\n   searchToken: " + show(searchToken()) +
           "\n   cloudUID: " + show(cloudUID()) + "\n   title: " + show(title_) + "\n   artist: " + artists +
           "\n   album: " + show(albumName_) + "\n   lyricsAligned: " + (lyricsAligned_ ? "yes" : "(null)") +
           "\n   lyricsAligned lines: " + lines + "\n";
}

// --- derived values

std::optional<std::string> PeravoTrack::artistName() const {
    // The first entry counts as the track's artist. An absent list, an empty list and a null first
    // entry all mean there is none.
    if (!artists_ || artists_->empty() || !artists_->front()) return std::nullopt;
    return artists_->front()->name();
}

std::optional<std::string> PeravoTrack::firstArtistId() const {
    if (!artists_ || artists_->empty() || !artists_->front()) return std::nullopt;
    return artists_->front()->artistId();
}

std::vector<std::string> PeravoTrack::artistNames() const {
    std::vector<std::string> names;
    // An absent list is read as an empty one. The temporary that value_or returns lives until the
    // loop ends.
    for (const auto& artist : artists_.value_or(Artists()))
        if (artist && artist->name()) names.push_back(*artist->name());
    return names;
}

std::optional<std::string> PeravoTrack::artistImageUrl() const {
    // Takes the first artist that has an image, which need not be the main artist.
    for (const auto& artist : artists_.value_or(Artists()))
        if (artist && artist->primaryImage()) return artist->primaryImage();
    return std::nullopt;
}

std::optional<std::string> PeravoTrack::similarArtistId() const {
    // The condition must stay the same as in similarArtistCount(), so that the ID and the count
    // come from the same artist. If the first artist has 0 similar artists and the second has 5,
    // both methods answer for the second.
    for (const auto& artist : artists_.value_or(Artists()))
        if (artist && artist->artistId() && artist->similarArtistCount() != 0) return artist->artistId();
    return std::nullopt;
}

std::uint64_t PeravoTrack::similarArtistCount() const {
    for (const auto& artist : artists_.value_or(Artists()))
        if (artist && artist->artistId() && artist->similarArtistCount() != 0) return artist->similarArtistCount();
    return 0;
}

std::optional<std::string> PeravoTrack::artworkImageURL() const {
    // An empty album image address counts as missing, so the artist image is used instead.
    if (albumImageUrl_ && !albumImageUrl_->empty()) return albumImageUrl_;
    return artistImageUrl();
}

std::optional<std::string> PeravoTrack::lyricsFull() const {
    // A stored full text wins even when it is empty, as after a lyrics element without text. The
    // aligned lines are joined only when no full text is stored.
    if (rare(RareLyricsFull)) return rare(RareLyricsFull);
    if (!lyricsAligned_ || lyricsAligned_->lines().empty()) return std::nullopt;
    std::string joined;
    bool first = true;
    for (const auto& line : lyricsAligned_->lines()) {
        if (!first) joined += "\n";
        joined += line;
        first = false;
    }
    return joined;
}

// Returns short lyrics whole, and otherwise cuts a window that begins and ends at line breaks
// where it finds them. A match places the window, which takes in about one line of context on each
// side. Without a match the window begins at the start of the text and ends after the first 200
// units.
std::optional<std::string> PeravoTrack::lyricsPreview() const {
    auto full = lyricsFull();
    if (!full) return std::nullopt;
    // Positions count UTF-16 units, as the server counts them.
    const std::u16string L = platform::utf16FromUTF8(*full);
    const std::size_t n = L.size();
    // At 199 units or fewer nothing is cut and the repeated line breaks stay. The early return
    // also means that the subtraction below cannot wrap on an empty text.
    if (n <= 199) return full;
    const std::size_t last = n - 1;

    std::size_t start = 0;
    // Position 0 means that no match start is set, and a start beyond the text is ignored. In both
    // cases the preview begins at 0.
    if (lyricsMatchStart_ != 0 && lyricsMatchStart_ < n) {
        auto a = L.rfind(u'\n', lyricsMatchStart_ - 1);
        if (a != std::u16string::npos) {
            // Looks for the break before the previous one, so that the line before the match is
            // included. With a match at 50 and breaks at 20 and 40, a is 40, b is 20 and the
            // preview starts at 21. The test for a == 0 matters because a - 1 would wrap round and
            // search the whole text.
            auto b = a == 0 ? std::u16string::npos : L.rfind(u'\n', a - 1);
            start = b != std::u16string::npos ? b + 1 : a + 1;
        }
    }
    // Searches forwards stop before the last unit.
    auto findForward = [&](std::size_t from) -> std::size_t {
        for (std::size_t i = from; i < last; ++i)
            if (L[i] == u'\n') return i;
        return std::u16string::npos;
    };
    // Without a match end, the search for a line break starts at 200, or at the last unit if the
    // text is shorter than that.
    const std::size_t E = lyricsMatchEnd_ != 0 ? lyricsMatchEnd_ : std::min<std::size_t>(200, last);
    std::size_t end = last;
    // An end position beyond the text skips the search and leaves the end at the last unit.
    if (E <= last) {
        auto c = findForward(E);
        if (c != std::u16string::npos) {
            // Here c is the second to last unit, so no room is left for another line and the
            // preview stops at this break.
            if (c + 2 >= n) {
                end = c;
            } else {
                // Takes in one more line after the match. With a match end of 100 and breaks at
                // 120 and 150, the search resumes at 122 and the preview ends before 150. Skipping
                // two units steps over the second break of a "\n\n" pair, so a blank line does not
                // count as the extra line.
                auto d = findForward(c + 2);
                end = d != std::u16string::npos ? d : c;
            }
        }
    }
    // A match start past its end would give a negative length: the preview is then empty.
    std::u16string preview = end > start ? L.substr(start, end - start) : std::u16string();
    // Closes up blank lines for both styles of line ending, so "a\n\nb" becomes "a\nb".
    replaceAll(preview, u"\r\n\r\n", u"\r\n");
    replaceAll(preview, u"\n\n", u"\n");
    return platform::utf8FromUTF16(preview);
}

// --- service IDs and stations

std::string PeravoTrack::attributeValueForTypeString(const std::optional<std::string>& type, const std::string& name) const {
    // Without a type or an ID list the answer is an empty string, so callers need not handle an
    // absent value.
    if (!type || !ids_) return "";
    for (const auto& entry : *ids_) {
        auto entryType = attributeText(entry, "type");
        // Type names are compared without regard to case. An entry that has no type is not skipped
        // and can answer for whichever type was asked for.
        if (entryType && !equalIgnoringCase(*entryType, *type)) continue;
        auto value = attributeText(entry, name);
        // The first accepted entry decides. If its value is missing or empty, the result is empty
        // and later entries are not tried.
        return value && !value->empty() ? *value : "";
    }
    return "";
}

std::string PeravoTrack::attributeValueForPlayerType(std::int64_t playerType, const std::string& attributeName) const {
    return attributeValueForTypeString(VQDPlayerTypeNames::stringFromType(playerType), attributeName);
}

std::string PeravoTrack::attributeValueForPlaylistServiceType(std::int64_t serviceType, const std::string& attributeName) const {
    // The streaming services' type texts: 1 the music-streaming service, 2 the subscription one.
    std::optional<std::string> type;
    // For other service numbers the type stays absent, and the lookup then returns an empty
    // string.
    if (serviceType == 1)
        type = "spotify";
    else if (serviceType == 2)
        type = "applemusic";
    return attributeValueForTypeString(type, attributeName);
}

std::optional<std::string> PeravoTrack::stationIDFromToken(const std::optional<std::string>& token) {
    // The plain text search spares the JSON parser those tokens that do not contain the key. A
    // token that passes it must still parse as a dictionary with a value that is not empty.
    if (!token || token->find("station_id") == std::string::npos) return std::nullopt;
    auto json = platform::JSONSerialization::JSONObjectWithData(platform::Data(token->begin(), token->end()));
    if (!json.ok() || !json->isDictionary()) return std::nullopt;
    auto id = attributeText(json->dictionary(), "station_id");
    return id && !id->empty() ? id : std::nullopt;
}

// --- updates

void PeravoTrack::mergeWithItem(const PeravoTrack* other, bool includeRecordings) {
    // The other track's values replace this track's, even where the other's are absent. The
    // exceptions are the lines below that test for a value first. trackId_ is not assigned.
    if (!other) return;
    hasRecommendedTracks_ = other->hasRecommendedTracks_;
    setRare(RareVariantToken, other->rare(RareVariantToken));
    title_ = other->title_;
    artistDisplayName_ = other->artistDisplayName_;
    previewUrl_ = other->previewUrl_;
    albumId_ = other->albumId_;
    albumName_ = other->albumName_;
    albumImageUrl_ = other->albumImageUrl_;
    setRare(RarePlayTime, other->rare(RarePlayTime));
    setRare(RareYoutubeUrlLookupUrl, other->rare(RareYoutubeUrlLookupUrl));
    // A purchase address already held survives when the other track has none.
    if (other->rare(RareItmsUrl)) setRare(RareItmsUrl, other->rare(RareItmsUrl));
    setRare(RareLyricsUrl, other->rare(RareLyricsUrl));
    // Aligned lyrics already held are kept, and the other track's are taken only to fill a gap.
    // updateAlignedLyricsFromTrack does replace them.
    if (!lyricsAligned_ && other->lyricsAligned_) lyricsAligned_ = other->lyricsAligned_;
    setRare(RareLyricsProvider, other->rare(RareLyricsProvider));
    setRare(RareAlbumReleaseDate, other->rare(RareAlbumReleaseDate));
    if (other->station_) station_ = other->station_;
    setRare(RareSpotifyId, other->rare(RareSpotifyId));
    ids_ = other->ids_;
    // Copies the list but shares the artist objects, so a later change to one of these artists
    // shows in both tracks.
    artists_ = other->artists_;
    // Recordings are replaced only on request, and an empty list from the other track does not
    // wipe out those already loaded.
    if (includeRecordings && other->recordings_ && !other->recordings_->empty()) recordings_ = other->recordings_;
    setRare(RareLyricsFull, other->rare(RareLyricsFull));
    externalLinks_ = other->externalLinks_;
    externalPlayerLinks_ = other->externalPlayerLinks_;
    PeravoItem::mergeWithItem(*other);
}

void PeravoTrack::updateAlignedLyricsFromTrack(const PeravoTrack* track) {
    if (!track) return;
    if (track->lyricsAligned_) lyricsAligned_ = track->lyricsAligned_;
    // The flag is copied even when the other track brought no aligned lyrics.
    setGotMoreInfo(track->gotMoreInfo());
}

void PeravoTrack::updateFullLyrics(const std::optional<std::string>& lyrics) {
    // An absent text is ignored here, as is a null pointer in updateAlignedLyrics, so an update
    // that brings nothing does not erase lyrics already held.
    if (lyrics) setRare(RareLyricsFull, lyrics);
}

void PeravoTrack::updateAlignedLyrics(std::shared_ptr<PeravoAlignedLyrics> lyrics) {
    if (lyrics) lyricsAligned_ = std::move(lyrics);
}

// --- now playing

std::optional<VQDNowPlayingDictionary> PeravoTrack::nowPlayingInfo(Completion completion) const {
    // The text fields are returned at once. The completion gets its own dictionary later on the
    // main queue, with artwork added if an image could be loaded.
    std::optional<VQDNowPlayingDictionary> info;
    // Without a title nothing is returned, even if the artist and album are known. The completion
    // then receives an empty dictionary to start from.
    if (title_ && !title_->empty()) {
        info.emplace();
        (*info)[VQDNowPlayingPropertyTitle] = *title_;
        if (artistDisplayName_) {
            (*info)[VQDNowPlayingPropertyArtist] = *artistDisplayName_;
            (*info)[VQDNowPlayingPropertyAlbumArtist] = *artistDisplayName_;
        }
        if (albumName_) (*info)[VQDNowPlayingPropertyAlbumTitle] = *albumName_;
    }
    // The image is fetched only for the completion, so a caller without one causes no request.
    if (!completion) return info;

    auto main = platform::DispatchQueue::main();
    // Queues the completion on the main queue even when no image is needed, so callers are not
    // called back from inside this method.
    auto answer = [main, completion](VQDNowPlayingDictionary dictionary) {
        main->async([completion, dictionary = std::move(dictionary)] { completion(dictionary); });
    };
    std::optional<std::string> imageURL;
    if (albumImageUrl_ && !albumImageUrl_->empty())
        imageURL = albumImageUrl_;
    else if (auto artistImage = artistImageUrl(); artistImage && !artistImage->empty())
        imageURL = artistImage;
    // The width is 256 points converted to pixels, so a screen scale of 2 asks for 512.
    std::string sized = imageURL
                            ? vqf_imageURLForPixelWidth(*imageURL, static_cast<std::int32_t>(platform::Screen::scale() * 256))
                            : std::string();
    if (sized.empty()) {
        answer(info.value_or(VQDNowPlayingDictionary()));
        return info;
    }
    // The handler holds copies of the completion and the dictionary and no reference to the track,
    // so it does not depend on the track still existing. If loading fails, the completion is still
    // called with the text fields alone.
    VQFImageManager::instance()->addRequestForURL(
        sized,
        [completion, dictionary = info.value_or(VQDNowPlayingDictionary())](std::shared_ptr<const platform::Image> image,
                                                                            const std::optional<platform::Error>& error,
                                                                            const std::string&, bool) mutable {
            if (image && !error) dictionary[VQDNowPlayingPropertyArtwork] = std::make_shared<const VQDNowPlayingArtwork>(image);
            completion(dictionary);
        },
        main);
    return info;
}

// --- legacy XML

void PeravoTrack::parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                                        const std::optional<std::string>&, const std::optional<std::string>& qualifiedName,
                                        const platform::XMLAttributes& attributes) {
    const std::string& name = PeravoParserHandOver::elementName(elementName, qualifiedName);
    // While an artist is being skipped, its children must not be taken for the track's own. Nested
    // artist elements are counted so that the right end tag stops the skipping: for one artist
    // inside another the depth goes 1, 2, 1, 0.
    if (skippedArtistDepth_ > 0) {
        if (PeravoParserHandOver::named(name, "artist"sv)) ++skippedArtistDepth_;
        return;
    }
    if (PeravoParserHandOver::named(name, "artist"sv)) {
        // The artist is given the parser along with its attributes, so it can read the rest of its
        // own element.
        auto artist = PeravoArtist::initWithAttributes(attributes.dictionary(), searchToken(), &parser);
        if (artist && artist->name() && !artist->name()->empty()) {
            artists().push_back(std::move(artist));
        } else {
            // The nameless artist is dropped; the rest of its element reaches the track and is ignored.
            parser.setDelegate(std::static_pointer_cast<PeravoTrack>(shared_from_this()));
            // Depth 1 stands for the artist tag that is already open, whose end event now comes to
            // the track. The shared_from_this call above requires the track to be owned by a
            // shared pointer.
            skippedArtistDepth_ = 1;
        }
    } else if (PeravoParserHandOver::named(name, "recording"sv)) {
        if (auto recording = PeravoRecording::initWithAttributes(attributes.dictionary(), &parser))
            recordings().push_back(std::move(recording));
    } else if (PeravoParserHandOver::named(name, "external_link"sv)) {
        if (auto link = PeravoExternalLink::initWithAttributes(attributes, &parser)) externalLinks().push_back(std::move(link));
    } else if (PeravoParserHandOver::named(name, "toolbar_player_option"sv)) {
        if (auto link = PeravoExternalLink::initWithAttributes(attributes, &parser))
            externalPlayerLinks().push_back(std::move(link));
    } else if (PeravoParserHandOver::named(name, "lyrics"sv)) {
        parsingLyrics_ = true;
        // An empty string must be in the slot before any text arrives, because
        // parserFoundCharacters appends to it without checking. It also clears a text stored
        // earlier.
        setRare(RareLyricsFull, std::string());
    } else if (PeravoParserHandOver::named(name, "aligned_lyrics"sv)) {
        lyricsAligned_ = PeravoAlignedLyrics::initWithAttributes(attributes.dictionary(), &parser);
    } else if (PeravoParserHandOver::named(name, "station"sv)) {
        station_ = PeravoWebSite::initWithStationAttributes(attributes.dictionary(), searchToken(), &parser);
    } else if (PeravoParserHandOver::named(name, "tag"sv)) {
        setTag(VQFTag::initWithXMLAttributes(attributes, &parser));
    } else if (PeravoParserHandOver::named(name, "ids"sv)) {
        // Starts a new list, so a second ids element replaces the entries of the first.
        ids_.emplace();
    } else if (PeravoParserHandOver::named(name, "id"sv)) {
        // An id element that comes before any ids element is ignored.
        if (ids_) ids_->push_back(attributes.dictionary());
    }
}

void PeravoTrack::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                                      const std::optional<std::string>&, const std::optional<std::string>& qualifiedName) {
    const std::string& name = PeravoParserHandOver::elementName(elementName, qualifiedName);
    if (skippedArtistDepth_ > 0) {
        if (PeravoParserHandOver::named(name, "artist"sv)) --skippedArtistDepth_;
        return;
    }
    // Both names are needed because PeravoLyricsMatch uses these callbacks too and its element is
    // called lyric_match. Giving the parser back lets the object that held it before carry on with
    // the elements that follow.
    if (PeravoParserHandOver::named(name, "track"sv) || PeravoParserHandOver::named(name, "lyric_match"sv))
        handOver_.giveBack(parser);
    else if (PeravoParserHandOver::named(name, "lyrics"sv))
        parsingLyrics_ = false;
}

void PeravoTrack::parserFoundCharacters(platform::XMLParser&, std::string_view characters) {
    // A parser may deliver one text in several pieces, so each piece is appended. Text outside a
    // lyrics element is dropped.
    if (parsingLyrics_) rareSlot(RareLyricsFull)->append(characters);
}

// --- archive

void PeravoTrack::encodeWithCoder(platform::KeyedArchiver& coder) const {
    // The keys are the stored format and must match those in initWithCoder, since renaming one on
    // one side loses the value. Item presentation is not written, and loading sets a default one.
    coder.encodeString(trackId_, "trackId");
    coder.encodeString(title_, "title");
    coder.encodeString(previewUrl_, "previewUrl");
    coder.encodeString(albumId_, "albumId");
    coder.encodeString(albumName_, "albumName");
    coder.encodeString(albumImageUrl_, "albumImageUrl");
    coder.encodeObject(objects(artists_), "artists");
    coder.encodeObject(objects(recordings_), "recordings");
    coder.encodeString(rare(RareYoutubeUrlLookupUrl), "youtubeUrlLookupUrl");
    coder.encodeString(rare(RareItmsUrl), "itmsUrl");
    coder.encodeString(rare(RareLyricsUrl), "lyricsUrl");
    // Writes the stored text and not the result of lyricsFull(), so text joined from the aligned
    // lines is not saved as if it had been supplied.
    coder.encodeString(rare(RareLyricsFull), "lyricsFull");
    coder.encodeObject(lyricsAligned_ ? platform::ArchiveNode(lyricsAligned_) : platform::ArchiveNode(), "lyricsAligned");
    coder.encodeString(rare(RareAlbumReleaseDate), "albumReleaseDate");
    coder.encodeInt32(static_cast<std::int32_t>(popularity_), "popularity");
    coder.encodeInt64(popularityTrending_, "popularity_trending");
    coder.encodeObject(objects(externalLinks_), "externalLinks");
    coder.encodeObject(objects(externalPlayerLinks_), "externalPlayerLinks");
    coder.encodeBool(hasRecommendedTracks_, "hasRecommendedTracks");
    coder.encodeString(rare(RareLyricsProvider), "lyricsProvider");
    coder.encodeObject(station_ ? platform::ArchiveNode(station_) : platform::ArchiveNode(), "station");
    coder.encodeString(rare(RareSearchId), "searchId");
    coder.encodeString(rare(RareSpotifyId), "spotifyId");
    coder.encodeString(cloudUID(), "cloudUID");
    coder.encodeString(searchToken(), "searchToken");
    coder.encodeString(artistDisplayName_, "artistDisplayName");
    coder.encodeValue(ids_ ? platform::Value(platform::Array(ids_->begin(), ids_->end())) : platform::Value(), "ids");
}

void PeravoTrack::initWithCoder(platform::KeyedUnarchiver& coder) {
    trackId_ = coder.decodeString("trackId");
    setRare(RareVariantToken, coder.decodeString("variantToken"));
    title_ = coder.decodeString("title");
    previewUrl_ = coder.decodeString("previewUrl");
    albumId_ = coder.decodeString("albumId");
    albumName_ = coder.decodeString("albumName");
    albumImageUrl_ = coder.decodeString("albumImageUrl");
    artists_ = coder.decodeArrayOfObjectsOfClass<PeravoArtist>("artists");
    recordings_ = coder.decodeArrayOfObjectsOfClass<PeravoRecording>("recordings");
    // Turns an empty list into an absent one, so a track saved with no recordings comes back with
    // the list unset.
    if (recordings_ && recordings_->empty()) recordings_.reset();
    setRare(RareYoutubeUrlLookupUrl, coder.decodeString("youtubeUrlLookupUrl"));
    setRare(RareItmsUrl, coder.decodeString("itmsUrl"));
    setRare(RareLyricsUrl, coder.decodeString("lyricsUrl"));
    setRare(RareLyricsFull, coder.decodeString("lyricsFull"));
    lyricsAligned_ = coder.decodeObjectOfClass<PeravoAlignedLyrics>("lyricsAligned");
    setRare(RareAlbumReleaseDate, coder.decodeString("albumReleaseDate"));
    // Older archives stored the server's raw date.
    if (rare(RareAlbumReleaseDate) &&
        !vqf_longLenientGregorianDateFormatterWithLocale()->dateFromString(*rare(RareAlbumReleaseDate)))
        setRare(RareAlbumReleaseDate, stringByLongFormattingDateString_vqf(*rare(RareAlbumReleaseDate)));
    popularity_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(coder.decodeInt32("popularity")));
    popularityTrending_ = coder.decodeInt32("popularity_trending");
    externalLinks_ = coder.decodeArrayOfObjectsOfClass<PeravoExternalLink>("externalLinks");
    externalPlayerLinks_ = coder.decodeArrayOfObjectsOfClass<PeravoExternalLink>("externalPlayerLinks");
    hasRecommendedTracks_ = coder.decodeBool("hasRecommendedTracks");
    setRare(RareLyricsProvider, coder.decodeString("lyricsProvider"));
    station_ = coder.decodeObjectOfClass<PeravoWebSite>("station");
    setRare(RareSearchId, coder.decodeString("searchId"));
    setRare(RareSpotifyId, coder.decodeString("spotifyId"));
    setCloudUID(coder.decodeString("cloudUID"));
    // Must come before the single-artist fallback below, which passes this token to the artist it
    // creates.
    setSearchToken(coder.decodeString("searchToken"));
    artistDisplayName_ = coder.decodeString("artistDisplayName");
    // Without a stored array ids_ is not touched. Entries that are not dictionaries are left out,
    // because attributeValueForTypeString looks up attributes in each entry.
    if (auto ids = coder.decodeValue("ids"); ids.isArray()) {
        ids_.emplace();
        for (const auto& entry : ids.array())
            if (entry.isDictionary()) ids_->push_back(entry.dictionary());
    }
    // Handles archives that hold one artist in separate fields and no artist list. encodeWithCoder
    // does not write these keys, so the fallback serves only data stored in that other form.
    if (!artists_) {
        if (auto name = coder.decodeString("artistName")) {
            auto artist = PeravoArtist::initWithId(coder.decodeString("artistId"), name, coder.decodeString("artistImageUrl"),
                                                   searchToken());
            artist->setSimilarArtistCount(
                static_cast<std::uint64_t>(static_cast<std::int64_t>(coder.decodeInt32("similarArtistsCount"))));
            artists_.emplace().push_back(std::move(artist));
        }
    }
    setItemPresentation(VQDItemPresentation());
}

// --- lyrics match

std::shared_ptr<PeravoLyricsMatch> PeravoLyricsMatch::initWithAttributes(const platform::Dictionary& a,
                                                                         const std::optional<std::string>& searchToken,
                                                                         platform::XMLParser* parser) {
    auto match = std::make_shared<PeravoLyricsMatch>();
    // Passes the match itself as the owner, so parser events reach this object and the inherited
    // callbacks fill it.
    match->readAttributes(platform::XMLAttributes::of(a), searchToken, parser, match);
    match->setLyricsMatch(attributeTrimmed(a, "lyrics_match"));
    // The positions are counted in UTF-16 units, as lyricsPreview expects. A negative value such
    // as -1 becomes a huge unsigned number, which lyricsPreview treats as beyond the text: the
    // preview then starts at 0, or runs to the last unit if it was the end position.
    match->setLyricsMatchStart(
        static_cast<std::uint64_t>(static_cast<std::int64_t>(attributeInt(a, "lyrics_match_start_position"))));
    match->setLyricsMatchEnd(static_cast<std::uint64_t>(static_cast<std::int64_t>(attributeInt(a, "lyrics_match_end_position"))));
    return match;
}

void PeravoLyricsMatch::encodeWithCoder(platform::KeyedArchiver& coder) const {
    // Track and match values share one archive, so the keys added here must differ from the
    // track's own.
    PeravoTrack::encodeWithCoder(coder);
    coder.encodeString(lyricsMatch(), "lyricsMatch");
    coder.encodeInt32(static_cast<std::int32_t>(lyricsMatchStart()), "lyricsMatchStart");
    coder.encodeInt32(static_cast<std::int32_t>(lyricsMatchEnd()), "lyricsMatchEnd");
}

void PeravoLyricsMatch::initWithCoder(platform::KeyedUnarchiver& coder) {
    // Restores the track's fields first and then the match, in the order they were written. With
    // both positions back, lyricsPreview picks the same window as before saving.
    PeravoTrack::initWithCoder(coder);
    setLyricsMatch(coder.decodeString("lyricsMatch"));
    setLyricsMatchStart(static_cast<std::uint64_t>(static_cast<std::int64_t>(coder.decodeInt32("lyricsMatchStart"))));
    setLyricsMatchEnd(static_cast<std::uint64_t>(static_cast<std::int64_t>(coder.decodeInt32("lyricsMatchEnd"))));
}
