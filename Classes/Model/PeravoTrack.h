#pragma once

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoParserHandOver.h"
#include "Classes/Model/VQDNowPlayingInfo.h"
#include "platform/foundation/XMLParser.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoAlbum;
class PeravoAlignedLyrics;
class PeravoArtist;
class PeravoExternalLink;
class PeravoItemList;
class PeravoRecording;
class PeravoWebSite;
class VQDDataElement;

// The catalogue's song: identity, title and artists, album, artwork, preview stream, store and
// lyrics links, full and time-synchronised lyrics, matched recordings, links, the IDs the song
// has in the playback services, the station it was heard on, popularity and the search that
// found it. Read from a result "track" element (its subtree included), a history-record
// element, an archive, known values, or another track.
class PeravoTrack : public PeravoItem, public platform::XMLParserDelegate, public VQDNowPlayingInfo {
    // Texts few tracks carry live in one block made on their first write: a page's or a list's
    // tracks then take a third less memory each.
    enum RareText : std::uint8_t {
        RareVariantToken,
        RarePlayTime,
        RareYoutubeUrlLookupUrl,
        RareItmsUrl,
        RareLyricsUrl,
        RareLyricsProvider,
        RareAlbumReleaseDate,
        RareLyricsMatch,
        RareSpotifyId,
        RareSearchId,
        RareLyricsFull,
        RareTextCount
    };
    using RareTexts = std::array<std::optional<std::string>, RareTextCount>;
    // A copy of a track copies its block.
    struct RareBlock {
        std::unique_ptr<RareTexts> texts;
        RareBlock() = default;
        RareBlock(const RareBlock& other) : texts(other.texts ? std::make_unique<RareTexts>(*other.texts) : nullptr) {}
        RareBlock& operator=(const RareBlock& other) {
            texts = other.texts ? std::make_unique<RareTexts>(*other.texts) : nullptr;
            return *this;
        }
        RareBlock(RareBlock&&) noexcept = default;
        RareBlock& operator=(RareBlock&&) noexcept = default;
    };
    const std::optional<std::string>& rare(RareText which) const {
        static const std::optional<std::string> kNone;
        return rare_.texts ? (*rare_.texts)[which] : kNone;
    }
    std::optional<std::string>& rareSlot(RareText which) {
        if (!rare_.texts) rare_.texts = std::make_unique<RareTexts>();
        return (*rare_.texts)[which];
    }
    void setRare(RareText which, std::optional<std::string> text) {
        if (text || rare_.texts) rareSlot(which) = std::move(text);
    }

public:
    static constexpr const char* kClassName = "PeravoTrack";
    // What a track without a trending figure reads as.
    static constexpr std::int64_t kDefaultPopularityTrending = 143;
    using Artists = std::vector<std::shared_ptr<PeravoArtist>>;
    using Recordings = std::vector<std::shared_ptr<PeravoRecording>>;
    using Links = std::vector<std::shared_ptr<PeravoExternalLink>>;
    using ServiceIds = std::vector<platform::Dictionary>;

    static std::shared_ptr<PeravoTrack> initWithAttributes(const platform::Dictionary& attributes,
                                                           const std::optional<std::string>& searchToken,
                                                           platform::XMLParser* parser);
    static std::shared_ptr<PeravoTrack> initWithAttributes(const platform::XMLAttributes& attributes,
                                                           const std::optional<std::string>& searchToken,
                                                           platform::XMLParser* parser);
    // None when the element has no non-blank "track_id".
    static std::shared_ptr<PeravoTrack> initWithSyncDataElement(const VQDDataElement& element,
                                                                std::shared_ptr<PeravoWebSite> station,
                                                                const std::optional<std::string>& searchToken,
                                                                bool includeArtists, bool includeRecordings,
                                                                bool includeExternalLinks);
    static std::shared_ptr<PeravoTrack>
    initWithTrackId(std::optional<std::string> trackId, std::optional<std::string> title, std::optional<std::string> artistName,
                    std::optional<std::string> albumName, std::optional<std::string> primaryArtistImg,
                    std::optional<std::string> primaryAlbumImg, std::optional<std::string> searchToken);
    static std::shared_ptr<PeravoTrack> initWithItem(const PeravoTrack& track);

    // The "station_id" text of a JSON search token naming a station; none otherwise.
    static std::optional<std::string> stationIDFromToken(const std::optional<std::string>& token);
    std::optional<std::string> stationIDFromSearchToken() const { return stationIDFromToken(searchToken()); }
    std::optional<std::string> stationIDFromVariantToken() const { return stationIDFromToken(rare(RareVariantToken)); }

