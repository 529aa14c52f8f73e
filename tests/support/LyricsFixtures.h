#pragma once
// Tracks with time-synchronised lyrics, read from the server's own element as the catalogue
// reads them. Header-only, for the application's tests.
#include "Classes/Model/PeravoTrack.h"
#include "platform/foundation/XMLParser.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct TimedLine {
    std::string text;
    std::optional<double> start; // none: the server gave no time
};

// A track (id none: without identifier) whose aligned lyrics are the lines given; plain texts only.
inline std::shared_ptr<PeravoTrack> trackWithAlignedLyrics(std::optional<std::string> id, const std::vector<TimedLine>& lines,
                                                           const std::string& extraAttributes = {}) {
    struct Reader : platform::XMLParserDelegate {
        void parserDidStartElement(platform::XMLParser& parser, const std::string& name, const std::optional<std::string>&,
                                   const std::optional<std::string>&, const platform::Dictionary& attributes) override {
            if (name == "track") track = PeravoTrack::initWithAttributes(attributes, std::nullopt, &parser);
        }
        std::shared_ptr<PeravoTrack> track;
    };
    std::string xml = "<r><track track_name='Song' artist_name='Artist' " + extraAttributes;
    if (id) xml += " track_id='" + *id + "'";
    xml += "><aligned_lyrics duration='240'>";
    for (const auto& line : lines) {
        xml += "<lyric text='" + line.text + "'";
        if (line.start) xml += " start='" + std::to_string(*line.start) + "'";
        xml += "/>";
    }
    xml += "</aligned_lyrics></track></r>";
    auto reader = std::make_shared<Reader>();
    platform::XMLParser parser(platform::Data(xml.begin(), xml.end()));
    parser.setDelegate(reader);
    return parser.parse() ? reader->track : nullptr;
}

} // namespace testsupport
