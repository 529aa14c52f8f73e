/*
 * Forwards access and reset to the platform's shared-instance template, which is instantiated for
 * this class.
 */
#include "Classes/ui/VQUIAssistant.h"

#include "Classes/ui/VQUGlobalTaskViewController.h"

#include "platform/foundation/SharedInstance.h"

std::shared_ptr<VQUIAssistant> VQUIAssistant::sharedInstance() { return platform::SharedInstance<VQUIAssistant>::get(); }

void VQUIAssistant::resetForTesting() { platform::SharedInstance<VQUIAssistant>::reset(); }