    std::optional<std::string> itemId() const override { return trackId_; }
    std::uint64_t itemType() const override { return PeravoDataTypeTrack; }
    std::optional<std::string> GALoggerItemString() const override;
    std::optional<std::string> HTMLEncodedLocalizedStringRepresentation() const override;
    std::string description() const;
    bool isEqual(const PeravoItem& other) const;

    // A plain merge is the base item's; this one takes the other track's data.
    using PeravoItem::mergeWithItem;
    void mergeWithItem(const PeravoTrack* other, bool includeRecordings);
    void updateAlignedLyricsFromTrack(const PeravoTrack* track);
    void updateFullLyrics(const std::optional<std::string>& lyrics);
    void updateAlignedLyrics(std::shared_ptr<PeravoAlignedLyrics> lyrics);

    // The service's ID of the song (attribute A of the first "id" entry of its type); empty text
    // when there is none.
    std::string attributeValueForPlayerType(std::int64_t playerType, const std::string& attributeName) const;
    std::string attributeValueForPlaylistServiceType(std::int64_t serviceType, const std::string& attributeName) const;

    std::optional<VQDNowPlayingDictionary> nowPlayingInfo(Completion completion) const override;

    // Derived values.
    std::optional<std::string> artistName() const;
    std::optional<std::string> firstArtistId() const;
    std::vector<std::string> artistNames() const;
    std::optional<std::string> artistImageUrl() const;
    std::optional<std::string> similarArtistId() const;
    std::uint64_t similarArtistCount() const;
    std::optional<std::string> artworkImageURL() const;
    // The stored lyrics, else the synchronised lines joined by "\n".
    std::optional<std::string> lyricsFull() const;
    // A short passage: the lyrics up to about 200 characters, or the lines around a lyrics match.
    std::optional<std::string> lyricsPreview() const;

#define PERAVO_TRACK_TEXT(getter, setter, member)                                                                                \
    const std::optional<std::string>& getter() const { return member; }                                                          \
    void setter(std::optional<std::string> v) { member = std::move(v); }
#define PERAVO_TRACK_RARE_TEXT(getter, setter, which)                                                                            \
    const std::optional<std::string>& getter() const { return rare(which); }                                                     \
    void setter(std::optional<std::string> v) { setRare(which, std::move(v)); }
    PERAVO_TRACK_RARE_TEXT(variantToken, setVariantToken, RareVariantToken)
    PERAVO_TRACK_TEXT(title, setTitle, title_)
    PERAVO_TRACK_TEXT(artistDisplayName, setArtistDisplayName, artistDisplayName_)
    PERAVO_TRACK_TEXT(previewUrl, setPreviewUrl, previewUrl_)
    PERAVO_TRACK_TEXT(albumId, setAlbumId, albumId_)
    PERAVO_TRACK_TEXT(albumName, setAlbumName, albumName_)
    PERAVO_TRACK_TEXT(albumImageUrl, setAlbumImageUrl, albumImageUrl_)
    PERAVO_TRACK_RARE_TEXT(playTime, setPlayTime, RarePlayTime)
    PERAVO_TRACK_RARE_TEXT(youtubeUrlLookupUrl, setYoutubeUrlLookupUrl, RareYoutubeUrlLookupUrl)
    PERAVO_TRACK_RARE_TEXT(itmsUrl, setItmsUrl, RareItmsUrl)
    PERAVO_TRACK_RARE_TEXT(lyricsUrl, setLyricsUrl, RareLyricsUrl)
    PERAVO_TRACK_RARE_TEXT(lyricsProvider, setLyricsProvider, RareLyricsProvider)
    PERAVO_TRACK_RARE_TEXT(albumReleaseDate, setAlbumReleaseDate, RareAlbumReleaseDate)
    PERAVO_TRACK_RARE_TEXT(lyricsMatch, setLyricsMatch, RareLyricsMatch)
    PERAVO_TRACK_RARE_TEXT(spotifyId, setSpotifyId, RareSpotifyId)
    PERAVO_TRACK_RARE_TEXT(searchId, setSearchId, RareSearchId)
#undef PERAVO_TRACK_RARE_TEXT
#undef PERAVO_TRACK_TEXT
    const std::optional<std::string>& trackId() const { return trackId_; }
    void setLyricsFull(std::optional<std::string> v) { setRare(RareLyricsFull, std::move(v)); }
    bool hasRecommendedTracks() const { return hasRecommendedTracks_; }
    void setHasRecommendedTracks(bool v) { hasRecommendedTracks_ = v; }
    bool parsingLyrics() const { return parsingLyrics_; }
    std::uint64_t popularity() const { return popularity_; }
    std::int64_t popularity_trending() const { return popularityTrending_; }
    std::uint64_t lyricsMatchStart() const { return lyricsMatchStart_; }
    void setLyricsMatchStart(std::uint64_t v) { lyricsMatchStart_ = v; }
    std::uint64_t lyricsMatchEnd() const { return lyricsMatchEnd_; }
    void setLyricsMatchEnd(std::uint64_t v) { lyricsMatchEnd_ = v; }
    const std::shared_ptr<PeravoAlignedLyrics>& lyricsAligned() const { return lyricsAligned_; }
    void setLyricsAligned(std::shared_ptr<PeravoAlignedLyrics> v) { lyricsAligned_ = std::move(v); }
    const std::shared_ptr<PeravoWebSite>& station() const { return station_; }
    void setStation(std::shared_ptr<PeravoWebSite> v) { station_ = std::move(v); }
    const std::optional<ServiceIds>& ids() const { return ids_; }
    void setIds(std::optional<ServiceIds> v) { ids_ = std::move(v); }
    const std::shared_ptr<PeravoItemList>& youtubeVideos() const { return youtubeVideos_; }
    void setYoutubeVideos(std::shared_ptr<PeravoItemList> v) { youtubeVideos_ = std::move(v); }

