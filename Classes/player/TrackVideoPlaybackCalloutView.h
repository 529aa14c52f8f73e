#pragma once

#include "Classes/ui/VQUTouchesInterceptorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>
#include <string>

class PeravoTrack;
class PeravoVideo;
class VQUTransitionImageView;

// The bubble a track page hangs from its watch-video button: the video's thumbnail, title and
// duration and a watch-video line. Play starts the video at once in the full-screen player;
// a touch outside the bubble removes it and still reaches what lies below. Main thread only.
class TrackVideoPlaybackCalloutView : public VQUTouchesInterceptorView, public VQUTouchesInterceptorViewDelegate {
public:
    static constexpr double kContainerViewHeight = 57.0;
    static constexpr const char* kCalloutTappedOnceKey = "calloutTappedOnceUserDefaultKey";
    static constexpr const char* kCalloutShowCountKey = "calloutShowCountUserDefaultKey";

    static std::shared_ptr<TrackVideoPlaybackCalloutView> initWithTrackAndVideo(std::shared_ptr<PeravoTrack> track,
                                                                                std::shared_ptr<PeravoVideo> video);
    struct Private {};
    TrackVideoPlaybackCalloutView(Private, std::shared_ptr<PeravoTrack> track, std::shared_ptr<PeravoVideo> video);
    std::string className() const override { return "TrackVideoPlaybackCalloutView"; }

    // Whole seconds as minutes and two-digit seconds: 65 "1:05".
    static std::string durationText(std::int64_t seconds);

    platform::Point upArrowPointsTo() const { return upArrowPointsTo_; }
    void setUpArrowPointsTo(platform::Point point) {
        upArrowPointsTo_ = point;
        setNeedsLayout();
    }
    const platform::ViewPtr& containerView() const { return containerView_; }
    const std::shared_ptr<platform::Label>& artistNameLabel() const { return artistNameLabel_; }
    const std::shared_ptr<platform::Label>& durationLabel() const { return durationLabel_; }
    const std::shared_ptr<platform::Label>& watchVideoLabel() const { return watchVideoLabel_; }
    const std::shared_ptr<platform::Button>& playButton() const { return playButton_; }
    double containerViewWidth() const;

    void willMoveToSuperview(platform::View* superview) override;
    void layoutSubviews() override;
    bool allowTouchToPassThrough(platform::Point point, VQUTouchesInterceptorView& view) override;
    void playButtonTapped();

private:
    void buildBubble();

    std::shared_ptr<PeravoTrack> track_;
    std::shared_ptr<PeravoVideo> video_;
    std::shared_ptr<platform::ImageView> upArrowImageView_;
    std::shared_ptr<platform::Label> artistNameLabel_;
    std::shared_ptr<VQUTransitionImageView> videoThumbnailImageView_;
    std::shared_ptr<platform::Label> durationLabel_;
    std::shared_ptr<platform::Label> watchVideoLabel_;
    std::shared_ptr<platform::Button> playButton_;
    platform::ViewPtr containerView_;
    platform::Point upArrowPointsTo_;
};
