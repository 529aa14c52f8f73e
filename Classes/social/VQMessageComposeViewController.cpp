/*
 * Lets the base class finish appearing, then queues the light status bar; the block captures
 * nothing, so it does not depend on the composer's lifetime.
 */
#include "Classes/social/VQMessageComposeViewController.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/system/Device.h"
#include "platform/ui/StatusBar.h"

void VQMessageComposeViewController::viewDidAppear(bool animated) {
    platform::MessageComposer::viewDidAppear(animated);
    if (platform::Device::userInterfaceIdiom() != platform::UserInterfaceIdiom::Pad) return;
    platform::DispatchQueue::main()->async([] { platform::StatusBar::setStyle(platform::StatusBar::kStyleLightContent); });
}
