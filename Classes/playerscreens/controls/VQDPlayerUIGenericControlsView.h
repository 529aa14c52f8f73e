#pragma once

#include "Classes/Model/VQDPeravoLyricsAlignerDelegate.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/playerscreens/controls/VQDPlayerUIControlsView.h"
#include "Classes/playerscreens/controls/VQPlayerWaveViewWrapperView.h"
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayerUIConfiguration.h"
#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQUSegmentedLabel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VQDMediaContainer;
class VQUTagPlacement;
class VQDPeravoLyricsAligner;

// The compact now-playing strip of one queue entry: a circle of waves in the artwork's colours
// over the blurred artwork, a spinner while loading, the title and artist, and a lyrics badge.
// A tap opens the full-screen player. Follows the coordinator's notifications, posted on the
// main thread. Main thread only.
class VQDPlayerUIGenericControlsView : public VQDPlayerUIControlsView, public VQDPeravoLyricsAlignerDelegate {
public:
    static constexpr double kDefaultMargin = 9.0;
    static constexpr double kDefaultAssetHeight = 50.0;
    static constexpr double kScaleFactor = 1.1;

    // Where the fonts and colours come from (the floating player's) and what a tap opens; the
    // floating player installs both; until then the defaults and nothing.
    struct Hooks {
        std::function<VQDPlayerUIFloatyPlayerUIConfigurationPtr()> uiConfig;
        std::function<void()> presentFullScreenPlayer;
        std::function<bool()> isFullScreenPlayerPresented;
    };
    static void setHooks(Hooks hooks);
    static void resetForTesting();
    static VQDPlayerUIFloatyPlayerUIConfigurationPtr currentUIConfig();

    static std::shared_ptr<VQDPlayerUIGenericControlsView> initWithPlaylistIndex(std::int64_t playerType, std::int64_t index,
                                                                                 platform::Rect frame);
    // The services' maker: the view of a queue entry, filled for its item.
    static void installMaker();

    explicit VQDPlayerUIGenericControlsView(platform::Rect frame);
    ~VQDPlayerUIGenericControlsView() override;
    std::string className() const override { return "VQDPlayerUIGenericControlsView"; }

    void updateForItem();
    // The circle's waves in these colours (red past the list's end), started when asked.
    void rebuildVisualizer(const std::vector<platform::ColorPtr>& colors, bool start);
    void maskVisualizerToArtwork();
    void layoutSubviews() override;
    // The "LYRICS" tag of the top right corner that the mini player's faces carry.
    static std::shared_ptr<VQUTagPlacement> lyricsTag();
    // 0 none, 1 plain lyrics, 2 time-synchronised lyrics.
    std::int64_t lyricsType() const;
    void updateLyricsBadge();

    Animator makeTransitionAnimator() override;
    Animator transitionAnimator() const override;

    void playerStateChanged();
    void playlistItemNowPlayingInfoChanged(const platform::Notification& notification);
    void viewTapped();
    void playButtonTapped();

    void lyricsAlignerStateDidChange(VQDPeravoLyricsAligner&, bool) override {}
    void lyricsAlignerLookupStateDidChange(VQDPeravoLyricsAligner&, std::int32_t) override {}
    void lyricsAlignerAlignmentStateDidChange(VQDPeravoLyricsAligner& aligner, std::int64_t alignmentState) override;
    void lyricsAlignerAlignmentTimeDidChange(VQDPeravoLyricsAligner&, double) override {}

    const std::shared_ptr<VQUActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }
    const std::shared_ptr<platform::Button>& playButton() const { return playButton_; }
    const std::shared_ptr<VQUSegmentedLabel>& segmentedLabel() const { return segmentedLabel_; }
    const std::shared_ptr<VQUTransitionImageView>& artworkImgView() const { return artworkImgView_; }
    const std::shared_ptr<VQUTransitionImageView>& blurImageView() const { return blurImageView_; }
    const std::shared_ptr<platform::ImageView>& versefallImgView() const { return versefallImgView_; }
    const std::shared_ptr<VQPlayerWaveViewWrapperView>& visualizerWrapper() const { return visualizerWrapper_; }
    void setVisualizerWrapper(std::shared_ptr<VQPlayerWaveViewWrapperView> wrapper) { visualizerWrapper_ = std::move(wrapper); }
    const std::shared_ptr<platform::GestureRecognizer>& tapGesture() const { return tapGesture_; }
    const std::shared_ptr<VQDMediaContainer>& mediaContainer() const { return mediaContainer_; }
    const std::shared_ptr<VQDPeravoLyricsAligner>& lyricsAligner() const { return lyricsAligner_; }

private:
    void setUp();
    void showArtworkDerivedLooks(std::shared_ptr<const platform::Image> image, bool checkFullScreen);
    void hideSpinner();

    std::shared_ptr<VQUActivityIndicatorView> activityIndicator_;
    std::shared_ptr<platform::Button> playButton_;
    std::shared_ptr<VQUSegmentedLabel> segmentedLabel_;
    std::shared_ptr<VQUTransitionImageView> artworkImgView_;
    std::shared_ptr<platform::GestureRecognizer> tapGesture_;
    std::shared_ptr<VQDMediaContainer> mediaContainer_;
    std::shared_ptr<VQPlayerWaveViewWrapperView> visualizerWrapper_;
    std::shared_ptr<platform::ImageView> versefallImgView_;
    std::shared_ptr<VQUTransitionImageView> blurImageView_;
    std::shared_ptr<VQDPeravoLyricsAligner> lyricsAligner_;
    Animator currentAnimator_;
    // Counts the looks asked for, so a late blur or colour answer for an older one is dropped.
    std::uint64_t looksGeneration_ = 0;
    std::vector<platform::ScopedObserver> observers_;
    platform::SequenceChecker mainSequence_;
};
