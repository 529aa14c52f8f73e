/*
 * Reads timed lyrics from XML and stores them in an archive. initWithAttributes takes the header
 * values from the element's tag and then the parser, after which each "lyric" child adds one line
 * and one start time until "aligned_lyrics" closes. Both the parser route and the archive route
 * append to the two lists in step, since callers match a line to its time by index.
 */
#include "Classes/Model/PeravoAlignedLyrics.h"

#include "Classes/Model/PeravoAttributes.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {

// Registers the class during static initialisation, under the name that className() returns.
const bool kPeravoAlignedLyricsRegistered =
    platform::ArchivableRegistry::registerClass<PeravoAlignedLyrics>(PeravoAlignedLyrics::kClassName);

// Keeps a missing attribute apart from a time of zero. The text is parsed as a double and then
// narrowed to float.
std::optional<float> attributeFloat(const platform::Dictionary& attributes, std::string_view key) {
    auto text = attributeText(attributes, key);
    if (!text) return std::nullopt;
    return static_cast<float>(platform::stringDoubleValue(*text));
}

} // namespace

std::shared_ptr<PeravoAlignedLyrics> PeravoAlignedLyrics::initWithAttributes(const platform::Dictionary& attributes,
                                                                             platform::XMLParser* parser) {
    auto lyrics = std::make_shared<PeravoAlignedLyrics>();
    lyrics->token_ = attributeText(attributes, "ref");
    lyrics->offset_ = attributeFloat(attributes, "offset");
    lyrics->expiration_ = attributeFloat(attributes, "expiration");
    // A missing duration becomes 0, unlike the offset and expiration, which stay absent.
    lyrics->duration_ = attributeFloat(attributes, "duration").value_or(0);
    // Room for 20 entries only saves early reallocations; longer lyrics still grow the lists.
    lyrics->lines_.reserve(20);
    lyrics->startTimes_.reserve(20);
    // The text is cut at each comma, so the number of values is one more than the number of
    // commas: "0.5,1,2" gives three. An empty part between two commas still takes a place, which
    // keeps later values at their index.
    if (auto perturbations = attributeText(attributes, "perturbations")) {
        std::vector<float> values;
        std::size_t from = 0;
        while (true) {
            auto comma = perturbations->find(',', from);
            auto part =
                std::string_view(*perturbations).substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            values.push_back(static_cast<float>(platform::stringDoubleValue(part)));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        // Creates the start times as a present but empty list, with room for one per perturbation.
        // It has to come before the move below, after which the size of values can no longer be
        // relied on.
        lyrics->audioSegmentStartTimes_.emplace().reserve(values.size());
        lyrics->audioSegmentPerturbations_ = std::move(values);
    }
    if (parser) lyrics->handOver_.take(*parser, lyrics);
    return lyrics;
}

void PeravoAlignedLyrics::parserDidStartElement(platform::XMLParser&, const std::string& elementName,
                                                const std::optional<std::string>&,
                                                const std::optional<std::string>& qualifiedName,
                                                const platform::XMLAttributes& attributes) {
    // Other elements are ignored; the parser stays with this object for the whole subtree.
    if (PeravoParserHandOver::elementName(elementName, qualifiedName) != "lyric") return;
    auto text = attributeText(attributes.dictionary(), "text");
    // A lyric without text is dropped before either list is touched, so the two stay the same
    // length.
    if (!text) return;
    lines_.push_back(*text);
    // Pushed even when "start" is missing, as an empty entry that holds the line's place.
    startTimes_.push_back(attributeFloat(attributes.dictionary(), "start"));
}

void PeravoAlignedLyrics::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                                              const std::optional<std::string>&,
                                              const std::optional<std::string>& qualifiedName) {
    if (PeravoParserHandOver::elementName(elementName, qualifiedName) == "aligned_lyrics") handOver_.giveBack(parser);
}

// The archive holds the lines, their start times and the two alignment times. An untimed line is
// written as a null value, so position i means the same in both arrays.
void PeravoAlignedLyrics::encodeWithCoder(platform::KeyedArchiver& coder) const {
    platform::Array lines(lines_.begin(), lines_.end());
    platform::Array times;
    for (const auto& time : startTimes_) {
        if (time)
            times.emplace_back(*time);
        else
            times.emplace_back();
    }
    coder.encodeValue(platform::Value(std::move(lines)), "lines");
    coder.encodeValue(platform::Value(std::move(times)), "startTimes");
    coder.encodeDouble(alignmentStartTime_, "alignmentStartTime");
    coder.encodeDouble(alignmentEndTime_, "alignmentEndTime");
}

// Checks the shape of the data before using it and reports a bad archive through the coder, since
// there is no return value. After a failure the object must not be used: a malformed entry stops
// the loop with the earlier ones already added.
void PeravoAlignedLyrics::initWithCoder(platform::KeyedUnarchiver& coder) {
    platform::Value lines = coder.decodeValue("lines");
    platform::Value times = coder.decodeValue("startTimes");
    // The two lists pair up entry by entry; an archive where they do not is refused.
    if ((!lines.isNull() && !lines.isArray()) || (!times.isNull() && !times.isArray()) || lines.count() != times.count()) {
        coder.failWithError(platform::Error("NSCocoaErrorDomain", 4864, "Aligned lyrics with unpaired lines."));
        return;
    }
    for (std::size_t i = 0; i < lines.count(); ++i) {
        const platform::Value& line = lines[i];
        const platform::Value& time = times[i];
        // A line must be a string, and its time either a number or the null that encodeWithCoder
        // writes for an untimed line.
        if (!line.isString() || !(time.isNull() || isValidStartTime(time))) {
            coder.failWithError(platform::Error("NSCocoaErrorDomain", 4864, "Aligned lyrics with a malformed line."));
            return;
        }
        lines_.push_back(line.string());
        startTimes_.push_back(time.isNull() ? StartTime() : StartTime(static_cast<float>(time.doubleValue())));
    }
    alignmentStartTime_ = coder.decodeDouble("alignmentStartTime");
    alignmentEndTime_ = coder.decodeDouble("alignmentEndTime");
}
