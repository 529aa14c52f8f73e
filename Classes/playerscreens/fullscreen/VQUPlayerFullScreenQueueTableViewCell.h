#pragma once

#include "Classes/cards/VQUImageTitleSubtitleAccessoryViewCardRow.h"
#include "Classes/playerscreens/buttons/VQDPlayerSwitcherButton.h"
#include "Classes/playerscreens/buttons/VQDPlayerSwitcherButtonDelegate.h"
#include "PlayerSDK/VQDPlayerPlayPauseButtonInterface.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableViewCell.h"

#include <functional>
#include <memory>
#include <optional>

// One row of the full-screen player's queue: artwork with a play/pause indicator over it, title
// and artist of the entry, and on the right the player switcher on the now-playing row or the
// store button elsewhere. A tap on the artwork plays the entry, or pauses and resumes it when
// it is the one playing. The owner sets the entry and runs configure at every reuse. Main thread.
class VQUPlayerFullScreenQueueTableViewCell : public platform::TableViewCell, public VQDPlayerSwitcherButtonDelegate {
public:
    static constexpr std::int64_t kAudioSmallStyle = 2;
    static constexpr std::int64_t kVideoMediumStyle = 4;
    static constexpr const char* kFallbackImageName = "ic_player_no_img_album";
    // Makes the store button in place of the catalogue's store button of type 0 (tests install
    // their own).
    using StoreButtonMaker = std::function<platform::ViewPtr()>;
    static void setStoreButtonMaker(StoreButtonMaker maker);
    static void resetForTesting();

    static std::shared_ptr<VQUPlayerFullScreenQueueTableViewCell> initWithStyle(platform::TableViewCellStyle style,
                                                                                std::string reuseIdentifier);
    VQUPlayerFullScreenQueueTableViewCell(platform::TableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "VQUPlayerFullScreenQueueTableViewCell"; }

    bool showSeparator() const { return showSeparator_; }
    void setShowSeparator(bool show);
    std::shared_ptr<platform::ViewController> parentViewController() const { return parentViewController_.lock(); }
    // The switcher opens its menu over it.
    void setParentViewController(std::weak_ptr<platform::ViewController> controller);
    const std::shared_ptr<VQUImageTitleSubtitleAccessoryViewCardRow>& cardRow() const { return cardRow_; }
    const std::shared_ptr<VQDPlayerSwitcherButton>& playerSwitcher() const { return playerSwitcher_; }
    const VQDPlayerUIPlayerSwitcherPopupMenuConfigurationPtr& switcherMenuUIConfig() const { return switcherMenuUIConfig_; }
    void setSwitcherMenuUIConfig(VQDPlayerUIPlayerSwitcherPopupMenuConfigurationPtr config);
    const platform::ColorPtr& selectedBackgroundColor() const { return selectedBackgroundColor_; }
    void setSelectedBackgroundColor(platform::ColorPtr color);
    const platform::ViewPtr& buyButtonView() const { return buyButtonView_; }
    // None while the player controls have installed no play/pause buttons.
    const std::shared_ptr<VQDPlayerPlayPauseButtonInterface>& playButton() const { return playButton_; }
    const std::shared_ptr<VQDPlayerPlayPauseButtonInterface>& videoPlayButton() const { return videoPlayButton_; }
    const platform::ViewPtr& separatorLayor() const { return separatorLayor_; }
    const std::shared_ptr<VQDPlaylistItem>& playlistItem() const { return playlistItem_; }
    void setPlaylistItem(std::shared_ptr<VQDPlaylistItem> item) { playlistItem_ = std::move(item); }

    void configure();
    void layoutSubviews() override;
    void playButtonTappedWithButton();
    void playerStateChangedWithNotification();
    void togglePlayback();
    void playItemOfCell();

    void playerMenuItemDisplayed(std::int64_t playerType) override;
    void playerMenuItemSelected(std::int64_t playerType) override;

private:
    void setUp();
    // The row of the entry now playing, while its player is neither idle nor stopped.
    bool showsPlayingEntry() const;
    void logQueueEvent(const std::string& element, const std::string& impression, const std::string& extraParams) const;

    bool showSeparator_ = true;
    std::weak_ptr<platform::ViewController> parentViewController_;
    std::shared_ptr<VQUImageTitleSubtitleAccessoryViewCardRow> cardRow_;
    std::shared_ptr<VQDPlayerSwitcherButton> playerSwitcher_;
    VQDPlayerUIPlayerSwitcherPopupMenuConfigurationPtr switcherMenuUIConfig_;
    platform::ColorPtr selectedBackgroundColor_;
    platform::ViewPtr buyButtonView_;
    std::shared_ptr<VQDPlayerPlayPauseButtonInterface> playButton_;
    std::shared_ptr<VQDPlayerPlayPauseButtonInterface> videoPlayButton_;
    std::shared_ptr<platform::Button> artworkButton_;
    platform::ViewPtr separatorLayor_;
    std::shared_ptr<VQDPlaylistItem> playlistItem_;
    platform::ScopedObserver stateObserver_;
    platform::SequenceChecker mainSequence_;
};
