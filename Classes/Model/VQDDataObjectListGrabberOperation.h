#pragma once

#include "Classes/net/VQDGrabberOperation.h"
#include "platform/foundation/XMLParser.h"

#include <memory>
#include <string>

class PeravoItem;
class VQFDataObjectList;

// Loads one slice (position and length) of a server list and parses it into a page data-object
// list; card lists and the image gallery fetch further rows with it. Read dataObjectList in the
// completion.
class VQDDataObjectListGrabberOperation : public VQDGrabberOperation, public platform::XMLParserDelegate {
public:
    using VQDGrabberOperation::VQDGrabberOperation;

    // None for an item that is not a track, artist or album.
    static std::shared_ptr<VQDDataObjectListGrabberOperation>
    initWithMethodName(const std::string& methodName, const PeravoItem& item, long position, long length);
    static std::shared_ptr<VQDDataObjectListGrabberOperation> initWithURL(const std::string& url);

    const std::shared_ptr<VQFDataObjectList>& dataObjectList() const { return dataObjectList_; }

    void processNetworkResponseData() override;
    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;

private:
    std::shared_ptr<VQFDataObjectList> dataObjectList_;
};
