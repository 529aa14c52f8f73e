/*
 * Shows a list of entries in a small table that grows out of a source view, over a cover button
 * that fills the root view. showPopupMenu places the menu, makes it a child of the root controller
 * and animates it in. A tap on the cover, the back key, a chosen row and the app's move to the
 * background all lead to closeWithDuration, which animates the menu out and then has removeMenu
 * take it down. A menu serves one showing, because removeMenu lets go of the source and the root
 * that showPopupMenu needs.
 */
#include "Classes/playerscreens/controls/VQUPopupMenu.h"

#include "Classes/playerscreens/controls/VQUPopupMenuItemTableViewCell.h"
#include "Classes/ui/VQFDrawing.h"
#include "platform/system/ApplicationDelegate.h"
#include "platform/ui/BackKeyDismissal.h"

#include <algorithm>
#include <cmath>

VQUPopupMenu::VQUPopupMenu(std::optional<Items> menuItems, platform::ViewPtr fromView,
                           platform::ViewControllerPtr rootViewController)
    : uiConfig_(VQDPlayerUIPlayerSwitcherPopupMenuConfiguration::makeDefault()), menuItemConfigs_(std::move(menuItems)),
      fromView_(std::move(fromView)), rootViewController_(std::move(rootViewController)),
      coverButton_(std::make_shared<platform::Button>(platform::Rect{}, platform::ButtonType::Custom)) {
    auto& center = platform::NotificationCenter::defaultCenter();
    backgroundObserver_ =
        platform::ScopedObserver(center, center.addObserver(platform::UIApplicationDidEnterBackgroundNotification, nullptr,
                                                            [this](const platform::Notification&) { appBackgrounded(); }));
}

VQUPopupMenu::~VQUPopupMenu() = default;

// The cast holds because loadView installs a TableView as the view.
std::shared_ptr<platform::TableView> VQUPopupMenu::tableView() { return std::static_pointer_cast<platform::TableView>(view()); }

void VQUPopupMenu::loadView() {
    auto table = std::make_shared<platform::TableView>(platform::Rect{}, platform::TableViewStyle::Plain);
    // shared_from_this needs a shared owner, so the view must not be loaded from the constructor.
    auto self = std::static_pointer_cast<VQUPopupMenu>(shared_from_this());
    table->setDataSource(std::static_pointer_cast<platform::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(self));
    setView(table);
}

void VQUPopupMenu::viewDidLoad() {
    auto table = tableView();
    table->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    table->setBackgroundColor(uiConfig_->backgroundColor);
    table->setRowHeight(kTableViewCellHeight_);
    // showPopupMenu makes the table as high as all its rows together, so there is nothing to
    // scroll to.
    table->setScrollEnabled(false);
    table->setShowsVerticalScrollIndicator(false);
    table->setCornerRadius(5);
}

// Gives null for a missing list and for a row outside it, so callers test the result and not the
// index.
VQDPopupMenuItemConfigPtr VQUPopupMenu::entryAt(long row) const {
    if (!menuItemConfigs_ || row < 0 || static_cast<std::size_t>(row) >= menuItemConfigs_->size()) return nullptr;
    return (*menuItemConfigs_)[static_cast<std::size_t>(row)];
}

// An entry is as wide as its parts, with a margin before each part and one after the last: an icon
// of 24 and a text of 80 make 104 plus three margins. An entry with neither counts as 0. The
// widest entry decides, rounded up so that a fractional text width is not cut.
double VQUPopupMenu::menuWidth() const {
    double widest = 0;
    if (!menuItemConfigs_) return 0;
    for (const auto& entry : *menuItemConfigs_) {
        double width = 0;
        if (entry->accessoryView()) width += kItemMargin + entry->accessoryView()->bounds().width();
        if (entry->menuItemString() && !entry->menuItemString()->empty())
            width += kItemMargin + VQFDrawing::calculateSizeWithFont(*entry->menuItemString(), uiConfig_->menuItemFont).width;
        if (width != 0) width += kItemMargin;
        widest = std::max(widest, width);
    }
    return std::ceil(widest);
}

