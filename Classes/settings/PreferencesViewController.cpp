/*
 * Builds the table that the settings screens share and supplies the helpers that fill its cells.
 * viewDidLoad makes the table and names the screen as its data source and delegate; viewWillAppear
 * then fits its insets to the bars. A cell passes through dequeuePreferencesCell, which strips the
 * old row, rowFrameInCell, which gives the new row its frame, and addRowToCell, which inserts it.
 * The row tag ties these steps together: what addRowToCell tags is what prepareCell finds and
 * removes when the cell is used again. Text edits end in synchronize, while switch changes go to
 * handleSwitchChanged.
 */
#include "Classes/settings/PreferencesViewController.h"

#include "Classes/net/PeravoGrabber.h"
#include "Classes/net/VQPreferences.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "Classes/settings/PreferencesRowView.h"
#include "Classes/settings/PreferencesTextRowView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUNavigationTabBar.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"

#include <cctype>

PreferencesViewController::PreferencesViewController() { setEdgesForExtendedLayout(RectEdgeNone); }

PreferencesViewController::~PreferencesViewController() {
    // The table exists from viewDidLoad on, so a screen destroyed before its view loaded has
    // nothing to detach.
    if (!tableView_) return;
    tableView_->setDataSource({});
    tableView_->setDelegate({});
}

void PreferencesViewController::viewDidLoad() {
    AccountEditingViewController::viewDidLoad();
    view()->setTintColor(VQUIAppearanceFactory::globalTintColor());
    setTitle(VQULocalizedString::settingsPageTitleStringKey());
    view()->setBackgroundColor(platform::Color::colorWithWhite(0.1, 1));

    const auto& host = contentView() ? contentView() : view();
    tableView_ = std::make_shared<platform::TableView>(host->bounds(), platform::TableViewStyle::Grouped);
    tableView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    // shared_from_this needs the screen to be owned by a shared pointer already, so this wiring
    // belongs here and would fail in the constructor.
    auto self = std::dynamic_pointer_cast<PreferencesViewController>(shared_from_this());
    tableView_->setDataSource(std::static_pointer_cast<platform::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(self));
    tableView_->setBackgroundColor(platform::Color::clearColor());
    tableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::SingleLine);
    tableView_->setSeparatorColor(platform::Color::colorWithWhite(0.25, 0.5));
    host->addSubview(tableView_);
}

// The content runs under a shown navigation bar: the table starts below it, as automatic
// scroll-view insets would place it. Its end scrolls clear of the tab bar's raised Home tab.
void PreferencesViewController::viewWillAppear(bool animated) {
    AccountEditingViewController::viewWillAppear(animated);
    insetBetweenBars(*tableView_, *this);
}

void PreferencesViewController::insetBetweenBars(platform::ScrollView& scroll, const platform::ViewController& controller) {
    auto navigation = controller.navigationController();
    const bool underBar = navigation && !navigation->isNavigationBarHidden();
    // With a shown bar the top inset is the status bar plus the navigation bar: heights of 20 and
    // 44 would give 64. Without a navigation controller, or with its bar hidden, it is 0.
    const double top = underBar ? platform::Screen::statusBarHeight() + platform::NavigationBar::kHeight : 0;
    platform::EdgeInsets inset = scroll.contentInset();
    inset.bottom = VQUNavigationTabBar::homeTabHeight();
    // An unchanged top means the content already starts in the right place, so the offset is left
    // alone and a user coming back finds the table where it was scrolled. The bottom inset is
    // still written.
    if (inset.top == top) {
        scroll.setContentInset(inset);
        return;
    }
    inset.top = top;
    scroll.setContentInset(inset);
    // A new top inset does not move the content by itself. An offset of minus the inset, such as
    // -64, brings the first row to the bar's lower edge; this also scrolls the table back to its
    // start.
    scroll.setContentOffset({0, -top});
}

platform::TableViewCellPtr PreferencesViewController::dequeuePreferencesCell(platform::TableView& table,
                                                                             const std::string& identifier) {
    // The table may have no cell to reuse yet. Both a reused and a new cell go through
    // prepareCell, so the caller receives one without a tagged row and has to add its own.
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::TableViewCellStyle::Default, identifier);
    prepareCell(*cell);
    return cell;
}

platform::Rect PreferencesViewController::rowFrameInCell(platform::TableViewCell& cell) const {
    const platform::Rect bounds = cell.contentView()->bounds();
    const double inset = cellViewXInset();
    // The inset is taken off the width twice, once for each side: a content view 320 wide with an
    // inset of 10 gives x 10 and width 300.
    return {bounds.x() + inset, bounds.y(), bounds.width() - 2 * inset, bounds.height()};
}

std::shared_ptr<platform::ImageView> PreferencesViewController::disclosureChevron(platform::ContentMode mode) {
    auto chevron = editingImageViewForTag(16);
    chevron->setContentMode(mode);
    platform::Rect frame = chevron->frame();
    // The extra width gives the image room inside its frame, and the caller's content mode decides
    // where in that room it is drawn.
    frame.size.width += 17;
    chevron->setFrame(frame);
    return chevron;
}

