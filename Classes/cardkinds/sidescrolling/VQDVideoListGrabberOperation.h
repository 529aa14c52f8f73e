#pragma once

#include "Classes/net/VQDGrabberOperation.h"
#include "platform/foundation/XMLParser.h"

#include <memory>
#include <string>

class PeravoItemList;
class VQFArrayXMLData;

// Fetches the videos of a track or an artist ("getVideos" on the secure API host) and reads
// the "videos" element of the answer. Read videos in the completion: none when the answer was
// empty or damaged.
class VQDVideoListGrabberOperation : public VQDGrabberOperation, public platform::XMLParserDelegate {
public:
    using VQDGrabberOperation::VQDGrabberOperation;

    // The identifier is percent-encoded, so it cannot add or change parameters.
    static std::shared_ptr<VQDVideoListGrabberOperation> initWithTrackID(const std::string& trackID);
    static std::shared_ptr<VQDVideoListGrabberOperation> initWithArtistID(const std::string& artistID);

    const std::shared_ptr<PeravoItemList>& videos() const { return videos_; }
    const std::shared_ptr<VQFArrayXMLData>& arrayParser() const { return arrayParser_; }

    void processNetworkResponseData() override;
    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;

    // For tests: reads an answer as if it had arrived.
    void processResponseDataForTesting(platform::Data data) {
        responseData_ = std::move(data);
        processNetworkResponseData();
    }

private:
    std::shared_ptr<PeravoItemList> videos_;
    std::shared_ptr<VQFArrayXMLData> arrayParser_;
};
