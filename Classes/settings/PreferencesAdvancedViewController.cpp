/*
 * Shows three settings as button rows and lets the user change each one through a picker. Every
 * setting has a list of display strings and a list of stored values, matched by index: the saved
 * value finds the row title and the picker's starting row, and a picked row finds the value to
 * save. On a pad the picker opens in a popover, otherwise in a sheet. The latest row views are
 * kept so that a selection can update the title on screen.
 */
#include "Classes/settings/PreferencesAdvancedViewController.h"

#include "Classes/net/VQDUserAgent.h"
#include "Classes/settings/PreferencesButtonRowView.h"
#include "Classes/settings/UIPopoverController+Preferences.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/Bundle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <map>

namespace {

// Gives the position of the first match; an unset value and an unlisted one both come back as
// kNotFound.
long advancedIndexOf(const std::optional<std::string>& value, const std::vector<std::string>& values) {
    if (!value) return VQUPickerSheetView::kNotFound;
    auto it = std::find(values.begin(), values.end(), *value);
    return it == values.end() ? VQUPickerSheetView::kNotFound : static_cast<long>(it - values.begin());
}

// The English name ICU gives a country code alone ("DE" → "Germany").
std::string advancedEnglishCountryName(const char* code) {
    UChar name[128];
    UErrorCode status = U_ZERO_ERROR;
    // ICU reads an identifier such as "_DE" as a locale with no language and the country DE.
    const std::string identifier = std::string("_") + code;
    const int32_t length = uloc_getDisplayCountry(identifier.c_str(), "en_US", name, 128, &status);
    if (U_FAILURE(status) || length <= 0) return {};
    // 128 UTF-16 units need at most 384 bytes in UTF-8, so a name that fitted the first buffer
    // fits here too.
    char utf8[512];
    int32_t written = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(utf8, sizeof utf8, &written, name, length, &status);
    return U_FAILURE(status) ? std::string() : std::string(utf8, static_cast<std::size_t>(written));
}

} // namespace

std::vector<std::string> PreferencesAdvancedViewController::fastSwitchingStrings() {
    return {"Never", "1 min", "2 min", "3 min", "5 min", "10 min", "15 min", "30 min", "1 hr", "Always"};
}
// Paired by index with fastSwitchingStrings, so an entry must be added or moved in both. Values
// are text: "1 hr" at index 8 is stored as "60", and "Always" at index 9 as "999999".
std::vector<std::string> PreferencesAdvancedViewController::fastSwitchingValues() {
    return {"0", "1", "2", "3", "5", "10", "15", "30", "60", "999999"};
}
std::vector<std::string> PreferencesAdvancedViewController::portStrings() { return {"Auto", "80", "443"}; }
std::vector<std::string> PreferencesAdvancedViewController::portValues() { return {"auto", "80", "443"}; }

// Keeps the order of the plist and skips entries that are not strings. A file that can't be read
// or isn't an array gives an empty list.
std::vector<std::string> PreferencesAdvancedViewController::iTunesStoreStrings() {
    const auto path = platform::Bundle::mainBundle()->pathForResource("Countries", "plist");
    auto bytes = platform::FileManager::contentsOfFile(path);
    if (!bytes) return {};
    auto list = platform::PropertyList::valueFromData(*bytes);
    if (!list || !list->isArray()) return {};
    std::vector<std::string> names;
    for (const auto& entry : list->array())
        if (entry.isString()) names.push_back(entry.string());
    return names;
}

// Turns the country names of the plist into ISO codes by asking ICU for the English name of each
// code it knows and looking for an exact match. With names "Default", "France", "Germany" the
// result is "default", "FR", "DE", so index 2 is Germany in both lists.
std::vector<std::string> PreferencesAdvancedViewController::iTunesStoreValues() {
    const auto names = iTunesStoreStrings();
    std::map<std::string, std::string> codeByName;
    for (const char* const* code = uloc_getISOCountries(); code && *code; ++code) {
        const std::string name = advancedEnglishCountryName(*code);
        if (!name.empty() && std::find(names.begin(), names.end(), name) != names.end()) codeByName[name] = *code;
    }
    // This entry takes index 0 and so pairs with the first name in the plist, whatever that name
    // is.
    std::vector<std::string> values = {"default"};
    for (const auto& name : names)
        if (auto it = codeByName.find(name); it != codeByName.end()) values.push_back(it->second);
    return values;
}

std::string PreferencesAdvancedViewController::stringForValue(const std::optional<std::string>& value,
                                                              const std::vector<std::string>& strings,
                                                              const std::vector<std::string>& values) {
    // For the timeout, "15" is at index 6 and gives "15 min". An unset or unknown value falls
    // through to the first string, such as "Auto" for the port.
    const long index = advancedIndexOf(value, values);
    if (index != VQUPickerSheetView::kNotFound && index < static_cast<long>(strings.size()))
        return strings[static_cast<std::size_t>(index)];
    return strings.empty() ? std::string() : strings.front();
}

