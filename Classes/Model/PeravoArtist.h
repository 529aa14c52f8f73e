/*
 * Keeps one artist's data in memory and lets it be filled from several sources. Texts, lists and
 * the social time are optional, so "not given" stays apart from "given but empty", while counts
 * and flags start at 0 and false. The static factories hand out shared pointers, and during a
 * subtree read the artist itself is the parser's delegate. Each setter stores its one value and
 * touches nothing else, so a derived value such as the kept age does not follow a later change of
 * the dates.
 */
#pragma once

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoParserHandOver.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/XMLParser.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// These appear here only behind shared_ptr or as references, so declarations are enough; code that
// uses their members must include their own headers.
class PeravoExternalLink;
class PeravoItemList;
class VQDDataElement;

// The catalogue's artist: identity, names and images, biography, the dates and places of its
// start and end with one-line summaries of them, counts, links, related lists and social data.
// Built from a result "artist" element (reading its subtree), a history-record element, a keyed
// archive, or four known values.
class PeravoArtist : public PeravoItem, public platform::XMLParserDelegate {
public:
    static constexpr const char* kClassName = "PeravoArtist";
    using Links = std::vector<std::shared_ptr<PeravoExternalLink>>;

    static std::shared_ptr<PeravoArtist> initWithAttributes(const platform::Dictionary& attributes,
                                                            const std::optional<std::string>& searchToken,
                                                            platform::XMLParser* parser);
    // None when the element has no non-empty "artist_id".
    static std::shared_ptr<PeravoArtist> initWithSyncDataElement(const VQDDataElement& element,
                                                                 const std::optional<std::string>& searchToken);
    // All four parameters have the same type, so swapped arguments still compile: keep to the
    // order id, name, image, search token.
    static std::shared_ptr<PeravoArtist> initWithId(std::optional<std::string> artistId, std::optional<std::string> name,
                                                    std::optional<std::string> primaryImage,
                                                    std::optional<std::string> searchToken);

    // The start of the day a "year[-month[-day]]" or "year month day" text names; none when absent.
    static std::optional<platform::Date> dateFromStringDate(const std::optional<std::string>& text);

    // Gives the same id as artistId(), but as a copy, which stays valid after the artist changes
    // or is gone.
    std::optional<std::string> itemId() const override { return artistId_; }
    std::uint64_t itemType() const override { return PeravoDataTypeArtist; }
    std::optional<std::string> GALoggerItemString() const override;
    std::optional<std::string> HTMLEncodedLocalizedStringRepresentation() const override;
    // The other item arrives as the base type, so its artist fields can be read only once it is
    // known to be an artist.
    void mergeWithItem(const PeravoItem& other) override;