void VQUPopupMenu::showPopupMenu() {
    mainSequence_.checkCalledOnValidSequence();
    auto menuView = view();
    auto& shadow = menuView->layerShadow();
    shadow.shadowColor = platform::Color::blackColor();
    shadow.shadowOpacity = 0.5;
    shadow.shadowRadius = 15;
    shadow.shadowOffset = {0, 0};
    // The shadow falls outside the view's bounds and would be clipped away with them.
    menuView->setClipsToBounds(false);

    const double width = menuWidth();
    const double height = kTableViewCellHeight_ * static_cast<double>(menuItemConfigs_ ? menuItemConfigs_->size() : 0);
    auto rootView = rootViewController_->view();
    const platform::Rect root = rootView->bounds();

    coverButton_->setFrame(root);
    coverButton_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    // Removing the old target first keeps a single handler, so one tap closes the menu once.
    coverButton_->removeTarget(this);
    coverButton_->addTarget(
        this, [this](platform::Control&) { coverButtonTapped(); }, platform::ControlEventTouchUpInside);
    // Added before the menu's view, so it lies under the menu and over the rest of the root view.
    rootView->addSubview(coverButton_);

    const auto sourceSuperview = fromView_->superview();
    const platform::Rect source =
        sourceSuperview ? sourceSuperview->convertRectToView(fromView_->frame(), rootView.get()) : fromView_->frame();
    // Grows from the corner next to the source's: leftwards from its right edge unless that
    // would leave the screen, downwards from its top unless that would.
    double x = source.maxX() - width - kItemMargin;
    double anchorX = 1;
    // With a source ending at 150 and a menu 200 wide, x is negative; the menu then starts a
    // margin inside the source's left edge and grows rightwards.
    if (x < 5) {
        x = source.minX() + kItemMargin;
        anchorX = 0;
    }
    double y = source.minY() + 10;
    double anchorY = 0;
    // In a root 800 high, a source from 700 to 740 and a menu 200 high give y = 710 and a bottom
    // of 910, past 795. The menu moves up to 740 - 200 - 10 = 530 and grows upwards from its
    // bottom edge.
    if (y + height > root.height() - 5) {
        y = source.maxY() - height - 10;
        anchorY = 1;
    }
    const platform::Rect frame(x, y, width, height);
    menuView->setFrame(frame);
    menuView->setAutoresizingMask(platform::AutoresizingNone);
    menuView->setAnchorPoint({anchorX, anchorY});
    // Changing the anchor point shifts the view about its unchanged centre, so the frame is set
    // again. This has to come before the scale, because a frame set under a transform would not
    // give the intended full size.
    menuView->setFrame(frame);
    menuView->setTransform(platform::AffineTransform::scale(0.2, 0.2));

    // Being a child gives the menu an owner while it is shown, and appBackgrounded takes a parent
    // as the sign that it is.
    rootViewController_->addChildViewController(shared_from_this());
    rootView->addSubview(menuView);
    menuView->setAlpha(0);
    platform::View::animateWithDuration(kCloseDuration, [this] { applyShownAppearance(); });
    // The back key closes the menu as a tap on the cover does, not the screen under it.
    std::weak_ptr<VQUPopupMenu> weak = std::static_pointer_cast<VQUPopupMenu>(shared_from_this());
    platform::BackKeyDismissal::setOverlayHandler(shared_from_this(), [weak] {
        if (auto self = weak.lock()) self->coverButtonTapped();
    });
}

void VQUPopupMenu::applyShownAppearance() {
    view()->setTransform(platform::AffineTransform::identity());
    view()->setAlpha(1);
    coverButton_->setBackgroundColor(platform::Color::colorWithWhite(0, 0.5));
}

// Returns to the scale and alpha that showPopupMenu starts from, so closing mirrors opening.
void VQUPopupMenu::applyHiddenAppearance() {
    coverButton_->setBackgroundColor(nullptr);
    view()->setTransform(platform::AffineTransform::scale(0.2, 0.2));
    view()->setAlpha(0);
}

