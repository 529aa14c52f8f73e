/*
 * Builds an artist from a catalogue element, a history record, an archive or a few known values,
 * and derives from it the summary lines and the age. On the catalogue route the attributes are
 * read first, then the artist takes the parser and its callbacks add images, styles, links, social
 * channels and tag until its element closes. Birth and death dates are kept twice, as raw text for
 * calculation and as text for display. A helper at the end turns the "artists" child of a record
 * into a list and is also used when an album is read.
 */
#include "Classes/Model/PeravoArtist.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoObjectPool.h"
#include "Classes/Model/VQFTag.h"
#include "Classes/net/VQDDataElement.h"
#include "Classes/ui/VQULocalizedString.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/system/Calendar.h"

#include <tuple>

namespace {

// Registers the class as the program starts, so it is known by name before main runs.
const bool kPeravoArtistRegistered = platform::ArchivableRegistry::registerClass<PeravoArtist>(PeravoArtist::kClassName);

// A missing attribute and one made up of whitespace alone both give no value, so callers have a
// single case to test.
std::optional<std::string> trimmed(const platform::Dictionary& a, std::string_view key) {
    auto text = attributeText(a, key);
    return text ? vqf_stringByTrimmingWhitespaceOrNilIfEmpty(*text) : std::nullopt;
}

// Gives no value when there is no raw date or when the formatter returns none.
std::optional<std::string> longDate(const std::optional<std::string>& raw) {
    return raw ? stringByLongFormattingDateString_vqf(*raw) : std::nullopt;
}

// The conversion to unsigned wraps a negative number instead of refusing it.
std::uint64_t count(const platform::Dictionary& a, std::string_view key) {
    return static_cast<std::uint64_t>(attributeInteger(a, key));
}

// Joins what is known: a date "1 May 1970" and a place "London" give "1 May 1970 - London". One of
// them alone is returned without the dash, and with neither the result is absent.
std::optional<std::string> summary(const std::optional<std::string>& date, const std::optional<std::string>& place) {
    if (date && place) return *date + " - " + *place;
    return date ? date : place;
}

// One calendar serves all age calculations. It is created on first use, and the language
// guarantees that this happens once even with several threads.
const platform::Calendar& ageCalendar() {
    static const platform::Calendar calendar;
    return calendar;
}

// Returns at least one part, which dateFromStringDate relies on when it reads parts[0].
// "1970-05-01" cut at the hyphen gives three parts, a text without the separator comes back whole,
// and an empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        auto at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

// Turns an archived value back into a list of texts. Anything but an array counts as no list, and
// entries that are not strings are left out, so the result can be shorter than the array.
std::optional<std::vector<std::string>> textList(const platform::Value& value) {
    if (!value.isArray()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& item : value.array())
        if (item.isString()) out.push_back(item.string());
    return out;
}

// The counterpart of textList: an absent list is written as null and an empty one as an empty
// array, so the difference survives the archive.
platform::Value textValue(const std::optional<std::vector<std::string>>& list) {
    if (!list) return platform::Value();
    return platform::Value(platform::Array(list->begin(), list->end()));
}

// Writes an absent list as an empty node and a present one as a list of objects, even if it has no
// entries.
platform::ArchiveNode links(const std::optional<PeravoArtist::Links>& list) {
    return list ? platform::ArchiveNode::fromObjects(*list) : platform::ArchiveNode();
}

// A null track or artist list is turned into an empty node here, so the encoder can pass its lists
// without checking each one.
platform::ArchiveNode object(const std::shared_ptr<PeravoItemList>& list) {
    return list ? platform::ArchiveNode(list) : platform::ArchiveNode();
}

} // namespace

