/*
 * Declares a one-request lookup whose result list runs parallel to the IDs it was given. Parser
 * callbacks first gather tracks in the order of the reply, and a separate step then places them by
 * ID.
 */
#pragma once

#include "Classes/net/VQDGrabberOperation.h"
#include "platform/foundation/XMLParserDelegate.h"

#include <memory>
#include <string>
#include <vector>

class PeravoTrack;

// Asks which catalogue tracks carry a list of one service's partner IDs. After completion,
// matchedTracks()[i] is the track with ids()[i], or null while none does.
class VQDReverseLookupIDsGrabberOperation : public VQDGrabberOperation, public platform::XMLParserDelegate {
public:
    VQDReverseLookupIDsGrabberOperation(std::vector<std::string> ids, std::string idType);
    static std::shared_ptr<VQDReverseLookupIDsGrabberOperation> initWithIDs(std::vector<std::string> ids, std::string idType);

    // The request body; each value escaped for XML.
    static std::string requestBody(const std::vector<std::string>& ids, const std::string& idType);
    // "<api base>/v2/?method=getTracksFromPartnerIds".
    static std::string requestURL();

    const std::vector<std::shared_ptr<PeravoTrack>>& matchedTracks() const { return matchedTracks_; }
    const std::vector<std::string>& ids() const { return ids_; }
    const std::string& idType() const { return idType_; }
    // Every track that could be built from the reply, in reply order, including those that matched
    // no ID.
    const std::vector<std::shared_ptr<PeravoTrack>>& tracksProcessed() const { return tracksProcessed_; }

    void processNetworkResponseData() override;
    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;

private:
    void matchProcessedTracks();

    // Has one slot per requested ID from construction on. It must stay declared ahead of ids_,
    // because its size is read from the constructor argument that ids_ then moves from.
    std::vector<std::shared_ptr<PeravoTrack>> matchedTracks_;
    std::vector<std::string> ids_;
    std::string idType_;
    // Filled while parsing and read when the "tracks" element closes.
    std::vector<std::shared_ptr<PeravoTrack>> tracksProcessed_;
};
