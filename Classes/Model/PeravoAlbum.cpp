/*
 * Builds an album from one of several sources and writes it back out to an archive. A catalogue
 * element goes through initWithAttributes, which reads the tag's own attributes and then takes
 * over the parser, so that the start and end callbacks fill in tracks, artists, links and tag
 * until the closing element gives the parser back. A history record goes through
 * initWithSyncDataElement, plain values through initWithId, and an archive through initWithCoder,
 * which must read the keys that encodeWithCoder writes. An album already in use is refreshed from
 * a newer one with mergeWithItem.
 */
#include "Classes/Model/PeravoAlbum.h"

#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoAttributeSlots.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoItemReadings.h"
#include "Classes/Model/PeravoObjectPool.h"
#include "Classes/Model/VQFTag.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cstdio>

namespace {

// Initialising this constant registers the class at program start, under the same name that
// className() returns. The name is a compile-time constant, so it is ready however static
// initialisation is ordered.
const bool kPeravoAlbumRegistered = platform::ArchivableRegistry::registerClass<PeravoAlbum>(PeravoAlbum::kClassName);

// Used by description(), so that an absent text prints as "(null)" and can be told from an empty
// one.
std::string showAlbumText(const std::optional<std::string>& text) { return text ? *text : "(null)"; }

// An absent list becomes an empty node, while a present list with no entries is still written as a
// list, which keeps the two states apart in the archive.
template <typename T>
platform::ArchiveNode objects(const std::optional<std::vector<std::shared_ptr<T>>>& list) {
    return list ? platform::ArchiveNode::fromObjects(*list) : platform::ArchiveNode();
}

// The attributes an album element's own tag carries, read in one pass.
enum AlbumKey : std::size_t {
    // These values index the slots that albumSlots() reads, so their order must match the order of
    // the names there. A new attribute needs an entry in both places, before kAlbumKeyCount.
    kAlbumId,
    kAlbumName,
    kAlbumPrimaryImage,
    kArtistId,
    kArtistName,
    kArtistPrimaryImage,
    kDate,
    kReview,
    kReviewShortLinks,
    kPopularityScore,
    kTracksCount,
    kPurchaseUrl,
    // Not an attribute: being last, it equals the number of keys before it, here 12, and sizes the
    // slot table.
    kAlbumKeyCount
};

// The table is built on the first call and then shared by every album read, so the names are set
// up once.
const PeravoAttributeSlots<kAlbumKeyCount>& albumSlots() {
    // The names stand in the order of AlbumKey: "album_id" is slot 0 and "purchase_url" is slot
    // 11. Swapping two names would silently put one attribute's text into another field.
    static const PeravoAttributeSlots<kAlbumKeyCount> slots{
        "album_id", "album_name", "album_primary_image", "artist_id",        "artist_name",  "artist_primary_image",
        "date",     "review",     "review_short_links",  "popularity_score", "tracks_count", "purchase_url"};
    return slots;
}

// Goes through a signed 64-bit value first, so a negative number wraps in a defined way: -1
// becomes 18446744073709551615.
std::uint64_t unsignedSlot(std::optional<std::string_view> text) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(slotInt(text)));
}

} // namespace

// Reads the element's attributes and, when a parser is given, stays on to read its children. With
// a null parser the album holds just what the tag itself carried. A missing id is accepted here,
// unlike in initWithSyncDataElement.
std::shared_ptr<PeravoAlbum> PeravoAlbum::initWithAttributes(const platform::Dictionary& a,
                                                             const std::optional<std::string>& searchToken,
                                                             platform::XMLParser* parser) {
    const auto t = albumSlots().read(a);
    // The object comes from the pool here, whereas the other two factories allocate with
    // make_shared.
    auto album = PeravoObjectPool::make<PeravoAlbum>();
    album->albumId_ = slotTrimmed(t[kAlbumId]);
    album->name_ = slotTrimmed(t[kAlbumName]);
    album->albumImageUrl_ = slotTrimmed(t[kAlbumPrimaryImage]);
    album->artistId_ = slotTrimmed(t[kArtistId]);
    album->artistName_ = slotTrimmed(t[kArtistName]);
    album->artistImageUrl_ = slotTrimmed(t[kArtistPrimaryImage]);
    // The date is stored already formatted in the long style, as display text. It stays absent
    // when the attribute is missing or the formatter returns nothing.
    album->releaseDate_ = t[kDate] ? stringByLongFormattingDateString_vqf(*t[kDate]) : std::nullopt;
    album->review_ = slotTrimmed(t[kReview]);
    album->reviewShortLinks_ = slotTrimmed(t[kReviewShortLinks]);
    album->popularity_ = unsignedSlot(t[kPopularityScore]);
    // The tag's own count is kept apart from the track list, because the tag can state a number
    // before any track has been read. albumTracksCount() chooses between the two.
    album->storedTracksCount_ = unsignedSlot(t[kTracksCount]);
    album->itmsUrl_ = slotTrimmed(t[kPurchaseUrl]);
    album->setSearchToken(searchToken);
    // Comes after the fields are filled: the callbacks look at them, for instance to see whether
    // the artist image is already known. The shared pointer is passed along because the parser is
    // to call back into this object.
    if (parser) album->handOver_.take(*parser, album);
    return album;
}