// Reads the attributes of an "artist" or "artist_information" element. With a null parser the
// children are not read, so images, styles and links stay absent. No id or name is required here;
// PeravoAlbum tests the name itself before it keeps the artist.
std::shared_ptr<PeravoArtist> PeravoArtist::initWithAttributes(const platform::Dictionary& a,
                                                               const std::optional<std::string>& searchToken,
                                                               platform::XMLParser* parser) {
    auto artist = PeravoObjectPool::make<PeravoArtist>();
    artist->artistId_ = attributeText(a, "artist_id");
    // The id and the name are taken without trimming, unlike most of the texts below.
    artist->name_ = attributeText(a, "artist_name");
    artist->primaryImage_ = trimmed(a, "artist_primary_image");
    artist->biography_ = trimmed(a, "biography");
    artist->miniBiography_ = trimmed(a, "biography_short");
    artist->biographyShortLinks_ = trimmed(a, "biography_short_links");
    // The raw text is kept because age() has to split it into year, month and day, which the
    // formatted date no longer allows.
    artist->startDateRaw_ = attributeText(a, "birth_date");
    artist->startDate_ = longDate(artist->startDateRaw_);
    artist->startLocation_ = trimmed(a, "birth_place");
    artist->endDateRaw_ = attributeText(a, "death_date");
    artist->endDate_ = longDate(artist->endDateRaw_);
    artist->endLocation_ = trimmed(a, "death_place");
    artist->albumCount_ = count(a, "album_count");
    artist->fanCount_ = count(a, "fans_count");
    artist->topSongCount_ = count(a, "top_song_count");
    artist->similarArtistCount_ = count(a, "similar_artist_count");
    // Passes through a signed 64-bit value, so a score of -1 becomes 18446744073709551615 in the
    // unsigned field.
    artist->popularity_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(attributeInt(a, "popularity_score")));
    // A missing type compares unequal to "G", so the artist then counts as a single person.
    artist->isaGroup_ = attributeText(a, "artist_type") == "G";
    artist->itmsUrl_ = trimmed(a, "purchase_url");
    artist->youtubeUrlLookupUrl_ = trimmed(a, "video_url");
    artist->membersUrl_ = trimmed(a, "associated_members_url");
    artist->bandsUrl_ = trimmed(a, "associated_bands_url");
    artist->associatedArtistsUrl_ = trimmed(a, "associated_artists_url");
    artist->hasRecommendedTracks_ = attributeBool(a, "has_recommended_tracks");
    artist->hasFacebookData_ = attributeBool(a, "has_facebook_social");
    artist->hasTwitterData_ = attributeBool(a, "has_twitter_social");
    artist->socialHandle_ = trimmed(a, "social_handle");
    artist->socialText_ = trimmed(a, "social_text");
    artist->socialIcon_ = trimmed(a, "social_icon");
    auto socialTime = trimmed(a, "social_time");
    // Without a time the date becomes the start of 1970 and not an absent value, so readers cannot
    // recognise a missing time by a null.
    artist->socialTime_ = platform::Date::fromTimeIntervalSince1970(socialTime ? platform::stringDoubleValue(*socialTime) : 0);
    // Must come after the dates and places above, since both summary lines are put together from
    // them.
    artist->deriveSummaryLines();
    artist->setSearchToken(searchToken);
    // Taken last, when the primary image is already set: the image callback compares each URL with
    // it to decide the order.
    if (parser) artist->handOver_.take(*parser, artist);
    return artist;
}

// Reads a history record from an element tree, with no parser. It covers fewer attributes than
// initWithAttributes: the short biography, the video link and the social texts, for example, keep
// their defaults.
std::shared_ptr<PeravoArtist> PeravoArtist::initWithSyncDataElement(const VQDDataElement& element,
                                                                    const std::optional<std::string>& searchToken) {
    // Stands in for an element that has no attributes, so that the lookups below need no null
    // check. Being static, it outlives the reference bound to it.
    static const platform::Dictionary kNone;
    const platform::Dictionary& a = element.attributes() ? *element.attributes() : kNone;
    auto id = attributeText(a, "artist_id");
    // A record without an id gives a null pointer, and the list helper at the end leaves such
    // artists out.
    if (!id || id->empty()) return nullptr;
    auto artist = std::make_shared<PeravoArtist>();
    artist->artistId_ = id;
    artist->name_ = trimmed(a, "artist_name");
    artist->primaryImage_ = trimmed(a, "artist_primary_image");
    // History records we build ourselves carry the image as "image_url".
    if (!artist->primaryImage_) artist->primaryImage_ = trimmed(a, "image_url");
    artist->biography_ = trimmed(a, "biography");
    artist->biographyShortLinks_ = trimmed(a, "biography_short_links");
    artist->startDateRaw_ = attributeText(a, "birth_date");
    // The display date is the trimmed attribute as delivered, without the long formatting that
    // initWithAttributes applies.
    artist->startDate_ = trimmed(a, "birth_date");
    artist->startLocation_ = trimmed(a, "birth_place");
    artist->endDateRaw_ = attributeText(a, "death_date");
    artist->endDate_ = trimmed(a, "death_date");
    artist->endLocation_ = trimmed(a, "death_place");
    artist->albumCount_ = count(a, "album_count");
    artist->fanCount_ = count(a, "fans_count");
    artist->topSongCount_ = count(a, "top_song_count");
    artist->similarArtistCount_ = count(a, "similar_artist_count");
    artist->popularity_ = count(a, "popularity_score");
    artist->isaGroup_ = attributeText(a, "artist_type") == "G";
    artist->itmsUrl_ = trimmed(a, "purchase_url");
    artist->membersUrl_ = trimmed(a, "associated_members_url");
    artist->bandsUrl_ = trimmed(a, "associated_bands_url");
    artist->associatedArtistsUrl_ = trimmed(a, "associated_artists_url");
    artist->hasRecommendedTracks_ = attributeBool(a, "has_recommended_tracks");
    artist->hasFacebookData_ = attributeBool(a, "has_facebook_social");
    artist->hasTwitterData_ = attributeBool(a, "has_twitter_social");
    artist->deriveSummaryLines();
    artist->setSearchToken(searchToken);
    return artist;
}

