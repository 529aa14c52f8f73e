#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <memory>

class PeravoExternalLink;
class PeravoVideo;
class VQFDataObjectList;

// The content of the video cards: the primary video shown large, the list of the others, where
// view-all leads, and the whole list as received. Archives only the inherited fields.
class VQFVideoCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFVideoCardContentDataSource";

    static std::shared_ptr<VQFVideoCardContentDataSource> initWithVideos(const std::shared_ptr<VQFDataObjectList>& videos);
    void updateVideoFromVideo(const std::shared_ptr<PeravoVideo>& video) { primaryVideo_ = video; }
    // The first primary video goes on top and the others to the list; without one the list is
    // taken as it is.
    void updateVideosFromListOfVideos(const std::shared_ptr<VQFDataObjectList>& list);
    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;
    void updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) override;

    const std::shared_ptr<PeravoVideo>& primaryVideo() const { return primaryVideo_; }
    const std::shared_ptr<VQFDataObjectList>& videos() const { return videos_; }
    const std::shared_ptr<PeravoExternalLink>& tapDestination() const { return tapDestination_; }
    const std::shared_ptr<VQFDataObjectList>& originalVideosList() const { return originalVideosList_; }

    std::string className() const override { return kClassName; }

private:
    std::shared_ptr<PeravoVideo> primaryVideo_;
    std::shared_ptr<VQFDataObjectList> videos_;
    std::shared_ptr<PeravoExternalLink> tapDestination_;
    std::shared_ptr<VQFDataObjectList> originalVideosList_;
};
