#pragma once

#include "Classes/cardkinds/item/VQUItemHeaderInfoCardRowInterface.h"
#include "Classes/cards/VQFPageObject.h"
#include "Classes/cards/VQUCardRow.h"
#include "Classes/ui/VQUItemActionToolbarView.h"

#include <memory>
#include <vector>

class VQDPlayerPlayPauseButtonInterface;

class PeravoItem;
class VQUPeravoItemBookmarkButton;
namespace platform {
class Button;
class Label;
} // namespace platform

// The header row of the track, artist and album pages: the item's name centred on top, up to
// two centred subtitle lines that can be tapped (the second followed by the release date), and
// an action toolbar 12 points above the bottom edge. An empty subtitle line collapses and the
// line below moves up. Main thread only.
class VQUItemHeaderInfoCardRow : public VQUCardRow,
                                 public VQUItemHeaderInfoCardRowInterface,
                                 public VQUItemActionToolbarViewDelegate {
public:
    static constexpr const char* kClassName = kRowClassName;
    static double estimatedHeight() { return 132; }
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return true; }
    // Codes of the subtitle lines' taps, after the toolbar's items.
    enum SubtitleItem : long { ItemPrimarySubtitle = 4, ItemSecondarySubtitle = 5 };
    static constexpr double kToolbarHeight = 44;
    static constexpr double kToolbarBottomGap = 12;
    static constexpr double kToolbarItemGap = 45;

    using VQUCardRow::VQUCardRow;
    std::string className() const override { return kClassName; }
    void layoutSubviews() override;

    void setSelectHandler(SelectHandler handler) override { selectHandler_ = std::move(handler); }
    void setItemTitle(const std::string& title) override;
    std::string itemTitle() const;
    void setItemPrimarySubtitleButtonEnabled(bool enabled) override;
    void setItemSecondarySubtitleButtonEnabled(bool enabled) override;
    // Equal text is left as it is, whatever its attributes.
    void setItemPrimarySubtitle(std::optional<platform::AttributedString> subtitle) override;
    void setItemSecondarySubtitle(std::optional<platform::AttributedString> subtitle) override;
    void setSecondarySubtitleAlbumReleaseDateLabelText(platform::AttributedString text) override;
    // An artist's songs (the page's "top_songs" list): set before the item.
    void setContent(VQFPageObject content) override { content_ = std::move(content); }
    // The same item again keeps the toolbar as it is.
    void setItem(const std::shared_ptr<PeravoItem>& item) override;
    const std::shared_ptr<PeravoItem>& item() const { return item_; }
    void startTrackNameScrollingAnimation() override {}
    bool hasPreviewPlayView() const override { return previewPlayButton() != nullptr; }
    void setPreviewPlayViewAutoPlay(bool autoPlay) override;
    void setPreviewPlayViewCardName(const std::optional<std::string>& name) override;
    // The toolbar's play/pause button; none while the toolbar has none of the player's.
    std::shared_ptr<VQDPlayerPlayPauseButtonInterface> previewPlayButton() const;
    bool isBookmarked() const override;
    void setBookmarkButtonCardName(const std::optional<std::string>& name) override;
    // The toolbar's favourite button; none while the toolbar has none of the application's.
    std::shared_ptr<VQUPeravoItemBookmarkButton> bookmarkButton() const;

    const std::shared_ptr<VQUItemActionToolbarView>& actionsToolbar() const { return actionsToolbar_; }
    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::Label>& primarySubtitleLabel() const { return primarySubtitleLabel_; }
    const std::shared_ptr<platform::Label>& secondarySubtitleLabel() const { return secondarySubtitleLabel_; }
    const std::shared_ptr<platform::Label>& secondarySubtitleAlbumReleaseDateLabel() const { return releaseDateLabel_; }
    const std::shared_ptr<platform::Button>& primarySubtitleButton() const { return primarySubtitleButton_; }
    const std::shared_ptr<platform::Button>& secondarySubtitleButton() const { return secondarySubtitleButton_; }

    // The toolbar: flexible spaces between the items, 45 points from each edge to the outer ones.
    std::optional<int> actionToolbarLayoutOptionForItems(VQUItemActionToolbarView&) override {
        return VQUItemActionToolbarView::Spread;
    }
    std::optional<double> actionToolbarGapBetweenToolbarAndFirstItem(VQUItemActionToolbarView&) override {
        return kToolbarItemGap;
    }
    std::optional<double> actionToolbarGapBetweenToolbarAndLastItem(VQUItemActionToolbarView&) override {
        return kToolbarItemGap;
    }
    void actionToolbarDidSelectItem(VQUItemActionToolbarView&, int item) override { select(item); }

protected:
    void setUp() override;

private:
    void select(long item);
    void preparePreviewPlayButton();

    SelectHandler selectHandler_;
    VQFPageObject content_;
    std::shared_ptr<PeravoItem> item_;
    std::shared_ptr<platform::Label> titleLabel_;
    std::shared_ptr<platform::Label> primarySubtitleLabel_;
    std::shared_ptr<platform::Label> secondarySubtitleLabel_;
    std::shared_ptr<platform::Label> releaseDateLabel_;
    std::shared_ptr<platform::Button> primarySubtitleButton_;
    std::shared_ptr<platform::Button> secondarySubtitleButton_;
    std::shared_ptr<VQUItemActionToolbarView> actionsToolbar_;
    bool primaryCollapsed_ = true;
    bool secondaryCollapsed_ = true;
    double titleHeight_ = 0;
};
