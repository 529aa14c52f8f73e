#pragma once

#include "Classes/playerscreens/buttons/VQDPlayerSwitcherButtonDelegate.h"
#include "Classes/playerscreens/controls/VQDPlayerUIPlayerSwitcherPopupMenuConfiguration.h"
#include "Classes/playerscreens/controls/VQUPopupMenu.h"
#include "Classes/playerscreens/controls/VQUPopupMenuDelegate.h"
#include "PlayerSDK/VQDAudioPlayerPopupMenuItemConfig.h"
#include "PlayerSDK/VQDPlayerItem.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <vector>

// The small button beside a play button that shows which service plays the now-playing item,
// when the button's item is that item; a tap lists the services that can play it in a popup
// menu, and a choice plays it again through the chosen one. Follows the coordinator's
// notifications, which must come on the main thread. Main thread only.
class VQDPlayerSwitcherButton : public platform::Button, public VQUPopupMenuDelegate {
public:
    using Entries = std::vector<VQDAudioPlayerPopupMenuItemConfigPtr>;
    static constexpr double kCloseDuration = 0.15;

    static std::shared_ptr<VQDPlayerSwitcherButton> initWithFrame(platform::Rect frame);
    explicit VQDPlayerSwitcherButton(platform::Rect frame);
    ~VQDPlayerSwitcherButton() override;
    std::string className() const override { return "VQDPlayerSwitcherButton"; }

    std::shared_ptr<VQDPlayerSwitcherButtonDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQDPlayerSwitcherButtonDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::optional<VQDPlayerItem>& item() const { return item_; }
    // Refreshes the image.
    void setItem(std::optional<VQDPlayerItem> item);
    std::shared_ptr<platform::ViewController> rootViewController() const { return rootViewController_.lock(); }
    void setRootViewController(std::weak_ptr<platform::ViewController> controller) {
        rootViewController_ = std::move(controller);
    }
    const std::shared_ptr<VQUPopupMenu>& menuPopupVC() const { return menuPopupVC_; }
    const VQDPlayerUIPlayerSwitcherPopupMenuConfigurationPtr& uiConfig() const { return uiConfig_; }
    void setUiConfig(VQDPlayerUIPlayerSwitcherPopupMenuConfigurationPtr config) { uiConfig_ = std::move(config); }
    const std::optional<Entries>& audioPlayerPopupMenuItemConfigShown() const { return audioPlayerPopupMenuItemConfigShown_; }

    // The services' entries for the now-playing item, as the menu would list them now.
    Entries buildMenuEntries() const;
    void refreshImage();
    void playerSelectionPopupButtonTapped();
    void quilloListeningScreenShownNotification();
    void menuItemSelectedWithIndex(std::int64_t index, const VQDPopupMenuItemConfigPtr& menuItem) override;

private:
    void addEntryOfType(std::int64_t type, Entries& entries) const;

    std::weak_ptr<VQDPlayerSwitcherButtonDelegate> delegate_;
    std::optional<VQDPlayerItem> item_;
    std::weak_ptr<platform::ViewController> rootViewController_;
    std::shared_ptr<VQUPopupMenu> menuPopupVC_;
    VQDPlayerUIPlayerSwitcherPopupMenuConfigurationPtr uiConfig_;
    std::optional<Entries> audioPlayerPopupMenuItemConfigShown_;
    std::vector<platform::ScopedObserver> observers_;
    platform::SequenceChecker mainSequence_;
};
