#pragma once

#include "platform/foundation/Archivable.h"

#include <string>

// One zone's ad switch as the session document gives it. Read-only once made; stored inside the
// archived ad settings under the class name "CorvaneAdZone".
class CorvaneAdZone : public platform::Archivable {
public:
    static constexpr const char* kClassName = "CorvaneAdZone";

    CorvaneAdZone() = default;
    CorvaneAdZone(std::string name, bool showAds) : name_(std::move(name)), showAds_(showAds) {}
    static CorvaneAdZone initWithName(std::string name, bool showAds) { return CorvaneAdZone(std::move(name), showAds); }

    const std::string& name() const { return name_; }
    bool showAds() const { return showAds_; }
    bool operator==(const CorvaneAdZone& other) const { return name_ == other.name_ && showAds_ == other.showAds_; }

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::string name_;
    bool showAds_ = false;
};
