#pragma once

#include "Classes/net/VQDHTTPConnectionGroupDelegate.h"
#include "platform/ui/Image.h"

#include <memory>
#include <string>

// An image group's delegate may take the decoded image of a finished request.
class VQDHTTPImageConnectionGroupDelegate : public VQDHTTPConnectionGroupDelegate {
public:
    virtual void connectionIDDidFinishWithImage(const std::string& connectionID,
                                                const std::shared_ptr<const platform::Image>& image) {}
};
