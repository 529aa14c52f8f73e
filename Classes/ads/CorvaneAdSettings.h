#pragma once

#include "Classes/ads/CorvaneAdZone.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Value.h"

#include <map>
#include <memory>
#include <string>

// The ad switches in force: a global one and one per zone. A zone the table does not know (names
// compared exactly) is allowed. Stored under the class name "CorvaneAdSettings".
class CorvaneAdSettings : public platform::Archivable {
public:
    static constexpr const char* kClassName = "CorvaneAdSettings";
    using Zones = std::map<std::string, CorvaneAdZone>;

    CorvaneAdSettings() = default;
    static std::shared_ptr<CorvaneAdSettings> initWithShowAds(bool showAds);
    static std::shared_ptr<CorvaneAdSettings> initWithShowAdsZones(bool showAds, const Zones& zones);

    bool showAds() const { return showAds_; }
    void setShowAds(bool showAds) { showAds_ = showAds; }
    const Zones& zones() const { return zones_; }
    bool showAdsForZone(const std::string& zone) const;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    // The archive of these settings, and the settings of an archive: only the two classes above
    // are decoded; none when the data do not decode to them.
    platform::Data archivedData() const;
    static std::shared_ptr<CorvaneAdSettings> unarchived(const platform::Data& data);

private:
    bool showAds_ = false;
    Zones zones_;
};
