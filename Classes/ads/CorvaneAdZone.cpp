/*
 * Archives one zone's name and switch under the keys "name" and "show_ads" and reads them back
 * with the same keys, after registering the class during static initialisation.
 */
#include "Classes/ads/CorvaneAdZone.h"

#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
const bool corvaneAdZoneRegistered = platform::ArchivableRegistry::registerClass<CorvaneAdZone>(CorvaneAdZone::kClassName);
}

void CorvaneAdZone::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(name_, "name");
    coder.encodeBool(showAds_, "show_ads");
}

void CorvaneAdZone::initWithCoder(platform::KeyedUnarchiver& coder) {
    (void)corvaneAdZoneRegistered;
    // An archive without a name gives an empty one.
    name_ = coder.decodeString("name").value_or("");
    showAds_ = coder.decodeBool("show_ads");
}
