/*
 * Lets the base class finish appearing, then sets the light status bar at once, without queueing
 * it.
 */
#include "Classes/social/VQMailComposeViewController.h"

#include "platform/system/Device.h"
#include "platform/ui/StatusBar.h"

void VQMailComposeViewController::viewDidAppear(bool animated) {
    platform::MailComposeViewController::viewDidAppear(animated);
    if (platform::Device::userInterfaceIdiom() == platform::UserInterfaceIdiom::Pad)
        platform::StatusBar::setStyle(platform::StatusBar::kStyleLightContent);
}
