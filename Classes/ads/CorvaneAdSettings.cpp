/*
 * Holds a global ad switch with a table of zone switches and turns both into an archive and back.
 * Encoding and decoding share the keys "show_ads" and "zones", so a change to one side needs the
 * same change on the other. The class is registered with the archive registry during static
 * initialisation.
 */
#include "Classes/ads/CorvaneAdSettings.h"

#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
const bool corvaneAdSettingsRegistered =
    platform::ArchivableRegistry::registerClass<CorvaneAdSettings>(CorvaneAdSettings::kClassName);
}

std::shared_ptr<CorvaneAdSettings> CorvaneAdSettings::initWithShowAds(bool showAds) {
    auto settings = std::make_shared<CorvaneAdSettings>();
    settings->showAds_ = showAds;
    return settings;
}

std::shared_ptr<CorvaneAdSettings> CorvaneAdSettings::initWithShowAdsZones(bool showAds, const Zones& zones) {
    auto settings = initWithShowAds(showAds);
    settings->zones_ = zones;
    return settings;
}

// Looks at the zone table alone; the global switch is the caller's to test first. With showAds_
// false and an empty table this still returns true.
bool CorvaneAdSettings::showAdsForZone(const std::string& zone) const {
    auto it = zones_.find(zone);
    return it == zones_.end() || it->second.showAds();
}

void CorvaneAdSettings::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeBool(showAds_, "show_ads");
    platform::ArchiveNode::Map zones;
    // Archive nodes take shared objects while the table holds plain values, so each zone is copied
    // into one.
    for (const auto& [name, zone] : zones_) zones.emplace(name, platform::ArchiveNode(std::make_shared<CorvaneAdZone>(zone)));
    coder.encodeObject(platform::ArchiveNode(std::move(zones)), "zones");
}

void CorvaneAdSettings::initWithCoder(platform::KeyedUnarchiver& coder) {
    (void)corvaneAdSettingsRegistered;
    showAds_ = coder.decodeBool("show_ads");
    zones_.clear();
    // Without a readable table zones_ stays empty, which allows each zone; null entries are
    // skipped.
    if (auto zones = coder.decodeDictionaryOfObjectsOfClass<CorvaneAdZone>("zones"))
        for (const auto& [name, zone] : *zones)
            if (zone) zones_.emplace(name, *zone);
}

platform::Data CorvaneAdSettings::archivedData() const {
    return platform::KeyedArchiver::archivedData(platform::ArchiveNode(std::make_shared<CorvaneAdSettings>(*this)));
}

std::shared_ptr<CorvaneAdSettings> CorvaneAdSettings::unarchived(const platform::Data& data) {
    // Both names are needed, as the zones are objects nested inside the settings.
    auto object = platform::KeyedUnarchiver::unarchiveObject(data, {kClassName, CorvaneAdZone::kClassName});
    if (!object) return nullptr;
    // An archive whose outermost object is a zone passes the class list, but the cast turns it
    // into null.
    return std::dynamic_pointer_cast<CorvaneAdSettings>(*object);
}
