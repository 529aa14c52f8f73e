#pragma once

#include "Classes/cards/VQUCardRow.h"
#include "PlayerSDK/VQDPlayerPlayPauseButtonInterface.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoItem;
class PeravoQuery;
class PeravoTrack;
class VQUSegmentedLabel;
class VQUTrackWithPreviewCardRow;
class VQUTransitionImageView;
namespace platform {
class Button;
class Label;
} // namespace platform

// Told of the row's preview start, its buy button and its revealed player switcher; every
// method is optional.
class VQUTrackWithPreviewCardRowDelegate {
public:
    virtual ~VQUTrackWithPreviewCardRowDelegate() = default;
    virtual void trackWithPreviewCardRowDidSelectPreview(VQUTrackWithPreviewCardRow&) {}
    virtual void willDisplayBuyButtonOfTrack(const std::shared_ptr<PeravoTrack>&, long) {}
    virtual void tappedBuyButtonOfTrack(const std::shared_ptr<PeravoTrack>&, long) {}
    virtual void didDisplayPlayerSelectionPopupButton(const std::shared_ptr<platform::View>&, VQUTrackWithPreviewCardRow&) {}
};

// One track of a list: ordinal and divider, artwork, preview play/pause button, title, artist
// and tag line, and the player switcher shown while the preview plays. Style 0 text only,
// 1 number and play button, 2 large artwork, 3 small artwork, 4 artwork without number. While
// the switcher shows, a title or artist running under it is shortened, and restored on stop.
// Main thread only.
class VQUTrackWithPreviewCardRow : public VQUCardRow, public VQDPlayerPlayPauseButtonDelegate {
public:
    static constexpr const char* kClassName = "VQUTrackWithPreviewCardRow";
    static double estimatedHeight() { return 55; }
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return true; }
    using Items = std::vector<std::shared_ptr<PeravoItem>>;

    using VQUCardRow::VQUCardRow;
    std::string className() const override { return kClassName; }

    // The buy argument has no effect: the row never shows its buy button by itself.
    void updateWithTrack(const std::shared_ptr<PeravoTrack>& track, long index, const std::optional<Items>& completePlaylist,
                         const std::optional<std::string>& playlistName, unsigned long style, bool showBuy = false);
    // A search record shows its first track with the record's date in the artist line; a record
    // without results leaves the row as it was.
    void updateWithQuery(const std::shared_ptr<PeravoQuery>& query, const std::optional<std::string>& playlistName, long index,
                         unsigned long style, bool showBuy = false);
    void updateWithStyle(unsigned long style, bool styleChanged);
    void setCardName(const std::optional<std::string>& name);

    void didChangeAudioPlayerState(VQDPlayerPlayPauseButtonInterface& button, std::int64_t oldState) override;
    void buyButtonTapped();
    // The label's text cut to end in "..." within the width.
    static std::string truncatedLabel(const platform::Label& label, double width);
    void truncateSongTitleIfNeeded();

    void layoutSubviews() override;
    void setRowSelected(bool selected, bool animated) override;
    void setRowHighlighted(bool highlighted, bool animated) override;

    std::shared_ptr<platform::Label> titleLabel() const;
    std::shared_ptr<platform::Label> artistsLabel() const;
    std::shared_ptr<platform::Label> tagLabel() const;
    const std::shared_ptr<platform::Label>& indexLabel() const { return indexLabel_; }
    const std::shared_ptr<platform::View>& dividerView() const { return dividerView_; }
    const std::shared_ptr<VQUSegmentedLabel>& segmentLabel() const { return segmentLabel_; }
    const std::shared_ptr<VQUTransitionImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<VQDPlayerPlayPauseButtonInterface>& previewPlayView() const { return previewPlayView_; }
    const std::shared_ptr<platform::Button>& buyButton() const { return buyButton_; }
    const std::shared_ptr<PeravoTrack>& track() const { return track_; }
    long rowIndex() const { return rowIndex_; }
    unsigned long style() const { return style_; }
    bool showBuy() const { return showBuy_; }
    bool hasShortenedTitle() const { return shortenedTitle_; }
    void setDelegate(std::weak_ptr<VQUTrackWithPreviewCardRowDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<VQUTrackWithPreviewCardRowDelegate> delegate() const { return delegate_.lock(); }

protected:
    void setUp() override;

private:
    void setSegmentsForStyle(unsigned long style, bool trackHasTag);
    void placeTextBlock(double x, double rightMargin);
    void placeSwitcher();
    void revealSwitcherIfPlaying();
    void truncateLabelIfNeeded(platform::Label& label);
    void setImageAlpha(double alpha, bool animated);
    double dividerRight() const;

    std::shared_ptr<VQDPlayerPlayPauseButtonInterface> currentStatusView_;
    bool showBuy_ = false;
    std::weak_ptr<VQUTrackWithPreviewCardRowDelegate> delegate_;
    long rowIndex_ = 0;
    std::shared_ptr<VQDPlayerPlayPauseButtonInterface> previewPlayView_;
    unsigned long style_ = 0;
    std::shared_ptr<platform::Label> indexLabel_;
    std::shared_ptr<platform::View> dividerView_;
    std::shared_ptr<VQUSegmentedLabel> segmentLabel_;
    std::shared_ptr<VQUTransitionImageView> imageView_;
    std::shared_ptr<platform::Button> buyButton_;
    std::shared_ptr<PeravoTrack> track_;
    std::string originalSongTitle_;
    std::string originalArtistTitle_;
    // Per row: a shared flag would put one row's artist over another row's date on stop.
    bool shortenedTitle_ = false;
};
