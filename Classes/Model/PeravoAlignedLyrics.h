#pragma once

#include "Classes/Model/PeravoParserHandOver.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Value.h"
#include "platform/foundation/XMLParser.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A track's lyrics line by line with the time each line is sung, and the timing the aligners use
// to follow playback. Read from an "aligned_lyrics" element, whose subtree it reads itself.
// Entry i of startTimes is the time of line i, or none when the server gave no time; the two
// lists always have the same length.
class PeravoAlignedLyrics : public platform::Archivable,
                            public platform::XMLParserDelegate,
                            public std::enable_shared_from_this<PeravoAlignedLyrics> {
public:
    static constexpr const char* kClassName = "PeravoAlignedLyrics";
    using StartTime = std::optional<float>;

    static std::shared_ptr<PeravoAlignedLyrics> initWithAttributes(const platform::Dictionary& attributes,
                                                                   platform::XMLParser* parser);

    // Whether an entry of startTimes holds a time (a number, not the null marker).
    static bool isValidStartTime(const StartTime& entry) { return entry.has_value(); }
    static bool isValidStartTime(const platform::Value& entry) { return entry.isInteger() || entry.isReal(); }

    const std::optional<std::string>& token() const { return token_; }
    const std::optional<float>& offset() const { return offset_; }
    const std::optional<float>& expiration() const { return expiration_; }
    float duration() const { return duration_; }
    const std::vector<std::string>& lines() const { return lines_; }
    const std::vector<StartTime>& startTimes() const { return startTimes_; }
    const std::optional<std::vector<float>>& audioSegmentPerturbations() const { return audioSegmentPerturbations_; }
    const std::optional<std::vector<double>>& audioSegmentStartTimes() const { return audioSegmentStartTimes_; }
    std::optional<std::vector<double>>& mutableAudioSegmentStartTimes() { return audioSegmentStartTimes_; }
    const std::optional<double>& localOffset() const { return localOffset_; }
    void setLocalOffset(std::optional<double> v) { localOffset_ = v; }
    double alignmentStartTime() const { return alignmentStartTime_; }
    void setAlignmentStartTime(double v) { alignmentStartTime_ = v; }
    double alignmentEndTime() const { return alignmentEndTime_; }
    void setAlignmentEndTime(double v) { alignmentEndTime_ = v; }

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::optional<std::string> token_;
    std::optional<float> offset_;
    std::optional<float> expiration_;
    float duration_ = 0;
    std::vector<std::string> lines_;
    std::vector<StartTime> startTimes_;
    std::optional<std::vector<float>> audioSegmentPerturbations_;
    std::optional<std::vector<double>> audioSegmentStartTimes_;
    std::optional<double> localOffset_;
    double alignmentStartTime_ = 0;
    double alignmentEndTime_ = 0;
    PeravoParserHandOver handOver_;
};
