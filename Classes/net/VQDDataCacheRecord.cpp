#include "Classes/net/VQDDataCacheRecord.h"

#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
const bool kVQDDataCacheRecordRegistered =
    platform::ArchivableRegistry::registerClass<VQDDataCacheRecord>(VQDDataCacheRecord::kClassName);
}

void VQDDataCacheRecord::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(filePath_, "filePath");
    coder.encodeDate(expirationDate_, "expirationDate");
    coder.encodeDate(lastAccessDate_, "lastAccessDate");
}

void VQDDataCacheRecord::initWithCoder(platform::KeyedUnarchiver& coder) {
    filePath_ = coder.decodeString("filePath");
    expirationDate_ = coder.decodeDate("expirationDate");
    lastAccessDate_ = coder.decodeDate("lastAccessDate");
}
