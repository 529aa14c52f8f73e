#include "Classes/net/VQDImageCenter.h"

#include "Classes/net/VQDSharedInstance.h"

VQDImageCenter& VQDImageCenter::sharedVQDImageCenter()
{
    return VQDSharedInstance<VQDImageCenter>::instance([] { return std::make_shared<VQDImageCenter>(Token{}); });
}

void VQDImageCenter::resetForTesting() { VQDSharedInstance<VQDImageCenter>::reset(); }

VQDImageCenter::VQDImageCenter(Token)
    : VQDConnectionGroupCenter(kTimeoutDuration), resiliencePolicy_(std::make_shared<VQDHTTPDefaultResiliencePolicy>())
{
}

const std::shared_ptr<VQDResilientHTTPConnectionGroup>& VQDImageCenter::imageDownloader()
{
    return group(imageSizeLimit_, imageRetries_, resiliencePolicy_);
}
