#pragma once

#include "platform/ui/MailComposeViewController.h"

// The mail composer of the share targets: on an iPad it asks for the light status bar once on
// screen.
class VQMailComposeViewController : public platform::MailComposeViewController {
public:
    void viewDidAppear(bool animated) override;
};