void PreferencesAdvancedViewController::viewDidLoad() {
    PreferencesViewController::viewDidLoad();
    setTitle(VQULocalizedString::localizedStringForKey("settingsAdvancedSettingsStringKey"));
}

platform::TableViewCellPtr PreferencesAdvancedViewController::cellForRowAtIndexPath(platform::TableView& table,
                                                                                    const platform::IndexPath& indexPath) {
    auto cell = dequeuePreferencesCell(table, "prefscell");
    // A new row is built on every call, so its title comes from the defaults as they stand now;
    // the member set below then points to the newest row.
    auto row = std::make_shared<PreferencesButtonRowView>(rowFrameInCell(*cell));
    row->label()->setTextColor(platform::Color::colorWithWhite(0.95, 1));
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    std::weak_ptr<PreferencesAdvancedViewController> weak =
        std::static_pointer_cast<PreferencesAdvancedViewController>(shared_from_this());
    // Each branch below sets this, so the handler never calls a null member pointer.
    void (PreferencesAdvancedViewController::*action)() = nullptr;
    if (indexPath.section == 0) {
        row->label()->setText(VQULocalizedString::localizedStringForKey("settingsFastAppSwitchingStringKey"));
        row->setButtonTitle(
            stringForValue(defaults.stringForKey("background_timeout"), fastSwitchingStrings(), fastSwitchingValues()));
        fastAppSwitchingButton_ = row;
        action = &PreferencesAdvancedViewController::handleFastAppSwitchingButton;
    } else if (indexPath.row == 0) {
        row->label()->setText(VQULocalizedString::localizedStringForKey("settingsItunesStoreStringKey"));
        row->setButtonTitle(
            stringForValue(defaults.stringForKey("itms_store_override"), iTunesStoreStrings(), iTunesStoreValues()));
        itunesStoreButton_ = row;
        action = &PreferencesAdvancedViewController::handleItunesStoreButton;
    } else {
        row->label()->setText(VQULocalizedString::localizedStringForKey("settingsPortSettingStringKey"));
        row->setButtonTitle(stringForValue(defaults.stringForKey("should_use_port"), portStrings(), portValues()));
        portSettingButton_ = row;
        action = &PreferencesAdvancedViewController::handlePortSettingsButton;
    }
    // The handler holds the controller weakly, since the controller keeps the row and a strong
    // pointer would close a cycle.
    row->button()->addTarget(
        this,
        [weak, action](platform::Control&) {
            if (auto self = weak.lock()) ((*self).*action)();
        },
        platform::ControlEventTouchUpInside);
    addRowToCell(*cell, row);
    return cell;
}

platform::ViewPtr PreferencesAdvancedViewController::footer(long section, double width) {
    // Each footer is built once and reused by both the height and the view callbacks. The width
    // therefore matters just on the first call for a section; later calls return the cached view.
    auto& slot = section == 0 ? fastAppSwitchingView_ : portItunesView_;
    if (slot) return slot;
    const double inset = cellViewHeaderXInset();
    auto label = std::make_shared<platform::Label>();
    label->setText(VQULocalizedString::localizedStringForKey(section == 0 ? "settingsFastAppSwitchingDescriptionStringKey"
                                                                          : "settingsPortSettingDescriptionStringKey"));
    label->setTextColor(platform::Color::colorWithWhite(0.7, 1));
    label->setFont(platform::Font::systemFontOfSize(13));
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setBackgroundColor(platform::Color::clearColor());
    const double textWidth = width - 2 * inset;
    // The text may wrap to as many lines as it needs, up to a height of 1000.
    const double height = std::min(1000.0, label->sizeThatFits({textWidth, 1000}).height);
    label->setFrame({inset, kYInset, textWidth, height});
    // One kYInset lies above the label and two below it, which makes the three added to the
    // height.
    auto container = std::make_shared<platform::View>(platform::Rect{0, 0, width, height + 3 * kYInset});
    container->setBackgroundColor(platform::Color::clearColor());
    container->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    container->addSubview(label);
    slot = container;
    return slot;
}

std::optional<double> PreferencesAdvancedViewController::heightForFooterInSection(platform::TableView& table, long section) {
    // Sections past 1 get height 0 here and a null view in viewForFooterInSection; the two checks
    // belong together.
    if (section > 1) return 0;
    return footer(section, table.bounds().width())->frame().height();
}

platform::ViewPtr PreferencesAdvancedViewController::viewForFooterInSection(platform::TableView& table, long section) {
    return section > 1 ? nullptr : footer(section, table.bounds().width());
}

void PreferencesAdvancedViewController::handleFastAppSwitchingButton() {
    openPicker(kFastTag, fastSwitchingStrings(), fastSwitchingValues(), "background_timeout", fastAppSwitchingButton_);
}

void PreferencesAdvancedViewController::handleItunesStoreButton() {
    openPicker(kStoreTag, iTunesStoreStrings(), iTunesStoreValues(), "itms_store_override", itunesStoreButton_);
}

void PreferencesAdvancedViewController::handlePortSettingsButton() {
    openPicker(kPortTag, portStrings(), portValues(), "should_use_port", portSettingButton_);
}