// Stores four known values unchecked. The other fields keep their defaults, so the summary lines
// are absent and age() gives -1.
std::shared_ptr<PeravoArtist> PeravoArtist::initWithId(std::optional<std::string> artistId, std::optional<std::string> name,
                                                       std::optional<std::string> primaryImage,
                                                       std::optional<std::string> searchToken) {
    auto artist = std::make_shared<PeravoArtist>();
    artist->artistId_ = std::move(artistId);
    artist->name_ = std::move(name);
    artist->primaryImage_ = std::move(primaryImage);
    artist->setSearchToken(std::move(searchToken));
    return artist;
}

// Has to be run again by any code that changes a date or place. Merging and decoding do not call
// it, because they carry the finished lines over.
void PeravoArtist::deriveSummaryLines() {
    startInfo_ = summary(startDate_, startLocation_);
    endInfo_ = summary(endDate_, endLocation_);
}

// Accepts year, month and day in that order, separated by spaces or hyphens. The text is split
// both ways and the split with more parts wins: "1970-05-01" gives three parts by hyphen and one
// by space, so the hyphens are used. For "1970" both give one part and only the year is set.
std::optional<platform::Date> PeravoArtist::dateFromStringDate(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    auto spaced = split(*text, ' ');
    auto hyphened = split(*text, '-');
    const auto& parts = hyphened.size() > spaced.size() ? hyphened : spaced;
    platform::Calendar::Components c;
    c.year = platform::stringIntValue(parts[0]);
    // A missing month or day leaves the calendar component at its default, so partial dates are
    // accepted.
    if (parts.size() > 1) c.month = platform::stringIntValue(parts[1]);
    if (parts.size() > 2) c.day = platform::stringIntValue(parts[2]);
    return ageCalendar().date(c);
}

// Gives the age in whole years at death or, with no death date, at the present time. The result is
// cached in age_, where 0 means not yet worked out; an age of 0 is therefore computed afresh on
// each call. Without a usable birth date the result is -1, and that is cached as well.
std::int64_t PeravoArtist::age() const {
    if (age_ != 0) return age_;
    if (!startDateRaw_ || startDateRaw_->empty()) return age_ = -1;
    auto birth = dateFromStringDate(startDateRaw_);
    // The current time comes from the replaceable clock object and is used only when no death date
    // is given. An empty death date counts as none.
    auto end = (endDateRaw_ && !endDateRaw_->empty()) ? dateFromStringDate(endDateRaw_)
                                                      : std::optional(platform::Clock::current()->now());
    if (!birth || !end) return age_ = -1;
    auto from = ageCalendar().components(*birth);
    auto to = ageCalendar().components(*end);
    // The difference of the years alone can be one too many. From 20 May 1970 to 10 May 2000 it is
    // 30, and the correction below makes it 29.
    std::int64_t years = to.year - from.year;
    // A year is whole once the end reaches the same month, day and time of day.
    auto later = [](const platform::Calendar::Components& a, const platform::Calendar::Components& b) {
        return std::tie(a.month, a.day, a.hour, a.minute, a.second) < std::tie(b.month, b.day, b.hour, b.minute, b.second);
    };
    if (years > 0 && later(to, from)) --years;
    // The same correction for an end before the birth, again towards zero. From 10 May 2000 to 20
    // May 1998 the difference is -2, but only one whole year lies between, so the result is -1.
    if (years < 0 && later(from, to)) ++years;
    age_ = years;
    return years;
}

