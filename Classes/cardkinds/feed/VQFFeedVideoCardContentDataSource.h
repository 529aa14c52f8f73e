#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <memory>
#include <optional>
#include <string>

class PeravoExternalLink;
class PeravoVideo;

// The content of the feed video card: the video, the links of its taps and of its store
// button, and the picture's size as the server gives it (0 when absent).
class VQFFeedVideoCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFFeedVideoCardContentDataSource";

    void initWithXMLAttributes(const platform::Dictionary& attributes) override;
    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;

    const std::optional<std::string>& itemID() const { return itemID_; }
    const std::optional<std::string>& itemType() const { return itemType_; }
    const std::shared_ptr<PeravoVideo>& video() const { return video_; }
    const std::shared_ptr<PeravoExternalLink>& tapDestination() const { return tapDestination_; }
    const std::shared_ptr<PeravoExternalLink>& buyDestination() const { return buyDestination_; }
    double imageWidth() const { return imageWidth_; }
    double imageHeight() const { return imageHeight_; }

    std::string className() const override { return kClassName; }

private:
    std::optional<std::string> itemID_;
    std::optional<std::string> itemType_;
    std::shared_ptr<PeravoVideo> video_;
    std::shared_ptr<PeravoExternalLink> tapDestination_;
    std::shared_ptr<PeravoExternalLink> buyDestination_;
    double imageWidth_ = 0;
    double imageHeight_ = 0;
};
