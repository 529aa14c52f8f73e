/*
 * Gathers lyrics from parser callbacks: the element and character overrides receive the events,
 * and the two accessors hand out the results by reference. Either result can be absent, since one
 * is a shared pointer and the other an optional.
 */
#pragma once

#include "Classes/Model/PeravoParserHandOver.h"
#include "platform/foundation/XMLParser.h"

#include <memory>
#include <optional>
#include <string>

// A forward declaration is enough here, because a shared_ptr may hold an incomplete type.
class PeravoAlignedLyrics;

// The lyrics of a track page: the full text of a "lyrics" child and the time-aligned lines of an
// "aligned_lyrics" child, read from a "lyrics_detail" element's subtree.
class VQFLyricsDetail : public platform::XMLParserDelegate, public std::enable_shared_from_this<VQFLyricsDetail> {
public:
    static std::shared_ptr<VQFLyricsDetail> initWithXMLAttributes(const platform::Dictionary& attributes,
                                                                  platform::XMLParser& parser);

    const std::shared_ptr<PeravoAlignedLyrics>& alignedLyrics() const { return alignedLyrics_; }
    // No value means no text was set, which is distinct from an empty string.
    const std::optional<std::string>& fullLyrics() const { return fullLyrics_; }

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;
    // The view does not own its bytes, so text needed after the call has to be copied.
    void parserFoundCharacters(platform::XMLParser& parser, std::string_view characters) override;

private:
    bool parsingLyricsTag_ = false;
    std::shared_ptr<PeravoAlignedLyrics> alignedLyrics_;
    std::optional<std::string> fullLyrics_;
    std::string fullLyricsContainerString_;
    PeravoParserHandOver handOver_;
};