void VQUPopupMenu::removeMenu() {
    // The parent may hold the last reference.
    auto keep = shared_from_this();
    platform::BackKeyDismissal::setOverlayHandler(keep, nullptr);
    coverButton_->removeFromSuperview();
    // viewIfLoaded avoids loading a table just to remove it.
    if (auto loaded = viewIfLoaded()) loaded->removeFromSuperview();
    removeFromParentViewController();
    // A removed menu is not shown again: letting go of the source and the root ends the cycles
    // through an owner that keeps its last menu.
    fromView_.reset();
    rootViewController_.reset();
}

// Both blocks hold the menu strongly, so it survives until removeMenu has run even if its other
// owners drop it meanwhile.
void VQUPopupMenu::closeWithDuration(double duration) {
    auto self = std::static_pointer_cast<VQUPopupMenu>(shared_from_this());
    platform::View::animateWithDuration(
        duration, [self] { self->applyHiddenAppearance(); }, [self](bool) { self->removeMenu(); });
}

void VQUPopupMenu::coverButtonTapped() { closeWithDuration(kCloseDuration); }

void VQUPopupMenu::appBackgrounded() {
    // A menu never shown has nothing to take down.
    if (!parentViewController()) return;
    closeWithDuration(0);
}

long VQUPopupMenu::numberOfRowsInSection(platform::TableView&, long) {
    return menuItemConfigs_ ? static_cast<long>(menuItemConfigs_->size()) : 0;
}

platform::TableViewCellPtr VQUPopupMenu::cellForRowAtIndexPath(platform::TableView& tableView,
                                                               const platform::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<VQUPopupMenuItemTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kMenuItemReuseIdentifier));
    if (!cell)
        cell = std::make_shared<VQUPopupMenuItemTableViewCell>(platform::TableViewCellStyle::Default, kMenuItemReuseIdentifier);
    cell->lblMenuItemName()->setFont(uiConfig_->menuItemFont);
    cell->lblMenuItemName()->setTextColor(uiConfig_->menuItemColor);
    cell->separatorLayer()->setBackgroundColor(uiConfig_->menuItemsSeparatorColor);
    // Separators stand between rows, so the last row has none; with three entries rows 0 and 1
    // carry one.
    const bool last = indexPath.row == numberOfRowsInSection(tableView, indexPath.section) - 1;
    cell->separatorLayer()->setHidden(last);
    cell->setShowSeparator(!last);
    if (auto entry = entryAt(indexPath.row)) {
        cell->setBackgroundColor(uiConfig_->backgroundColor);
        auto selected = std::make_shared<platform::View>(cell->bounds());
        selected->setBackgroundColor(uiConfig_->selectedBackgroundColor);
        cell->setSelectedBackgroundView(selected);
        cell->lblMenuItemName()->setText(entry->menuItemString().value_or(""));
        if (entry->accessoryView()) cell->setLeftAccessoryView(entry->accessoryView());
        // A disabled entry stays in the list but is dimmed, icon and text alike.
        const double alpha = entry->enabled() ? 1.0 : 0.2;
        if (cell->leftAccessoryView()) cell->leftAccessoryView()->setAlpha(alpha);
        cell->lblMenuItemName()->setAlpha(alpha);
        cell->setClipsToBounds(true);
        cell->setCornerRadius(5);
    }
    return cell;
}

bool VQUPopupMenu::shouldHighlightRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath) {
    auto entry = entryAt(indexPath.row);
    return entry && entry->enabled();
}

// Returning no path cancels the selection, so a tap on a disabled entry neither closes the menu
// nor reaches the delegate.
std::optional<platform::IndexPath> VQUPopupMenu::willSelectRowAtIndexPath(platform::TableView&,
                                                                          const platform::IndexPath& indexPath) {
    auto entry = entryAt(indexPath.row);
    if (entry && entry->enabled()) return indexPath;
    return std::nullopt;
}

void VQUPopupMenu::didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath) {
    // Closing starts before the delegate is looked up, so the menu goes away even when the
    // delegate no longer exists.
    closeWithDuration(kCloseDuration);
    auto delegate = delegate_.lock();
    if (!delegate || !menuItemConfigs_) return;
    if (auto entry = entryAt(indexPath.row)) delegate->menuItemSelectedWithIndex(indexPath.row, entry);
}
