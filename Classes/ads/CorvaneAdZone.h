#pragma once

#include <string>

// One zone's ad switch as the session document gives it. Read-only once made.
class CorvaneAdZone {
public:
    CorvaneAdZone(std::string name, bool showAds) : name_(std::move(name)), showAds_(showAds) {}
    static CorvaneAdZone initWithName(std::string name, bool showAds) { return CorvaneAdZone(std::move(name), showAds); }

    const std::string& name() const { return name_; }
    bool showAds() const { return showAds_; }
    bool operator==(const CorvaneAdZone&) const = default;

private:
    std::string name_;
    bool showAds_ = false;
};
