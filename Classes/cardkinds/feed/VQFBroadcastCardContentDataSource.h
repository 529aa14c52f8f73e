/*
 * Holds the one station behind a broadcast card, null to begin with, and overrides the base
 * class's steps for parsed data, updating and archiving around it.
 */
#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <memory>

class PeravoWebSite;

// The content of the broadcast card: the station it shows.
class VQFBroadcastCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFBroadcastCardContentDataSource";

    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;
    // Null while the card has no station. The reference is to the member itself, so a caller that
    // keeps the station copies the pointer.
    const std::shared_ptr<PeravoWebSite>& station() const { return station_; }

    std::string className() const override { return kClassName; }
    void updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::shared_ptr<PeravoWebSite> station_;
};
