#pragma once

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Toolbar.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VQUItemActionToolbarView;

// Item types: 0 preview play/pause, 1 basic play (image and transparent button), 2 bookmark,
// 3 share. Layout options: 0 spread, 1 packed to the leading edge, 2 packed to the trailing
// edge, 3 two groups; another number puts the buttons side by side. An empty answer is a
// question the delegate does not answer.
class VQUItemActionToolbarViewDelegate {
public:
    virtual ~VQUItemActionToolbarViewDelegate() = default;
    virtual void actionToolbarDidSelectItem(VQUItemActionToolbarView& toolbar, int itemType) = 0;
    virtual std::optional<int> actionToolbarLayoutOptionForItems(VQUItemActionToolbarView&) { return std::nullopt; }
    virtual std::optional<double> actionToolbarGapBetweenToolbarAndFirstItem(VQUItemActionToolbarView&) { return std::nullopt; }
    virtual std::optional<double> actionToolbarGapBetweenToolbarAndLastItem(VQUItemActionToolbarView&) { return std::nullopt; }
    virtual std::optional<bool> actionToolbarShouldPlaceItemInLeftSide(VQUItemActionToolbarView&, int) { return std::nullopt; }
    virtual void actionToolbarPlayPauseButtonStateChanged(VQUItemActionToolbarView&, platform::View&) {}
    virtual void playerSwitchedFromActionToolbar(VQUItemActionToolbarView&) {}
};

// A row of item actions (play, bookmark, share) on a toolbar that draws no background, spaced
// as the delegate asks. Main thread only.
class VQUItemActionToolbarView : public platform::View {
public:
    enum ItemType : int { ItemPlay = 0, BasicPlay = 1, Bookmark = 2, Share = 3 };
    enum LayoutOption : int { Spread = 0, PackedLeading = 1, PackedTrailing = 2, TwoGroups = 3 };
    static constexpr double kFlexibleGap = -100000;
    static constexpr double kItemWidth = 50;

    // The buttons that come from the player and the bookmark store, installed by the launch;
    // without them plain 50 x 50 buttons stand in.
    // The preview play/pause button: its view, what a tap on it does, and what must live as long
    // as the view (the relay of its reports to didChangeAudioPlayerState and playerSwitched).
    struct PreviewPlayButton {
        std::shared_ptr<platform::View> view;
        std::function<void()> simulateTap;
        std::shared_ptr<void> keepAlive;
    };
    struct Hooks {
        std::function<PreviewPlayButton(VQUItemActionToolbarView&)> makePreviewPlayButton;
        std::function<std::shared_ptr<platform::Button>()> makeBookmarkButton;
    };
    static void setHooks(Hooks hooks);
    static const Hooks& currentHooks();

    static std::shared_ptr<VQUItemActionToolbarView> create(platform::Rect frame);
    struct Private {};
    VQUItemActionToolbarView(Private, platform::Rect frame);
    std::string className() const override { return "VQUItemActionToolbarView"; }

    const std::vector<int>& items() const { return items_; }
    // Lays the buttons out again when the list differs.
    void setItems(std::vector<int> items);
    void setDelegate(std::weak_ptr<VQUItemActionToolbarViewDelegate> delegate) { delegate_ = std::move(delegate); }
    bool containsMedia() const { return containsMedia_; }
    // The basic play button plays from now on, its image fully shown.
    void enableAudioPlaybackForListener();
    void playerSwitched();
    void didChangeAudioPlayerState(platform::View& playPauseButton);

    const std::shared_ptr<platform::Toolbar>& toolbar() const { return toolbar_; }
    const std::shared_ptr<platform::View>& previewPlayView() const { return previewPlayView_.view; }
    const std::shared_ptr<platform::Button>& basicPlayButton() const { return basicPlayButton_; }
    const std::shared_ptr<platform::ImageView>& playButtonImage() const { return playButtonImage_; }
    const std::shared_ptr<platform::Button>& bookmarkButton() const { return bookmarkButton_; }
    const std::shared_ptr<platform::Button>& shareButton() const { return shareButton_; }

    // A space of the gap: flexible for kFlexibleGap, else fixed, less 16 at an edge and 10
    // between two buttons.
    static std::shared_ptr<platform::BarButtonItem> spaceBarButtonItemWithGap(double gap, bool isEdgeGap);

private:
    void layoutItems();
    std::shared_ptr<platform::BarButtonItem> barItemForType(int type);
    PreviewPlayButton preparePreviewPlayView();
    void addPlayButtonAction();
    void toolbarButtonAction(int itemType);

    std::vector<int> items_;
    std::weak_ptr<VQUItemActionToolbarViewDelegate> delegate_;
    bool containsMedia_ = false;
    std::shared_ptr<platform::Toolbar> toolbar_;
    PreviewPlayButton previewPlayView_;
    std::shared_ptr<platform::BarButtonItem> previewPlayBarButtonItem_;
    std::shared_ptr<platform::Button> basicPlayButton_;
    std::shared_ptr<platform::ImageView> playButtonImage_;
    std::shared_ptr<platform::BarButtonItem> itemPlayBarButtonItem_;
    std::shared_ptr<platform::Button> bookmarkButton_;
    std::shared_ptr<platform::BarButtonItem> bookmarkBarButtonItem_;
    std::shared_ptr<platform::Button> shareButton_;
    std::shared_ptr<platform::BarButtonItem> shareBarButtonItem_;
};