// Builds an album from a record held as an element tree, with no parser involved. The attribute
// names differ in part from the catalogue's: the date is "release_date" rather than "date" and is
// formatted in the medium style. No track count or track list is read, so albumTracksCount() gives
// 0 for such an album.
std::shared_ptr<PeravoAlbum> PeravoAlbum::initWithSyncDataElement(const VQDDataElement& element,
                                                                  const std::optional<std::string>& searchToken,
                                                                  bool includeArtists) {
    const auto& a = elementAttributes(element);
    auto id = attributeText(a, "album_id");
    // Checked before anything is allocated. Callers must expect a null pointer for a record
    // without an id.
    if (!id || id->empty()) return nullptr;
    auto album = std::make_shared<PeravoAlbum>();
    album->albumId_ = std::move(id);
    album->name_ = attributeTrimmed(a, "album_name");
    album->albumImageUrl_ = attributeTrimmed(a, "album_primary_image");
    // Records written by this application carry the image as "image_url".
    if (!album->albumImageUrl_) album->albumImageUrl_ = attributeTrimmed(a, "image_url");
    album->artistId_ = attributeTrimmed(a, "artist_id");
    album->artistName_ = attributeTrimmed(a, "artist_name");
    album->artistImageUrl_ = attributeTrimmed(a, "artist_primary_image");
    auto date = attributeText(a, "release_date");
    // An empty date is passed over, which leaves the release date absent instead of handing empty
    // text to the formatter.
    if (date && !date->empty()) album->releaseDate_ = stringByMediumFormattingDateString_vqf(*date);
    album->review_ = attributeTrimmed(a, "review");
    album->reviewShortLinks_ = attributeTrimmed(a, "review_short_links");
    album->popularity_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(attributeInt(a, "popularity_score")));
    album->itmsUrl_ = attributeTrimmed(a, "purchase_url");
    // The artists are read on request only. Without them, the three artist fields keep what the
    // album's own attributes gave.
    if (includeArtists) {
        // The artists get no search token, even when the album itself is given one.
        album->artists_ = peravoArtistsFromArtistsElementWithSearchToken(element, std::nullopt);
        // The first artist in the list counts as the main one and replaces all three artist fields
        // together, even where its own value is absent, so id, name and image belong to the same
        // artist. A missing or empty list leaves the attributes' values in place.
        if (album->artists_ && !album->artists_->empty()) {
            const auto& first = album->artists_->front();
            album->artistId_ = first->artistId();
            album->artistName_ = first->name();
            album->artistImageUrl_ = first->primaryImage();
        }
    }
    album->setSearchToken(searchToken);
    return album;
}

// Takes the values as they are, with no trimming, date formatting or check of the id. The release
// date should therefore already be in display form.
std::shared_ptr<PeravoAlbum> PeravoAlbum::initWithId(std::optional<std::string> albumId, std::optional<std::string> name,
                                                     std::optional<std::string> artistName,
                                                     std::optional<std::string> primaryImage,
                                                     std::optional<std::string> searchToken,
                                                     std::optional<std::string> releaseDate) {
    auto album = std::make_shared<PeravoAlbum>();
    album->albumId_ = std::move(albumId);
    album->name_ = std::move(name);
    album->artistName_ = std::move(artistName);
    album->albumImageUrl_ = std::move(primaryImage);
    album->releaseDate_ = std::move(releaseDate);
    album->setSearchToken(std::move(searchToken));
    return album;
}

// A list of none or one does not override the stored count. With one track loaded and a stored
// count of 12 the answer is 12; with 10 tracks loaded it is 10.
std::uint64_t PeravoAlbum::albumTracksCount() const {
    return tracks_ && tracks_->count() > 1 ? tracks_->count() : storedTracksCount_;
}

// A result is present in both cases: id "42" gives "album_42" and an absent id gives
// "album_unknown".
std::optional<std::string> PeravoAlbum::GALoggerItemString() const {
    return albumId_ ? "album_" + *albumId_ : std::string("album_unknown");
}

