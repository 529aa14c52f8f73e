/*
 * Keeps one shared centre for image downloads: the time-out and policy are fixed at construction,
 * while imageDownloader passes the current size limit and retries to the base class, which
 * supplies the group.
 */
#include "Classes/net/VQDImageCenter.h"

#include "platform/foundation/SharedInstance.h"

VQDImageCenter& VQDImageCenter::sharedVQDImageCenter() {
    return *platform::SharedInstance<VQDImageCenter>::get([] { return std::make_shared<VQDImageCenter>(Token{}); });
}

void VQDImageCenter::resetForTesting() { platform::SharedInstance<VQDImageCenter>::reset(); }

VQDImageCenter::VQDImageCenter(Token)
    : VQDConnectionGroupCenter(kTimeoutDuration), resiliencePolicy_(std::make_shared<VQDHTTPDefaultResiliencePolicy>()) {}

const std::shared_ptr<VQDResilientHTTPConnectionGroup>& VQDImageCenter::imageDownloader() {
    return group(imageSizeLimit_, imageRetries_, resiliencePolicy_);
}
