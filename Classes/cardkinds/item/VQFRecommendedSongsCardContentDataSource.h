#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <cstdint>

class PeravoExternalLink;
class VQFDataObjectList;

// The content of the recommended songs card: the tracks, how many to show before the link to
// the full list (-1: not given), and the full list page's masthead. The count is not archived.
class VQFRecommendedSongsCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFRecommendedSongsCardContentDataSource";
    std::string className() const override { return kClassName; }

    void initWithXMLAttributes(const platform::Dictionary& attributes) override;
    // A newer source with songs replaces the songs and masthead; the count stays.
    void updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;

    const std::shared_ptr<VQFDataObjectList>& recommendedSongs() const { return recommendedSongs_; }
    std::int64_t numberOfItemsToDisplay() const { return numberOfItemsToDisplay_; }
    const std::shared_ptr<PeravoExternalLink>& masthead() const { return masthead_; }

private:
    std::shared_ptr<VQFDataObjectList> recommendedSongs_;
    std::int64_t numberOfItemsToDisplay_ = -1;
    std::shared_ptr<PeravoExternalLink> masthead_;
};
