/*
 * Joins a track's views to two helpers that call back into the row as their delegate, the media
 * lookup and the preview button. The track is not stored here: track() and representedTrackID()
 * derive it from the base's item. Subclasses adapt the texts in updateDisplay and the frames in
 * doSubviewLayout, and call the base version first because it sets both afresh.
 */
#pragma once

#include "Classes/Model/MediaRepresentativeDelegate.h"
#include "Classes/pages/VQUFeaturedImageTableCell.h"

#include "PlayerSDK/VQDPlayerPlayPauseButtonInterface.h"

class PeravoTrack;
class SearchTimeView;
class TrackMediaRepresentative;

// The row of a track: its art as a thumbnail, title over artist, an optional search time, the
// preview play button over the thumbnail and the buy button at the right, which the player
// switcher replaces while the track loads or plays. A tap opens the track's page. Main thread.
class VQUTrackTableCell : public VQUFeaturedImageTableCell,
                          public MediaRepresentativeDelegate,
                          public VQDPlayerPlayPauseButtonDelegate {
public:
    static constexpr const char* kClassName = "VQUTrackTableCell";
    static constexpr double kHighlightAlpha = 0.5;

    // A subclass passes its own kClassName, so that rows of different kinds are not reused for one
    // another.
    explicit VQUTrackTableCell(std::weak_ptr<PeravoItemListHost> host, std::string reuseIdentifier = kClassName);
    ~VQUTrackTableCell() override;
    std::string className() const override { return kClassName; }
    static std::shared_ptr<VQUTrackTableCell> initWithItemListHost(std::weak_ptr<PeravoItemListHost> host) {
        return create<VQUTrackTableCell>(std::move(host));
    }
    // Makes this kind the row of tracks.
    static void registerRowKind();

    std::optional<std::string> imageRequestURLString() const override;

    std::shared_ptr<PeravoTrack> track() const;
    // A missing item changes nothing.
    void setItem(const std::shared_ptr<PeravoItem>& item) override;
    // An empty date clears the text but keeps the label for later use.
    void setSearchTimeDate(std::optional<platform::Date> date);
    // Runs within setItem, so an override sees each new track; it needs the labels from
    // setupSubviews.
    virtual void updateDisplay();
    void frameLabels();
    void handleCellWasPressed(VQUPeravoTableCell& cell) override;
    std::optional<std::string> representedTrackID() const;
    // For a shown track whose fields have changed, which setItem would skip as the same object.
    void representedTrackDidUpdate() { updateDisplay(); }

    // Null until setupSubviews has run, like the artist label.
    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::Label>& artistLabel() const { return artistLabel_; }
    const std::shared_ptr<SearchTimeView>& searchTimeLabel() const { return searchTimeLabel_; }
    // Stays null when no button maker was installed at setup, so users test it.
    const std::shared_ptr<VQDPlayerPlayPauseButtonInterface>& previewPlayButton() const { return previewPlayButton_; }
    const std::shared_ptr<TrackMediaRepresentative>& mediaRepresentative() const { return mediaRepresentative_; }
    const std::shared_ptr<platform::View>& highlight() const { return highlight_; }
    bool autoplayPreview() const { return autoplayPreview_; }
    void setAutoplayPreview(bool value) { autoplayPreview_ = value; }

    void highlightThumbnail();
    void unhighlightThumbnail();
    void showSwitcher();
    void hideSwitcher();

    void mediaRepresentativeStateDidChangeTo(MediaRepresentative& representative, std::uint64_t state) override;
    void didChangeAudioPlayerState(VQDPlayerPlayPauseButtonInterface& button, std::int64_t oldState) override;

    void doSubviewLayout() override;
    void prepareForReuse() override;

protected:
    void setup() override;
    void setupSubviews() override;

private:
    void logBuyImpression();

    std::shared_ptr<platform::Label> titleLabel_;
    std::shared_ptr<platform::Label> artistLabel_;
    std::shared_ptr<SearchTimeView> searchTimeLabel_;
    // The text last given to searchTimeLabel_, kept to skip needless layouts.
    std::string searchTimeText_;
    std::shared_ptr<VQDPlayerPlayPauseButtonInterface> previewPlayButton_;
    // Null before the first track and whenever there is no media cache.
    std::shared_ptr<TrackMediaRepresentative> mediaRepresentative_;
    // Made at the first highlight, then reused.
    std::shared_ptr<platform::View> highlight_;
    bool autoplayPreview_ = false;
    bool isUpdating_ = false;
};
