#pragma once

#include "Classes/playerscreens/controls/VQDPlayerUIPlayerSwitcherPopupMenuConfiguration.h"
#include "Classes/playerscreens/controls/VQDPopupMenuItemConfig.h"
#include "Classes/playerscreens/controls/VQUPopupMenuDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <vector>

// A small list that opens next to a source view over a dimming cover filling the root
// controller's view, growing out of the corner nearest the source. Choosing an enabled row
// closes it and tells the delegate at once; a tap on the cover, the back key or going to the
// background closes it without a word. Each opening makes a new menu; a closed menu is not shown again. Main
// thread only.
class VQUPopupMenu : public platform::ViewController, public platform::TableViewDataSource, public platform::TableViewDelegate {
public:
    using Items = std::vector<VQDPopupMenuItemConfigPtr>;
    static constexpr double kItemMargin = 12;
    static constexpr double kCloseDuration = 0.15;
    static constexpr const char* kMenuItemReuseIdentifier = "menuItem";

    VQUPopupMenu(std::optional<Items> menuItems, platform::ViewPtr fromView, platform::ViewControllerPtr rootViewController);
    // No entries, source or root.
    VQUPopupMenu() : VQUPopupMenu(std::nullopt, nullptr, nullptr) {}
    ~VQUPopupMenu() override;
    std::string className() const override { return "VQUPopupMenu"; }

    double kTableViewCellHeight() const { return kTableViewCellHeight_; }
    const VQDPlayerUIPlayerSwitcherPopupMenuConfigurationPtr& uiConfig() const { return uiConfig_; }
    void setUiConfig(VQDPlayerUIPlayerSwitcherPopupMenuConfigurationPtr config) { uiConfig_ = std::move(config); }
    std::shared_ptr<VQUPopupMenuDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQUPopupMenuDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::optional<Items>& menuItemConfigs() const { return menuItemConfigs_; }
    // Both held until the menu is removed.
    const platform::ViewPtr& fromView() const { return fromView_; }
    const platform::ViewControllerPtr& rootViewController() const { return rootViewController_; }
    const std::shared_ptr<platform::Button>& coverButton() const { return coverButton_; }
    // Portrait only.
    unsigned supportedInterfaceOrientations() const override { return platform::InterfaceOrientationMaskPortrait; }
    std::shared_ptr<platform::TableView> tableView();

    // The widest entry: margin, image, margin, text, margin; rounded up; 0 without any.
    double menuWidth() const;
    // Places the menu by its source in the root view and animates it in.
    void showPopupMenu();
    void applyShownAppearance();
    void applyHiddenAppearance();
    void removeMenu();
    void coverButtonTapped();
    void appBackgrounded();

    void loadView() override;
    void viewDidLoad() override;

    long numberOfSectionsInTableView(platform::TableView&) override { return 1; }
    long numberOfRowsInSection(platform::TableView& tableView, long section) override;
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& tableView,
                                                     const platform::IndexPath& indexPath) override;
    bool shouldHighlightRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath) override;
    std::optional<platform::IndexPath> willSelectRowAtIndexPath(platform::TableView&,
                                                                const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath) override;

private:
    VQDPopupMenuItemConfigPtr entryAt(long row) const;
    // Animates the hide step and removes the menu when it ends.
    void closeWithDuration(double duration);

    double kTableViewCellHeight_ = 50.0;
    VQDPlayerUIPlayerSwitcherPopupMenuConfigurationPtr uiConfig_;
    std::weak_ptr<VQUPopupMenuDelegate> delegate_;
    std::optional<Items> menuItemConfigs_;
    platform::ViewPtr fromView_;
    platform::ViewControllerPtr rootViewController_;
    std::shared_ptr<platform::Button> coverButton_;
    platform::ScopedObserver backgroundObserver_;
    platform::SequenceChecker mainSequence_;
};
