/*
 * Installs and hands out the one shared coder by passing both calls straight on to
 * platform::SharedInstance.
 */
#include "Classes/Model/VQDSyncDataItemCoder.h"

#include "platform/foundation/SharedInstance.h"

void VQDSyncDataItemCoder::setShared(std::shared_ptr<VQDSyncDataItemCoder> coder)
{
    platform::SharedInstance<VQDSyncDataItemCoder>::set(std::move(coder));
}

std::shared_ptr<VQDSyncDataItemCoder> VQDSyncDataItemCoder::shared()
{
    return platform::SharedInstance<VQDSyncDataItemCoder>::current();
}