// Id "7" gives "artist_7" and an absent id gives "artist_unknown", so the optional result is
// filled either way.
std::optional<std::string> PeravoArtist::GALoggerItemString() const {
    auto id = itemId();
    return id ? "artist_" + *id : std::string("artist_unknown");
}

// An absent name is replaced by the localized text for an unknown artist before encoding. An empty
// name is encoded as it is.
std::optional<std::string> PeravoArtist::HTMLEncodedLocalizedStringRepresentation() const {
    return vqf_stringByEncodingForMailTo(name_ ? *name_ : VQULocalizedString::mailMessageUnknownArtistStringKey());
}

// Takes over the other artist's values even where they are absent, so the newer state wins. The
// store link and the tag are replaced only if the other has them. Item lists and links are shared
// by pointer with the other artist afterwards.
void PeravoArtist::mergeWithItem(const PeravoItem& item) {
    if (const auto* other = dynamic_cast<const PeravoArtist*>(&item)) {
        artistId_ = other->artistId_;
        name_ = other->name_;
        primaryImage_ = other->primaryImage_;
        artistImages_ = other->artistImages_;
        biography_ = other->biography_;
        biographyShortLinks_ = other->biographyShortLinks_;
        startDateRaw_ = other->startDateRaw_;
        startDate_ = other->startDate_;
        startLocation_ = other->startLocation_;
        // The finished summary lines are copied together with the dates and places they were made
        // from, so they still agree.
        startInfo_ = other->startInfo_;
        endDateRaw_ = other->endDateRaw_;
        endDate_ = other->endDate_;
        endLocation_ = other->endLocation_;
        endInfo_ = other->endInfo_;
        albumCount_ = other->albumCount_;
        fanCount_ = other->fanCount_;
        topSongCount_ = other->topSongCount_;
        similarArtistCount_ = other->similarArtistCount_;
        isaGroup_ = other->isaGroup_;
        if (other->itmsUrl_) itmsUrl_ = other->itmsUrl_;
        youtubeUrlLookupUrl_ = other->youtubeUrlLookupUrl_;
        styles_ = other->styles_;
        members_ = other->members_;
        membersUrl_ = other->membersUrl_;
        bands_ = other->bands_;
        bandsUrl_ = other->bandsUrl_;
        associatedArtistsUrl_ = other->associatedArtistsUrl_;
        externalLinks_ = other->externalLinks_;
        externalPlayerLinks_ = other->externalPlayerLinks_;
        hasRecommendedTracks_ = other->hasRecommendedTracks_;
        hasFacebookData_ = other->hasFacebookData_;
        hasTwitterData_ = other->hasTwitterData_;
        socialChannels_ = other->socialChannels_;
        // Keeps the present tag when the other artist carries none.
        if (other->tag()) setTag(other->tag());
    }
    // Called for items of any type, so the base class can merge its part even when the cast above
    // fails.
    PeravoItem::mergeWithItem(item);
}

// Receives the elements inside the artist while it holds the parser. Links and tags are given the
// parser in turn; the other children are read from their attributes alone.
void PeravoArtist::parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                                         const std::optional<std::string>&, const std::optional<std::string>& qualifiedName,
                                         const platform::XMLAttributes& attributes) {
    const std::string& name = PeravoParserHandOver::elementName(elementName, qualifiedName);
    // Happens for any child element, so an artist with children but no images ends up with an
    // empty list, not an absent one.
    if (!artistImages_) artistImages_.emplace();
    if (name == "image") {
        auto url = trimmed(attributes.dictionary(), "url");
        // The primary image goes to the front and the others follow in document order. With the
        // primary image "b" and the images a, b, c, the list ends as b, a, c.
        if (url && url == primaryImage_)
            artistImages_->insert(artistImages_->begin(), *url);
        else if (url)
            artistImages_->push_back(*url);
    } else if (name == "styles") {
        // Starts a new list, so a second "styles" element would discard the styles read before it.
        styles_.emplace();
    } else if (name == "style") {
        auto style = trimmed(attributes.dictionary(), "name");
        // A style counts only after a "styles" element has opened the list; one that comes without
        // it is ignored.
        if (style && styles_) styles_->push_back(*style);
    } else if (name == "external_link" || name == "toolbar_player_option") {
        auto& list = name == "external_link" ? externalLinks_ : externalPlayerLinks_;
        if (auto link = PeravoExternalLink::initWithAttributes(attributes, &parser)) {
            // The list is created with its first link, with room for two. An artist without links
            // of a kind keeps that list absent.
            if (!list) list.emplace().reserve(2);
            list->push_back(std::move(link));
        }
    } else if (name == "artistSocialChannels") {
        // Creates an empty map and drops channels read earlier, in the same way as "styles" does.
        socialChannels_.emplace();
    } else if (name == "artistSocialChannel") {
        auto type = attributeText(attributes.dictionary(), "type");
        // The whole attribute set is stored under the channel's type, so a later channel of the
        // same type replaces the earlier one. A channel without a type is skipped, as it would
        // have no key.
        if (type && socialChannels_) (*socialChannels_)[*type] = attributes.dictionary();
    } else if (name == "tag") {
        setTag(VQFTag::initWithXMLAttributes(attributes, &parser));
    }
}

