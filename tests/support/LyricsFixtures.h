#pragma once
// Tracks with time-synchronised lyrics, read from the server's own element as the catalogue
// reads them. Header-only, for the application's tests.
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDPeravoLyricsAligner.h"
#include "platform/foundation/XMLParser.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The recognition's aligner as a lyrics view sees it: aligned with its track's lyrics as soon as
// it is made, runs on demand.
class RecognitionAligner : public VQDPeravoLyricsAligner {
public:
    using VQDPeravoLyricsAligner::VQDPeravoLyricsAligner;
    void run() override { setIsRunning(true); }
    void stop() override { setIsRunning(false); }
    void updateAlignmentState() override {
        setAlignmentState(track() && track()->lyricsAligned() ? kAlignmentAligned : kAlignmentNotFound);
    }
    bool isTypeOMR() const override { return true; }
};

struct TimedLine {
    std::string text;
    std::optional<double> start; // none: the server gave no time
};

// A track (id none: without identifier) whose aligned lyrics are the lines given; plain texts only.
inline std::shared_ptr<PeravoTrack> trackWithAlignedLyrics(std::optional<std::string> id, const std::vector<TimedLine>& lines,
                                                           const std::string& extraAttributes = {}) {
    struct Reader : platform::XMLParserDelegate {
        void parserDidStartElement(platform::XMLParser& parser, const std::string& name, const std::optional<std::string>&,
                                   const std::optional<std::string>&, const platform::XMLAttributes& attributes) override {
            if (name == "track") track = PeravoTrack::initWithAttributes(attributes.dictionary(), std::nullopt, &parser);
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
