/*
 * Declares an album that is both a catalogue item and an XML parser delegate, so it can read its
 * own subtree while a document is being parsed. Three static factories create it as a shared
 * pointer, and the archive route fills an existing object through initWithCoder. Most fields are
 * optional, which lets callers tell a value that was not given from an empty one. The start and
 * end callbacks work together through handOver_, which records the parser that was taken and must
 * be given back.
 */
#pragma once

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoParserHandOver.h"
#include "platform/foundation/XMLParser.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Forward declarations are enough because the header uses these types only through pointers and
// references. Code that looks inside them has to include their own headers.
class PeravoArtist;
class PeravoExternalLink;
class PeravoItemList;
class VQDDataElement;

// The catalogue's album: identity, name and cover, the main artist, release date, reviews, its
// track list and count, a store link, external links, popularity and its artists. Read from an
// "album" or "album_information" element (its subtree included), a history-record element, an
// archive, or a few known values.
class PeravoAlbum : public PeravoItem, public platform::XMLParserDelegate {
public:
    // Names the class in the archive registry and in className(), so archives depend on it staying
    // the same.
    static constexpr const char* kClassName = "PeravoAlbum";
    using Artists = std::vector<std::shared_ptr<PeravoArtist>>;
    using Links = std::vector<std::shared_ptr<PeravoExternalLink>>;

    // The parser may be null, in which case only the attributes are read. With a parser, the album
    // becomes complete only after its closing element has been reached.
    static std::shared_ptr<PeravoAlbum> initWithAttributes(const platform::Dictionary& attributes,
                                                           const std::optional<std::string>& searchToken,
                                                           platform::XMLParser* parser);
    // None when the element has no non-empty "album_id".
    static std::shared_ptr<PeravoAlbum>
    initWithSyncDataElement(const VQDDataElement& element, const std::optional<std::string>& searchToken, bool includeArtists);
    // Stores the given values unchecked, so even the id may be absent in the result.
    static std::shared_ptr<PeravoAlbum> initWithId(std::optional<std::string> albumId, std::optional<std::string> name,
                                                   std::optional<std::string> artistName, std::optional<std::string> primaryImage,
                                                   std::optional<std::string> searchToken,
                                                   std::optional<std::string> releaseDate = std::nullopt);

    // The album's id serves as the item's id, so it is absent for an album built without one.
    std::optional<std::string> itemId() const override { return albumId_; }
    std::uint64_t itemType() const override { return PeravoDataTypeAlbum; }
    std::optional<std::string> GALoggerItemString() const override;
    std::optional<std::string> HTMLEncodedLocalizedStringRepresentation() const override;
    // Replaces nearly everything with the other album's values; a known store link is kept if the
    // other has none.
    void mergeWithItem(const PeravoItem& other) override;
    std::string description() const;

    // The track list's length when it holds more than one track, else the count the server gave.
    std::uint64_t albumTracksCount() const;

    // The getters below return references to the fields, so a reference must not outlive the
    // album, and its content changes with a merge or a decode.
    const std::optional<std::string>& albumId() const { return albumId_; }
    const std::optional<std::string>& name() const { return name_; }
    const std::optional<std::string>& albumImageUrl() const { return albumImageUrl_; }
    const std::optional<std::string>& artistId() const { return artistId_; }
    const std::optional<std::string>& artistName() const { return artistName_; }
    const std::optional<std::string>& artistImageUrl() const { return artistImageUrl_; }
    const std::optional<std::string>& releaseDate() const { return releaseDate_; }
    const std::optional<std::string>& review() const { return review_; }
    const std::optional<std::string>& reviewShortLinks() const { return reviewShortLinks_; }
    std::uint64_t popularity() const { return popularity_; }
    // Null until a "tracks" element, an archive or a merge has supplied a list.
    const std::shared_ptr<PeravoItemList>& tracks() const { return tracks_; }
    const std::optional<Artists>& artists() const { return artists_; }
    // Replaces the whole list but leaves the separate artist id, name and image as they are.
    void setArtists(std::optional<Artists> v) { artists_ = std::move(v); }
    const std::optional<std::string>& itmsUrl() const { return itmsUrl_; }
    void setItmsUrl(std::optional<std::string> v) { itmsUrl_ = std::move(v); }
    const std::optional<Links>& externalLinks() const { return externalLinks_; }
    const std::optional<Links>& externalPlayerLinks() const { return externalPlayerLinks_; }

    // Parser callbacks, meant to be called by the parser while the album holds it. The
    // nameless-artist case uses shared_from_this(), so the album must be owned by a shared
    // pointer.
    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;

    std::string className() const override { return kClassName; }
    // Lists the class first and its ancestors after it, from nearest to furthest.
    std::vector<std::string> classHierarchy() const override { return {kClassName, PeravoItem::kClassName, "NSObject"}; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    // The release date is display text, formatted when read from an element, and is not suited to
    // sorting or date arithmetic.
    std::optional<std::string> albumId_, name_, albumImageUrl_, artistId_, artistName_, artistImageUrl_, releaseDate_, review_,
        reviewShortLinks_, itmsUrl_;
    // Unsigned, but a negative score from the server is wrapped into it, not rejected.
    std::uint64_t popularity_ = 0;
    // The count as given by the source or taken over in a merge. Read it through
    // albumTracksCount(), which prefers a loaded list of two or more.
    std::uint64_t storedTracksCount_ = 0;
    std::shared_ptr<PeravoItemList> tracks_;
    // Absent means that no artists were read, while an empty list can come from a history record
    // whose "artists" element held no usable entry.
    std::optional<Artists> artists_;
    std::optional<Links> externalLinks_, externalPlayerLinks_;
    // Pairs the take in initWithAttributes with the give-back at the closing element.
    PeravoParserHandOver handOver_;
};