// Either element name under which an artist is read ends its turn and returns the parser, so that
// the enclosing object can read on.
void PeravoArtist::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                                       const std::optional<std::string>&, const std::optional<std::string>& qualifiedName) {
    const std::string& name = PeravoParserHandOver::elementName(elementName, qualifiedName);
    if (name == "artist" || name == "artist_information") handOver_.giveBack(parser);
}

// Writes the keys that initWithCoder reads, so the two must be changed together. Some keys use
// underscores, such as "members_url" and "bands_url", and must be kept as they are for existing
// archives. The age is not written, since it can be worked out again from the raw dates.
void PeravoArtist::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(artistId_, "artistId");
    coder.encodeString(name_, "name");
    coder.encodeString(primaryImage_, "primaryImage");
    coder.encodeValue(textValue(artistImages_), "artistImages");
    coder.encodeString(biography_, "biography");
    coder.encodeString(biographyShortLinks_, "biography_short_links");
    coder.encodeString(startDateRaw_, "startDateRaw");
    coder.encodeString(startDate_, "startDate");
    coder.encodeString(startLocation_, "startLocation");
    coder.encodeString(startInfo_, "startInfo");
    coder.encodeString(endDateRaw_, "endDateRaw");
    coder.encodeString(endDate_, "endDate");
    coder.encodeString(endLocation_, "endLocation");
    coder.encodeString(endInfo_, "endInfo");
    // The four counts and the popularity are narrowed to 32 bits, so a value beyond the signed
    // 32-bit range would not come back the same.
    coder.encodeInt32(static_cast<std::int32_t>(albumCount_), "albumCount");
    coder.encodeInt32(static_cast<std::int32_t>(fanCount_), "fanCount");
    coder.encodeInt32(static_cast<std::int32_t>(topSongCount_), "topSongCount");
    coder.encodeInt32(static_cast<std::int32_t>(similarArtistCount_), "similarArtistCount");
    coder.encodeInt32(static_cast<std::int32_t>(popularity_), "popularity");
    coder.encodeBool(isaGroup_, "isaGroup");
    coder.encodeString(itmsUrl_, "itmsUrl");
    coder.encodeString(youtubeUrlLookupUrl_, "youtubeUrlLookupUrl");
    // The object helper handles a null list here and for the members and bands below.
    coder.encodeObject(object(youtubeVideos_), "youtubeVideos");
    coder.encodeValue(textValue(styles_), "styles");
    coder.encodeObject(object(members_), "members");
    coder.encodeString(membersUrl_, "members_url");
    coder.encodeObject(object(bands_), "bands");
    coder.encodeString(bandsUrl_, "bands_url");
    coder.encodeString(associatedArtistsUrl_, "associated_artists_url");
    coder.encodeObject(links(externalLinks_), "externalLinks");
    coder.encodeObject(links(externalPlayerLinks_), "externalPlayerLinks");
    coder.encodeBool(hasRecommendedTracks_, "hasRecommendedTracks");
    coder.encodeBool(hasFacebookData_, "hasFacebookData");
    coder.encodeBool(hasTwitterData_, "hasTwitterData");
    // The base class encoder is not called, so its cloud id, search token and tag are written here
    // through their accessors.
    coder.encodeString(cloudUID(), "cloudUID");
    coder.encodeString(searchToken(), "searchToken");
    coder.encodeObject(tag() ? platform::ArchiveNode(tag()) : platform::ArchiveNode(), "tag");
}

