#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Slider.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

// The host of a scrub bar: hears the committed seek, and optionally each drag step and the end
// of a touch.
class VQDPlayerUIScrubBarDelegate {
public:
    virtual ~VQDPlayerUIScrubBarDelegate() = default;
    virtual void scrubBarDelayedValueChanged(float value) = 0;
    virtual bool respondsToScrubBarValueChanged() const { return false; }
    virtual void scrubBarValueChanged(float) {}
    virtual bool respondsToScrubBarScrubbingCompleted() const { return false; }
    virtual void scrubBarScrubbingCompleted() {}
};

// The seek bar of the player screens: a slider between the elapsed and remaining times. It
// follows the coordinator's active player once a second, and a video at each of its pictures
// (with the video's own clock), takes the active service's colour, is enabled only while
// something is loaded, and seeks 0.6 s after a drag last moved. Main thread only.
class VQDPlayerUIScrubBar : public platform::View {
public:
    enum class LayoutMode { allVisible, labelsInvisible, labelsBelowScrubBar };
    static constexpr double kRefreshInterval = 1.0;
    static constexpr double kCommitDelay = 0.6;

    static std::shared_ptr<VQDPlayerUIScrubBar> initWithFrame(platform::Rect frame);
    explicit VQDPlayerUIScrubBar(platform::Rect frame);
    ~VQDPlayerUIScrubBar() override;
    std::string className() const override { return "VQDPlayerUIScrubBar"; }

    // "%d:%.2d" of whole minutes and seconds; a value that is not a finite number of seconds an
    // integer can count shows as zero.
    static std::string timeText(double seconds);

    LayoutMode layoutMode() const { return layoutMode_; }
    // Rebuilds the constraints at once.
    void setLayoutMode(LayoutMode mode);
    std::shared_ptr<VQDPlayerUIScrubBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQDPlayerUIScrubBarDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<platform::Label>& timeElapsedLabel() const { return timeElapsedLabel_; }
    const std::shared_ptr<platform::Label>& timeRemainingLabel() const { return timeRemainingLabel_; }
    const std::shared_ptr<platform::Slider>& scrubBar() const { return scrubBar_; }
    const std::shared_ptr<const platform::Image>& thumbImage() const { return thumbImage_; }
    const std::optional<platform::LayoutConstraint::List>& horizontalConstraints() const { return horizontalConstraints_; }
    const std::optional<platform::LayoutConstraint::List>& verticalConstraints() const { return verticalConstraints_; }
    // The refresh timer while it runs.
    std::shared_ptr<platform::Timer> playbackTimeTimer() const;
    platform::Size intrinsicContentSize() const { return {200, 40}; }

    void updateTimeLabels();
    void updateFromPlayer();
    void updateForActivePlayer();
    void applyLayoutMode();
    void scrubBarDelayedValueChanged();
    void willMoveToSuperview(platform::View* newSuperview) override;
    void layoutSubviews() override;

private:
    void setUp();
    void schedulePlaybackTimeTimer();
    void invalidatePlaybackTimeTimer();
    void scrubBarValueChanged();
    void scrubBarTouchEnded();
    // A player said its time moved: the active one's is read at once.
    void playbackTimeChanged(const void* sender);

    LayoutMode layoutMode_ = LayoutMode::allVisible;
    std::shared_ptr<const platform::Image> thumbImage_;
    std::weak_ptr<VQDPlayerUIScrubBarDelegate> delegate_;
    std::shared_ptr<platform::Label> timeElapsedLabel_;
    std::shared_ptr<platform::Label> timeRemainingLabel_;
    std::shared_ptr<platform::Slider> scrubBar_;
    std::optional<platform::LayoutConstraint::List> horizontalConstraints_;
    std::optional<platform::LayoutConstraint::List> verticalConstraints_;
    // The run loop owns the timer; the bar only cancels it.
    std::weak_ptr<platform::Timer> playbackTimeTimer_;
    std::vector<platform::ScopedObserver> observers_;
    platform::SequenceChecker mainSequence_;
};