    // The list getters make their empty list on first read.
    Artists& artists() const { return made(artists_); }
    void setArtists(std::optional<Artists> v) { artists_ = std::move(v); }
    Recordings& recordings() const { return made(recordings_); }
    void setRecordings(std::optional<Recordings> v) { recordings_ = std::move(v); }
    Links& externalLinks() const { return made(externalLinks_); }
    void setExternalLinks(std::optional<Links> v) { externalLinks_ = std::move(v); }
    Links& externalPlayerLinks() const { return made(externalPlayerLinks_); }
    void setExternalPlayerLinks(std::optional<Links> v) { externalPlayerLinks_ = std::move(v); }
    std::vector<std::shared_ptr<PeravoItem>>& adPackages() const { return made(adPackages_); }

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;
    void parserFoundCharacters(platform::XMLParser& parser, std::string_view characters) override;

    std::string className() const override { return kClassName; }
    std::vector<std::string> classHierarchy() const override { return {kClassName, PeravoItem::kClassName, "NSObject"}; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

protected:
    // `self` is this track: the parser takes it as it is, not as an owner made anew from the weak self.
    void readAttributes(const platform::XMLAttributes& attributes, const std::optional<std::string>& searchToken,
                        platform::XMLParser* parser, const std::shared_ptr<PeravoTrack>& self);

private:
    // Room for the few entries a track usually has (a page's tracks carry up to four links), so
    // that filling the list seldom moves it.
    template <typename T>
    static std::vector<T>& made(std::optional<std::vector<T>>& list) {
        if (!list) list.emplace().reserve(4);
        return *list;
    }
    std::string attributeValueForTypeString(const std::optional<std::string>& type, const std::string& name) const;

    bool hasRecommendedTracks_ = false, parsingLyrics_ = false;
    std::optional<std::string> trackId_, title_, artistDisplayName_, previewUrl_, albumId_, albumName_, albumImageUrl_;
    RareBlock rare_;
    std::uint64_t popularity_ = 0;
    std::int64_t popularityTrending_ = kDefaultPopularityTrending;
    std::uint64_t lyricsMatchStart_ = 0, lyricsMatchEnd_ = 0;
    std::shared_ptr<PeravoAlignedLyrics> lyricsAligned_;
    std::shared_ptr<PeravoWebSite> station_;
    std::optional<ServiceIds> ids_;
    mutable std::optional<Artists> artists_;
    mutable std::optional<Recordings> recordings_;
    mutable std::optional<Links> externalLinks_, externalPlayerLinks_;
    mutable std::optional<std::vector<std::shared_ptr<PeravoItem>>> adPackages_;
    std::shared_ptr<PeravoItemList> youtubeVideos_;
    PeravoParserHandOver handOver_;
    int skippedArtistDepth_ = 0; // inside a dropped, nameless artist element
};

// A track found through a line of its lyrics: the matched text and where it lies in the lyrics.
class PeravoLyricsMatch : public PeravoTrack {
public:
    static constexpr const char* kClassName = "PeravoLyricsMatch";

    static std::shared_ptr<PeravoLyricsMatch> initWithAttributes(const platform::Dictionary& attributes,
                                                                 const std::optional<std::string>& searchToken,
                                                                 platform::XMLParser* parser);

    std::string className() const override { return kClassName; }
    std::vector<std::string> classHierarchy() const override {
        return {kClassName, PeravoTrack::kClassName, PeravoItem::kClassName, "NSObject"};
    }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
};