    // Whole years from the start date to the end date (or now); -1 when not known. Kept once
    // computed, unless it came out 0.
    std::int64_t age() const;
    // Writes the slot in which age() keeps its result. Since 0 there counts as not yet computed,
    // setAge(0) after a change of dates makes the next age() work it out again, while any other
    // number, -1 included, stands as the answer.
    void setAge(std::int64_t v) { age_ = v; }
    // Looks at endDate_ alone, not at endDateRaw_: none or "" gives true, "1980" gives false. An
    // artist whose end is simply unknown therefore counts as alive.
    bool isAlive() const { return !endDate_ || endDate_->empty(); }

// Makes a getter and setter pair for one text field. The getter returns a reference to the member,
// so copy the text if it must outlive the artist or the next set. The setter takes its argument by
// value and moves it in; passing none clears the field. The macro is undefined after its last use
// so that it does not leak into files including this header.
#define PERAVO_ARTIST_TEXT(getter, setter, member)                                                                               \
    const std::optional<std::string>& getter() const { return member; }                                                          \
    void setter(std::optional<std::string> v) { member = std::move(v); }
    PERAVO_ARTIST_TEXT(artistId, setArtistId, artistId_)
    PERAVO_ARTIST_TEXT(name, setName, name_)
    PERAVO_ARTIST_TEXT(primaryImage, setPrimaryImage, primaryImage_)
    PERAVO_ARTIST_TEXT(biography, setBiography, biography_)
    PERAVO_ARTIST_TEXT(miniBiography, setMiniBiography, miniBiography_)
    PERAVO_ARTIST_TEXT(biographyShortLinks, setBiographyShortLinks, biographyShortLinks_)
    PERAVO_ARTIST_TEXT(startDateRaw, setStartDateRaw, startDateRaw_)
    PERAVO_ARTIST_TEXT(startDate, setStartDate, startDate_)
    PERAVO_ARTIST_TEXT(startLocation, setStartLocation, startLocation_)
    PERAVO_ARTIST_TEXT(startInfo, setStartInfo, startInfo_)
    PERAVO_ARTIST_TEXT(endDateRaw, setEndDateRaw, endDateRaw_)
    PERAVO_ARTIST_TEXT(endDate, setEndDate, endDate_)
    PERAVO_ARTIST_TEXT(endLocation, setEndLocation, endLocation_)
    PERAVO_ARTIST_TEXT(endInfo, setEndInfo, endInfo_)
    PERAVO_ARTIST_TEXT(itmsUrl, setItmsUrl, itmsUrl_)
    PERAVO_ARTIST_TEXT(youtubeUrlLookupUrl, setYoutubeUrlLookupUrl, youtubeUrlLookupUrl_)
    PERAVO_ARTIST_TEXT(membersUrl, setMembersUrl, membersUrl_)
    PERAVO_ARTIST_TEXT(bandsUrl, setBandsUrl, bandsUrl_)
    PERAVO_ARTIST_TEXT(associatedArtistsUrl, setAssociatedArtistsUrl, associatedArtistsUrl_)
    PERAVO_ARTIST_TEXT(socialHandle, setSocialHandle, socialHandle_)
    PERAVO_ARTIST_TEXT(socialText, setSocialText, socialText_)
    PERAVO_ARTIST_TEXT(socialIcon, setSocialIcon, socialIcon_)
#undef PERAVO_ARTIST_TEXT

    const std::optional<std::vector<std::string>>& artistImages() const { return artistImages_; }
    // Replaces the whole list. The getter gives a const reference, so adding one image means
    // copying the list, changing the copy and setting it back.
    void setArtistImages(std::optional<std::vector<std::string>> v) { artistImages_ = std::move(v); }
    const std::optional<std::vector<std::string>>& styles() const { return styles_; }
    void setStyles(std::optional<std::vector<std::string>> v) { styles_ = std::move(v); }
    const std::optional<Links>& externalLinks() const { return externalLinks_; }
    void setExternalLinks(std::optional<Links> v) { externalLinks_ = std::move(v); }
    const std::optional<Links>& externalPlayerLinks() const { return externalPlayerLinks_; }
    void setExternalPlayerLinks(std::optional<Links> v) { externalPlayerLinks_ = std::move(v); }
    const std::optional<std::map<std::string, platform::Dictionary>>& socialChannels() const { return socialChannels_; }
    void setSocialChannels(std::optional<std::map<std::string, platform::Dictionary>> v) { socialChannels_ = std::move(v); }
    // May be null, as nothing is set at first. Only the pointer is const: a change made to the
    // list through it is seen by everyone sharing that list.
    const std::shared_ptr<PeravoItemList>& youtubeVideos() const { return youtubeVideos_; }
    void setYoutubeVideos(std::shared_ptr<PeravoItemList> v) { youtubeVideos_ = std::move(v); }
    const std::shared_ptr<PeravoItemList>& members() const { return members_; }
    void setMembers(std::shared_ptr<PeravoItemList> v) { members_ = std::move(v); }
    const std::shared_ptr<PeravoItemList>& bands() const { return bands_; }
    void setBands(std::shared_ptr<PeravoItemList> v) { bands_ = std::move(v); }
    const std::optional<platform::Date>& socialTime() const { return socialTime_; }
    void setSocialTime(std::optional<platform::Date> v) { socialTime_ = v; }

