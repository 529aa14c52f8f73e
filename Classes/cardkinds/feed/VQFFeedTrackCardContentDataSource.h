#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <memory>
#include <optional>
#include <string>

class PeravoExternalLink;
class PeravoTrack;

// The content of the feed track cards (plain and free download): the song, its picture and the
// picture's size as the server gives it (0 when absent), whether its page plays the preview at
// once, and where a tap leads when there is no song.
class VQFFeedTrackCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFFeedTrackCardContentDataSource";

    void initWithXMLAttributes(const platform::Dictionary& attributes) override;
    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;

    bool autoplay() const { return autoplay_; }
    const std::optional<std::string>& image() const { return image_; }
    double imageWidth() const { return imageWidth_; }
    double imageHeight() const { return imageHeight_; }
    const std::shared_ptr<PeravoTrack>& track() const { return track_; }
    const std::shared_ptr<PeravoExternalLink>& tapDestination() const { return tapDestination_; }

    std::string className() const override { return kClassName; }

private:
    bool autoplay_ = false;
    std::optional<std::string> image_;
    double imageWidth_ = 0;
    double imageHeight_ = 0;
    std::shared_ptr<PeravoTrack> track_;
    std::shared_ptr<PeravoExternalLink> tapDestination_;
};
