#pragma once

#include "Classes/cardkinds/sidescrolling/VQUInnerCardCollectionViewCell.h"
#include "Classes/ui/VQUSegmentedLabel.h"

#include <memory>

class VQUYouTubePlayerView;

// A video tile of the video strip: the video's player on top and its one-line title under it.
// Main thread only.
class VQUVideoListCollectionCell : public VQUInnerCardCollectionViewCell {
public:
    static constexpr const char* kClassName = "VQUVideoListCollectionCell";
    // Made shared first: the subviews link to the cell weakly.
    static std::shared_ptr<VQUVideoListCollectionCell> create(platform::Rect frame);
    explicit VQUVideoListCollectionCell(platform::Rect frame) : VQUInnerCardCollectionViewCell(frame) {}
    std::string className() const override { return kClassName; }

    const std::shared_ptr<VQUYouTubePlayerView>& youtubePlayer() const { return youtubePlayer_; }
    const std::shared_ptr<VQUSegmentedLabel>& labels() const { return labels_; }
    std::shared_ptr<platform::Label> titleLabel() const;

private:
    void setUp();

    std::shared_ptr<VQUYouTubePlayerView> youtubePlayer_;
    std::shared_ptr<VQUSegmentedLabel> labels_;
};