    std::uint64_t albumCount() const { return albumCount_; }
    // The counts are unsigned, so check a signed number before passing it: -1 would be stored as
    // 18446744073709551615. A 0 may mean none or never set.
    void setAlbumCount(std::uint64_t v) { albumCount_ = v; }
    std::uint64_t fanCount() const { return fanCount_; }
    void setFanCount(std::uint64_t v) { fanCount_ = v; }
    std::uint64_t topSongCount() const { return topSongCount_; }
    void setTopSongCount(std::uint64_t v) { topSongCount_ = v; }
    std::uint64_t similarArtistCount() const { return similarArtistCount_; }
    void setSimilarArtistCount(std::uint64_t v) { similarArtistCount_ = v; }
    std::uint64_t popularity() const { return popularity_; }
    void setPopularity(std::uint64_t v) { popularity_ = v; }
    // False covers both a plain no and a value that was never set; the same holds for the flags
    // below.
    bool isaGroup() const { return isaGroup_; }
    void setIsaGroup(bool v) { isaGroup_ = v; }
    bool hasRecommendedTracks() const { return hasRecommendedTracks_; }
    void setHasRecommendedTracks(bool v) { hasRecommendedTracks_ = v; }
    bool hasFacebookData() const { return hasFacebookData_; }
    void setHasFacebookData(bool v) { hasFacebookData_ = v; }
    bool hasTwitterData() const { return hasTwitterData_; }
    void setHasTwitterData(bool v) { hasTwitterData_ = v; }

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;

    std::string className() const override { return kClassName; }
    // Runs from the most derived class to the root, so a class put in between belongs between its
    // neighbours here.
    std::vector<std::string> classHierarchy() const override { return {kClassName, PeravoItem::kClassName, "NSObject"}; }
    // Writing and reading are a pair: a field added to one needs the other, under the same key, or
    // it is lost on the way through an archive.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // Fills an object that already exists, rather than making one as the factories do.
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    // Takes and returns nothing, so whatever it works from must already be in the fields when it
    // is called.
    void deriveSummaryLines();

    std::optional<std::string> artistId_, name_, primaryImage_, biography_, miniBiography_, biographyShortLinks_;
    // Three separate texts for the date and its summary: setting startDate_ leaves startDateRaw_
    // and startInfo_ as they were. The end fields behave alike.
    std::optional<std::string> startDateRaw_, startDate_, startLocation_, startInfo_;
    std::optional<std::string> endDateRaw_, endDate_, endLocation_, endInfo_;
    std::optional<std::string> itmsUrl_, youtubeUrlLookupUrl_, membersUrl_, bandsUrl_, associatedArtistsUrl_;
    std::optional<std::string> socialHandle_, socialText_, socialIcon_;
    std::optional<std::vector<std::string>> artistImages_;
    std::optional<std::vector<std::string>> styles_;
    std::optional<Links> externalLinks_;
    std::optional<Links> externalPlayerLinks_;
    std::optional<std::map<std::string, platform::Dictionary>> socialChannels_;
    std::shared_ptr<PeravoItemList> youtubeVideos_, members_, bands_;
    std::optional<platform::Date> socialTime_;
    std::uint64_t albumCount_ = 0, fanCount_ = 0, topSongCount_ = 0, similarArtistCount_ = 0, popularity_ = 0;
    bool isaGroup_ = false, hasRecommendedTracks_ = false, hasFacebookData_ = false, hasTwitterData_ = false;
    // Mutable because age() is const yet keeps its result here. In the first year the true answer
    // is 0, which is also the starting value, so it is computed anew on each call; from 1 on it is
    // kept.
    mutable std::int64_t age_ = 0;
    // Each artist has its own, the same helper with which PeravoBuyLink takes the parser and later
    // gives it back.
    PeravoParserHandOver handOver_;
};

// The artists of the first "artists" child of an element, one per "artist" child with a
// non-empty "artist_id"; none when the element has no such child.
std::optional<std::vector<std::shared_ptr<PeravoArtist>>>
peravoArtistsFromArtistsElementWithSearchToken(const VQDDataElement& element, const std::optional<std::string>& searchToken);