// This also runs when another screen is pushed over this one, so changed settings take effect
// before the user has left the settings altogether.
void PreferencesViewController::viewWillDisappear(bool animated) {
    PeravoGrabber::clearDefaultUserAgent();
    VQDAudioManager::sharedInstance()->prebufferingSettingsUpdated();
    AccountEditingViewController::viewWillDisappear(animated);
}

// The result of the write is dropped, so the notification goes out even when the write reports a
// failure.
void PreferencesViewController::synchronize() {
    (void)platform::UserDefaults::standardUserDefaults().synchronize();
    platform::NotificationCenter::defaultCenter().post(kVQPreferencesDidChangeNotification);
}

// Turns the plain text row, whose field is right-aligned, black and closed to touches, into an
// editable one for the dark background. The screen becomes the field's delegate, which is what
// brings the end of an edit to synchronize. Without a placeholder the field's own setting stays.
std::shared_ptr<PreferencesTextRowView>
PreferencesViewController::createDarkTextRowView(platform::Rect frame, const std::optional<std::string>& placeholder,
                                                 long leftImageTag) {
    auto row = std::make_shared<PreferencesTextRowView>(frame);
    row->setTag(kPreferencesRowTag);
    const auto& field = row->textField();
    field->setDelegate(std::dynamic_pointer_cast<platform::TextFieldDelegate>(shared_from_this()));
    if (placeholder) {
        field->setPlaceholder(*placeholder);
        field->setPlaceholderColor(platform::Color::colorWithWhite(0.7, 0.5));
    }
    field->setTextAlignment(platform::TextAlignment::Left);
    field->setUserInteractionEnabled(true);
    field->setFont(platform::Font::systemFontOfSize(17));
    field->setTextColor(platform::Color::whiteColor());
    // The side views also count in the row's layout: a left or right view taller than the text
    // makes the field as tall as that view.
    field->setLeftView(editingButtonForTag(leftImageTag));
    field->setLeftViewMode(platform::TextFieldViewMode::Always);
    field->setRightView(editingImageViewForTag(0));
    // The right image gives way during editing, leaving its space to the typed text.
    field->setRightViewMode(platform::TextFieldViewMode::UnlessEditing);
    return row;
}

// While a picker is open, as popover or sheet, the field refuses to start editing, so the keyboard
// does not come up beside the picker.
bool PreferencesViewController::textFieldShouldBeginEditing(platform::TextField&) { return !pickerPopover() && !pickerSheet(); }

void PreferencesViewController::textFieldDidBeginEditing(platform::TextField& field) {
    focusInputView(std::static_pointer_cast<platform::View>(field.shared_from_this()));
}

bool PreferencesViewController::textFieldShouldReturn(platform::TextField& field) {
    // Giving up first responder ends the edit, which leads to textFieldDidEndEditing and so to
    // synchronize; the focused view is cleared after that.
    field.resignFirstResponder();
    focusInputView(nullptr);
    return true;
}

void PreferencesViewController::prepareCell(platform::TableViewCell& cell) {
    cell.setBackgroundColor(platform::Color::colorWithWhite(0.2, 1));
    // Table cells are recycled. Without this removal the new row would be laid over the one from
    // the cell's earlier use. One view is removed per call, which is enough as long as a cell
    // holds a single tagged row.
    if (auto old = cell.contentView()->viewWithTag(kPreferencesRowTag)) old->removeFromSuperview();
}

// The row keeps the frame it came with, so the caller sets that first, usually from
// rowFrameInCell. The flexible width and height then preserve its margins when the cell changes
// size.
void PreferencesViewController::addRowToCell(platform::TableViewCell& cell, const platform::ViewPtr& row) {
    row->setTag(kPreferencesRowTag);
    cell.contentView()->addSubview(row);
    row->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
}

platform::ViewPtr PreferencesViewController::sectionHeaderView(const platform::TableView& table, const std::string& text) const {
    auto header = std::make_shared<platform::View>(platform::Rect{0, 0, table.bounds().width(), 30});
    header->setBackgroundColor(platform::Color::clearColor());
    header->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    const double inset = cellViewHeaderXInset();
    auto label = std::make_shared<platform::Label>(platform::Rect{inset, 0, header->bounds().width() - 2 * inset, 30});
    label->setBackgroundColor(platform::Color::clearColor());
    label->setFont(platform::Font::fontWithName(PreferencesRowView::fontFamily(), 14));
    label->setTextColor(platform::Color::lightGrayColor());
    std::string upper = text;
    // toupper accepts values in the unsigned char range; a plain char can be negative for bytes of
    // non-ASCII text, and passing that on would be undefined behaviour.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    label->setText(upper);
    header->addSubview(label);
    return header;
}

void PreferencesViewController::sendSwitchChanges(platform::Switch& rowSwitch) {
    // The table holds the cells, they hold the switch, and the switch holds this handler. A strong
    // pointer to the screen would close that circle and keep the screen alive for good.
    std::weak_ptr<PreferencesViewController> weak = std::static_pointer_cast<PreferencesViewController>(shared_from_this());
    rowSwitch.addTarget(
        this,
        [weak](platform::Control& sender) {
            // The handler is attached to a Switch, so the sender can be cast back without a check.
            if (auto self = weak.lock()) self->handleSwitchChanged(static_cast<platform::Switch&>(sender));
        },
        platform::ControlEventValueChanged);
}
