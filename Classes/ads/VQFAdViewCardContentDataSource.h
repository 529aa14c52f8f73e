#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <cstdint>
#include <string>

// The content of an ad card: the zone to ask, the ad's position on the page, its size ("banner",
// or anything ending in "tile") and extra targets written as "key=value" pieces joined by ";".
class VQFAdViewCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFAdViewCardContentDataSource";

    void initWithXMLAttributes(const platform::Dictionary& attributes) override;
    void updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) override;
    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    // Pieces split at ";", each at "="; a piece of exactly two parts is a pair (a later key wins).
    static platform::Dictionary convertStringToDictionary(const std::optional<std::string>& text);

    const std::string& zone() const { return zone_; }
    std::int64_t adNumber() const { return adNumber_; }
    const std::optional<std::string>& adSize() const { return adSize_; }
    const platform::Dictionary& adsExtraParams() const { return adsExtraParams_; }

private:
    std::string zone_;
    std::int64_t adNumber_ = 0;
    std::optional<std::string> adSize_;
    platform::Dictionary adsExtraParams_;
};