// Each name is encoded on its own before it goes into the localized format. A localized
// placeholder stands in for an absent name or artist, but an empty one is used as it is.
std::optional<std::string> PeravoAlbum::HTMLEncodedLocalizedStringRepresentation() const {
    return fillFormat(
        VQULocalizedString::mailMessageAlbumByArtistStringKey(),
        {vqf_stringByEncodingForMailTo(name_ ? *name_ : VQULocalizedString::mailMessageUnknownAlbumStringKey()),
         vqf_stringByEncodingForMailTo(artistName_ ? *artistName_ : VQULocalizedString::mailMessageUnknownArtistStringKey())});
}

std::string PeravoAlbum::description() const {
    // snprintf is given the buffer size, so the printed address cannot run past the 32 bytes.
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    // Links are shown by number only, such as "(2 links)", with "(null)" for a list that was never
    // created.
    auto count = [](const std::optional<Links>& list) {
        return list ? "(" + std::to_string(list->size()) + " links)" : std::string("(null)");
    };
    return className() + " (" + address + ") -\n   albumId: " + showAlbumText(albumId_) + "\n   name: " + showAlbumText(name_) +
           "\n   albumImageUrl: " + showAlbumText(albumImageUrl_) + "\n   artistId: " + showAlbumText(artistId_) +
           "\n   artistName: " + showAlbumText(artistName_) + "\n   artistImageUrl: " + showAlbumText(artistImageUrl_) +
           "\n   releaseDate: " + showAlbumText(releaseDate_) + "\n   review: " + showAlbumText(review_) +
           "\n   tracks: " + (tracks_ ? tracks_->description() : "(null)") + "\n   itmsUrl: " + showAlbumText(itmsUrl_) +
           "\n   externalLinks: " + count(externalLinks_) + "\n   externalPlayerLinks: " + count(externalPlayerLinks_) +
           "\n   popularity: " + std::to_string(popularity_) + "\n   search token: " + showAlbumText(searchToken()) + "\n";
}

// Overwrites this album with the other one's state, absent values included, so data held here is
// lost where the newer album has none. The store link is the exception. The track list, artists
// and links are shared with the other album through their pointers, not duplicated.
void PeravoAlbum::mergeWithItem(const PeravoItem& item) {
    // An item of another type changes no album field; it goes to the base class merge alone.
    if (const auto* other = dynamic_cast<const PeravoAlbum*>(&item)) {
        albumId_ = other->albumId_;
        name_ = other->name_;
        albumImageUrl_ = other->albumImageUrl_;
        artistId_ = other->artistId_;
        artistName_ = other->artistName_;
        artistImageUrl_ = other->artistImageUrl_;
        releaseDate_ = other->releaseDate_;
        review_ = other->review_;
        reviewShortLinks_ = other->reviewShortLinks_;
        // Takes the other's effective count, not its stored one. If its list holds 12 tracks and
        // its stored count is 10, 12 is kept here.
        storedTracksCount_ = other->albumTracksCount();
        tracks_ = other->tracks_;
        artists_ = other->artists_;
        // A known store link survives a merge with an album that has none.
        if (other->itmsUrl_) itmsUrl_ = other->itmsUrl_;
        externalLinks_ = other->externalLinks_;
        externalPlayerLinks_ = other->externalPlayerLinks_;
    }
    // Runs for every item, album or not, so that the base class merges the state it holds itself.
    PeravoItem::mergeWithItem(item);
}

// Called for each element opened while the album has the parser. The children that are objects of
// their own are given the parser too, so they can read their own subtrees. Elements with other
// names are ignored.
void PeravoAlbum::parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                                        const std::optional<std::string>&, const std::optional<std::string>& qualifiedName,
                                        const platform::XMLAttributes& attributes) {
    const std::string& name = PeravoParserHandOver::elementName(elementName, qualifiedName);
    if (name == "tracks") {
        // The list takes the parser and collects the tracks itself. A second "tracks" element
        // would replace the first list, not add to it.
        tracks_ = PeravoItemList::initWithTypeGrouped(PeravoDataTypeTrack, false, std::nullopt, 100, 1, 1, std::nullopt, &parser);
    } else if (name == "artist") {
        // The artist's image fills in only when the album's own tag gave none. It is read before
        // the name check, so even a nameless artist can supply it.
        if (!artistImageUrl_) artistImageUrl_ = attributeTrimmed(attributes.dictionary(), "artist_primary_image");
        auto artist = PeravoArtist::initWithAttributes(attributes.dictionary(), searchToken(), &parser);
        // An artist is kept only with a non-empty name. The list is created for the first one
        // kept, so an absent list means that none was found.
        if (artist && artist->name() && !artist->name()->empty()) {
            if (!artists_) artists_.emplace();
            artists_->push_back(std::move(artist));
        } else {
            // The nameless artist's children are read as the album's own.
            parser.setDelegate(std::static_pointer_cast<PeravoAlbum>(shared_from_this()));
        }
    } else if (name == "external_link" || name == "toolbar_player_option") {
        // Both kinds of link are read alike and differ only in the list they join. The reference
        // to the optional lets the code below create the right one on first use.
        auto& list = name == "external_link" ? externalLinks_ : externalPlayerLinks_;
        if (auto link = PeravoExternalLink::initWithAttributes(attributes, &parser)) {
            if (!list) list.emplace().reserve(2);
            list->push_back(std::move(link));
        }
    } else if (name == "tag") {
        setTag(VQFTag::initWithXMLAttributes(attributes, &parser));
    }
}