void PreferencesAdvancedViewController::openPicker(long tag, const std::vector<std::string>& strings,
                                                   const std::vector<std::string>& values, const char* defaultsKey,
                                                   const std::shared_ptr<PreferencesButtonRowView>& from) {
    // Set before the picker opens, because didSelectRow takes its titles and its range check from
    // this list.
    setPickerStrings(strings);
    long index = advancedIndexOf(platform::UserDefaults::standardUserDefaults().stringForKey(defaultsKey), values);
    // With nothing valid saved the picker starts at row 0, the same entry whose title
    // stringForValue falls back to.
    if (index == VQUPickerSheetView::kNotFound) index = 0;
    std::weak_ptr<PreferencesAdvancedViewController> weak =
        std::static_pointer_cast<PreferencesAdvancedViewController>(shared_from_this());
    if (isPad()) {
        auto popover =
            pickerPopoverWithPickerViewTag(tag, index, std::dynamic_pointer_cast<VQUPickerSheetViewDelegate>(shared_from_this()));
        setPickerPopover(popover);
        setTargetActionForToolbarItemTag(
            *popover, this,
            [weak] {
                if (auto self = weak.lock()) self->handleDismissPickerSheet();
            },
            VQUPickerSheetView::kDoneTag);
        // The popover points at the row's button, so it is not presented if that row was never
        // built.
        if (from) popover->presentPopoverFromRect(from->button()->frame(), from, platform::PopoverArrowDirectionAny, true);
        return;
    }
    presentPickerSheetForTag(tag, index);
}

void PreferencesAdvancedViewController::presentPickerSheetForTag(long tag, long index) {
    // One sheet at a time: a further request is ignored until handleDismissPickerSheet clears the
    // pointer.
    if (pickerSheet_) return;
    auto picker = VQUPickerSheetView::pickerSheetViewWithTag(
        tag, index, false, std::dynamic_pointer_cast<VQUPickerSheetViewDelegate>(shared_from_this()));
    std::weak_ptr<PreferencesAdvancedViewController> weak =
        std::static_pointer_cast<PreferencesAdvancedViewController>(shared_from_this());
    picker->setTargetActionForToolbarItemTag(
        this,
        [weak] {
            if (auto self = weak.lock()) self->handleDismissPickerSheet();
        },
        VQUPickerSheetView::kDoneTag);
    pickerSheet_ = VQUSheet::initWithContentView(picker);
    pickerSheet_->setDelegate(std::dynamic_pointer_cast<VQUSheetDelegate>(shared_from_this()));
    // The source rectangle is an empty one at the bottom left of the view; for a height of 568 it
    // is the point (0, 568).
    pickerSheet_->presentSheetFromRect({0, view()->bounds().height(), 0, 0}, view(), platform::PopoverArrowDirectionAny, 1, true);
}

void PreferencesAdvancedViewController::handleDismissPickerSheet() {
    if (pickerSheet_) pickerSheet_->dismissSheetAnimated(true);
    // Clearing the pointer is what lets presentPickerSheetForTag open another sheet. On the
    // popover path it is already null, and just the base class call has work to do.
    pickerSheet_.reset();
    PreferencesViewController::handleDismissPickerSheet();
}

// Saves as soon as a row is selected, without waiting for Done. Row 2 of the port picker stores
// "443" under should_use_port and shows "443" on the row's button.
void PreferencesAdvancedViewController::didSelectRow(platform::PickerView& picker, long row, long) {
    const auto& strings = pickerStrings();
    if (row < 0 || row >= static_cast<long>(strings.size())) return;
    const std::string title = strings[static_cast<std::size_t>(row)];
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    const auto store = [&](const std::vector<std::string>& values, const char* key,
                           const std::shared_ptr<PreferencesButtonRowView>& button) {
        // A row with no value at its index stores nothing and leaves the button title as it was.
        if (row >= static_cast<long>(values.size())) return false;
        defaults.setObject(platform::Value(values[static_cast<std::size_t>(row)]), key);
        if (button) button->setButtonTitle(title);
        return true;
    };
    switch (picker.tag()) {
    case kStoreTag: {
        const auto values = iTunesStoreValues();
        // The early return keeps the index below in range, and also skips the user agent override
        // and the synchronize call.
        if (!store(values, "itms_store_override", itunesStoreButton_)) return;
        // The store choice goes to the shared user agent as well as to the defaults; the other two
        // settings are only saved.
        VQDUserAgent::sharedVQDUserAgent().overrideDeviceInformationForKey(
            "kVQDUserAgentITunesKey", platform::Value(values[static_cast<std::size_t>(row)]));
        break;
    }
    case kPortTag: (void)store(portValues(), "should_use_port", portSettingButton_); break;
    case kFastTag: (void)store(fastSwitchingValues(), "background_timeout", fastAppSwitchingButton_); break;
    // A picker with an unknown tag changes nothing.
    default: return;
    }
    (void)defaults.synchronize();
}
