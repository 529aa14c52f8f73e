#include "Classes/Model/VQDSyncDataItemCoder.h"

#include <mutex>

namespace {
std::mutex coderMutex;
std::shared_ptr<VQDSyncDataItemCoder> sharedCoder;
} // namespace

void VQDSyncDataItemCoder::setShared(std::shared_ptr<VQDSyncDataItemCoder> coder)
{
    std::lock_guard lock(coderMutex);
    sharedCoder = std::move(coder);
}

std::shared_ptr<VQDSyncDataItemCoder> VQDSyncDataItemCoder::shared()
{
    std::lock_guard lock(coderMutex);
    return sharedCoder;
}
