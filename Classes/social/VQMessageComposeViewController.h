#pragma once

#include "platform/ui/MessageComposer.h"

// The SMS composer of the share targets: on an iPad its sheet leaves the status bar dark, so
// once on screen it asks for the light style, on the next turn of the run loop.
class VQMessageComposeViewController : public platform::MessageComposer {
public:
    void viewDidAppear(bool animated) override;
};
