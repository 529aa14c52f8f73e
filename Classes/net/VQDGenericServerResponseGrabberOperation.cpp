#include "Classes/net/VQDGenericServerResponseGrabberOperation.h"

#include <libxml/parser.h>

#include <cstring>

namespace {

// Event-driven parse over libxml2's SAX2 interface; true when the document is well formed.
bool parseElements(const platform::Data& bytes, VQDGenericServerResponseGrabberOperation& receiver) {
    xmlSAXHandler handler;
    std::memset(&handler, 0, sizeof handler);
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = [](void* context, const xmlChar* localname, const xmlChar*, const xmlChar*, int, const xmlChar**,
                                int count, int, const xmlChar** attributes) {
        platform::Dictionary map;
        // Each attribute: local name, prefix, URI, value start, value end.
        for (int i = 0; i < count; ++i) {
            const xmlChar** a = attributes + i * 5;
            map[reinterpret_cast<const char*>(a[0])] =
                platform::Value(std::string(reinterpret_cast<const char*>(a[3]), a[4] - a[3]));
        }
        static_cast<VQDGenericServerResponseGrabberOperation*>(context)->didStartElement(reinterpret_cast<const char*>(localname),
                                                                                         map);
    };
    handler.serror = [](void*, xmlErrorPtr) {};
    if (bytes.empty()) return false;
    return xmlSAXUserParseMemory(&handler, &receiver, reinterpret_cast<const char*>(bytes.data()),
                                 static_cast<int>(bytes.size())) == 0;
}

} // namespace

VQDGenericServerResponseGrabberOperation::VQDGenericServerResponseGrabberOperation(std::string serverResponseXMLElement,
                                                                                   std::string url)
    : VQDGrabberOperation(std::move(url)), serverResponseXMLElement_(std::move(serverResponseXMLElement)) {}

bool VQDGenericServerResponseGrabberOperation::operationFailed() {
    // Without a reply there is nothing that says the call worked.
    if (!responseData_ || responseData_->empty()) return true;
    bool failed = VQDGrabberOperation::operationFailed();
    bool parsed = parseElements(*responseData_, *this);
    operationSucceeded_ = parsed && operationSucceeded_;
    return failed || !operationSucceeded_;
}

void VQDGenericServerResponseGrabberOperation::didStartElement(const std::string& name, const platform::Dictionary& attributes) {
    if (name != serverResponseXMLElement_ || attributes.empty()) return;
    auto success = attributes.find("success");
    if (success != attributes.end() && success->second.boolValue()) operationSucceeded_ = true;
}