// Both names under which an album is read end the reading. Other closing tags are ignored,
// including the "artist" of a nameless artist whose children the album has read itself.
void PeravoAlbum::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                                      const std::optional<std::string>&, const std::optional<std::string>& qualifiedName) {
    const std::string& name = PeravoParserHandOver::elementName(elementName, qualifiedName);
    if (name == "album" || name == "album_information") handOver_.giveBack(parser);
}

// The keys are a storage format shared with initWithCoder and do not all match the field names:
// the stored count is under "albumTracksCount" and the short links under "review_short_links".
// Changing a key makes values in existing archives unreadable.
void PeravoAlbum::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(albumId_, "albumId");
    coder.encodeString(name_, "name");
    coder.encodeString(albumImageUrl_, "albumImageUrl");
    coder.encodeString(artistId_, "artistId");
    coder.encodeString(artistName_, "artistName");
    coder.encodeString(artistImageUrl_, "artistImageUrl");
    coder.encodeString(releaseDate_, "releaseDate");
    coder.encodeString(review_, "review");
    coder.encodeString(reviewShortLinks_, "review_short_links");
    // Written as 32 bits, so only values that fit a signed 32-bit integer come back unchanged. A
    // wrapped -1 does too, since the reader extends the sign again.
    coder.encodeInt32(static_cast<std::int32_t>(popularity_), "popularity");
    // The stored count is written as it is, not the result of albumTracksCount(), because the
    // track list is archived next to it.
    coder.encodeInt64(static_cast<std::int64_t>(storedTracksCount_), "albumTracksCount");
    coder.encodeObject(tracks_ ? platform::ArchiveNode(tracks_) : platform::ArchiveNode(), "tracks");
    coder.encodeObject(objects(artists_), "artists");
    coder.encodeString(itmsUrl_, "itmsUrl");
    coder.encodeObject(objects(externalLinks_), "externalLinks");
    coder.encodeObject(objects(externalPlayerLinks_), "externalPlayerLinks");
    // The cloud id and the search token are reached through accessors and written here by hand, as
    // the base class encoder is not called.
    coder.encodeString(cloudUID(), "cloudUID");
    coder.encodeString(searchToken(), "searchToken");
}

// Fills an object that already exists, key by key as encodeWithCoder wrote it. Dates come back as
// the formatted text that was stored, so they must not be formatted again.
void PeravoAlbum::initWithCoder(platform::KeyedUnarchiver& coder) {
    albumId_ = coder.decodeString("albumId");
    name_ = coder.decodeString("name");
    albumImageUrl_ = coder.decodeString("albumImageUrl");
    artistId_ = coder.decodeString("artistId");
    artistName_ = coder.decodeString("artistName");
    artistImageUrl_ = coder.decodeString("artistImageUrl");
    releaseDate_ = coder.decodeString("releaseDate");
    review_ = coder.decodeString("review");
    reviewShortLinks_ = coder.decodeString("review_short_links");
    // Widening through the signed type restores a negative popularity as it was before: -1 becomes
    // 18446744073709551615 once more.
    popularity_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(coder.decodeInt32("popularity")));
    storedTracksCount_ = static_cast<std::uint64_t>(coder.decodeInt64("albumTracksCount"));
    tracks_ = coder.decodeObjectOfClass<PeravoItemList>("tracks");
    artists_ = coder.decodeArrayOfObjectsOfClass<PeravoArtist>("artists");
    itmsUrl_ = coder.decodeString("itmsUrl");
    externalLinks_ = coder.decodeArrayOfObjectsOfClass<PeravoExternalLink>("externalLinks");
    externalPlayerLinks_ = coder.decodeArrayOfObjectsOfClass<PeravoExternalLink>("externalPlayerLinks");
    setCloudUID(coder.decodeString("cloudUID"));
    setSearchToken(coder.decodeString("searchToken"));
}
