#pragma once

#include "Classes/net/VQDGrabberOperation.h"

#include <string>

// A GET whose one-element XML reply says whether the call worked: the named element must carry
// a "success" attribute that reads as true.
class VQDGenericServerResponseGrabberOperation : public VQDGrabberOperation {
public:
    VQDGenericServerResponseGrabberOperation(std::string serverResponseXMLElement, std::string url);

    bool operationFailed() override;
    const std::string& serverResponseXMLElement() const { return serverResponseXMLElement_; }

    // The parser's element-start event.
    void didStartElement(const std::string& name, const platform::Dictionary& attributes);

private:
    std::string serverResponseXMLElement_;
    bool operationSucceeded_ = false;
};
