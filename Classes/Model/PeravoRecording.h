#pragma once

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoParserHandOver.h"
#include "platform/foundation/XMLParser.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQDDataElement;

// A member's sung or hummed recording that a sung query matched: the whole recording, the part
// that matched, and the singer's name and photo.
class PeravoRecording : public PeravoItem, public platform::XMLParserDelegate {
public:
    static constexpr const char* kClassName = "PeravoRecording";
    // The earlier web service's API base that serves the matched part of a recording.
    static constexpr const char* kRecordingAudioBaseURL = "http://api.varnello.com:443/v2/";

    // None, without taking the parser, when "recording_id" is absent or blank.
    static std::shared_ptr<PeravoRecording> initWithAttributes(const platform::Dictionary& attributes,
                                                               platform::XMLParser* parser);
    static std::shared_ptr<PeravoRecording> initWithSyncDataElement(const VQDDataElement& element);
    static std::shared_ptr<PeravoRecording> initWithRecordingID(std::string recordingId, std::optional<double> matchedAudioStart,
                                                                std::optional<double> matchedAudioEnd,
                                                                const std::optional<std::vector<std::string>>& userNames);

    std::optional<std::string> itemId() const override { return recordingId_; }
    std::uint64_t itemType() const override { return PeravoDataTypeRecording; }
    std::optional<std::string> HTMLEncodedLocalizedStringRepresentation() const override;

    const std::optional<std::string>& recordingId() const { return recordingId_; }
    const std::optional<std::string>& fullUrl() const { return fullUrl_; }
    const std::optional<std::string>& matchedPartUrl() const { return matchedPartUrl_; }
    const std::optional<std::string>& username() const { return username_; }
    const std::optional<std::string>& userPhotoUrl() const { return userPhotoUrl_; }

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;

    std::string className() const override { return kClassName; }
    std::vector<std::string> classHierarchy() const override { return {kClassName, PeravoItem::kClassName, "NSObject"}; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::optional<std::string> recordingId_, fullUrl_, matchedPartUrl_, username_, userPhotoUrl_;
    PeravoParserHandOver handOver_;
};

// The recordings of the first "recordings" child of an element, one per "recording" child with
// a non-empty "recording_id", with their singers' names when asked; none without such a child.
std::optional<std::vector<std::shared_ptr<PeravoRecording>>>
peravoRecordingsFromRecordingsElementIncludeUsers(const VQDDataElement& element, bool includeUsers);
