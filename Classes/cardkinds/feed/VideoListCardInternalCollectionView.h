#pragma once

#include "platform/ui/CollectionView.h"

// The video strip's collection: a drag that starts on a video's play button still scrolls the
// strip. Main thread only.
class VideoListCardInternalCollectionView : public platform::CollectionView {
public:
    static constexpr const char* kClassName = "VideoListCardInternalCollectionView";
    using platform::CollectionView::CollectionView;
    std::string className() const override { return kClassName; }

    bool touchesShouldCancelInContentView(platform::View& view) override;
};