// Restores the fields directly, without trimming, formatting or deriving anything, because the
// archive holds the finished values.
void PeravoArtist::initWithCoder(platform::KeyedUnarchiver& coder) {
    artistId_ = coder.decodeString("artistId");
    name_ = coder.decodeString("name");
    primaryImage_ = coder.decodeString("primaryImage");
    // An archive without an array under this key leaves the images absent; the next child element
    // parsed would create the list.
    artistImages_ = textList(coder.decodeValue("artistImages"));
    biography_ = coder.decodeString("biography");
    biographyShortLinks_ = coder.decodeString("biography_short_links");
    startDateRaw_ = coder.decodeString("startDateRaw");
    startDate_ = coder.decodeString("startDate");
    startLocation_ = coder.decodeString("startLocation");
    startInfo_ = coder.decodeString("startInfo");
    endDateRaw_ = coder.decodeString("endDateRaw");
    endDate_ = coder.decodeString("endDate");
    endLocation_ = coder.decodeString("endLocation");
    endInfo_ = coder.decodeString("endInfo");
    // The widening goes through a signed type so that a negative 32-bit number becomes the same
    // wrapped value it was before archiving: -1 gives 18446744073709551615.
    albumCount_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(coder.decodeInt32("albumCount")));
    fanCount_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(coder.decodeInt32("fanCount")));
    topSongCount_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(coder.decodeInt32("topSongCount")));
    similarArtistCount_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(coder.decodeInt32("similarArtistCount")));
    popularity_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(coder.decodeInt32("popularity")));
    isaGroup_ = coder.decodeBool("isaGroup");
    itmsUrl_ = coder.decodeString("itmsUrl");
    youtubeUrlLookupUrl_ = coder.decodeString("youtubeUrlLookupUrl");
    youtubeVideos_ = coder.decodeObjectOfClass<PeravoItemList>("youtubeVideos");
    styles_ = textList(coder.decodeValue("styles"));
    members_ = coder.decodeObjectOfClass<PeravoItemList>("members");
    membersUrl_ = coder.decodeString("members_url");
    bands_ = coder.decodeObjectOfClass<PeravoItemList>("bands");
    bandsUrl_ = coder.decodeString("bands_url");
    associatedArtistsUrl_ = coder.decodeString("associated_artists_url");
    externalLinks_ = coder.decodeArrayOfObjectsOfClass<PeravoExternalLink>("externalLinks");
    externalPlayerLinks_ = coder.decodeArrayOfObjectsOfClass<PeravoExternalLink>("externalPlayerLinks");
    hasRecommendedTracks_ = coder.decodeBool("hasRecommendedTracks");
    hasFacebookData_ = coder.decodeBool("hasFacebookData");
    hasTwitterData_ = coder.decodeBool("hasTwitterData");
    setCloudUID(coder.decodeString("cloudUID"));
    setSearchToken(coder.decodeString("searchToken"));
    // Set whatever the archive gives, unlike in mergeWithItem, where a tag already held is kept if
    // the other has none.
    setTag(coder.decodeObjectOfClass<VQFTag>("tag"));
}

// Collects the artists of a history record. An absent result means that the record has no
// "artists" element, while an empty list means that the element held no usable artist. PeravoAlbum
// relies on this when it picks its main artist.
std::optional<std::vector<std::shared_ptr<PeravoArtist>>>
peravoArtistsFromArtistsElementWithSearchToken(const VQDDataElement& element, const std::optional<std::string>& searchToken) {
    // Only the first child named "artists" is read; a further one would be ignored.
    auto index = element.indexOfFirstElementWithName(std::string("artists"));
    if (index == VQDDataElement::NotFound) return std::nullopt;
    std::vector<std::shared_ptr<PeravoArtist>> artists;
    for (const auto& child : element.objectInElementsAtIndex(index)->elements()) {
        // Null children and elements with other names are passed over, not treated as errors.
        if (!child || child->name() != "artist") continue;
        // An artist without an id comes back null and is left out, so the list holds no null
        // pointers and can be shorter than the element. Document order is kept, which matters
        // because the album takes the first one as its main artist.
        if (auto artist = PeravoArtist::initWithSyncDataElement(*child, searchToken)) artists.push_back(std::move(artist));
    }
    return artists;
}
