/*
 * Fills the auto-share settings page, where section 0 holds the switch for the second network and
 * section 1 the default share text. Row views are built anew whenever the table asks for a cell,
 * reading their state from the network object and the user defaults. Edits go back the same way:
 * handleSwitchChanged writes the network's flag and textFieldDidEndEditing writes the text, each
 * followed by synchronize().
 */
#include "Classes/social/PreferencesAutoShareSettingsViewController.h"

#include "Classes/account/VQSocialNetworkManager.h"
#include "Classes/settings/PreferencesSwitchRowView.h"
#include "Classes/settings/PreferencesTextRowView.h"
#include "Classes/social/VQSocialShareManager.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

void PreferencesAutoShareSettingsViewController::viewDidLoad() {
    PreferencesViewController::viewDidLoad();
    tableView()->reloadData();
}

// The network comes from a replaceable maker function. If none is set the result is null, and
// callers must check for that.
std::shared_ptr<VQSocialNetwork> PreferencesAutoShareSettingsViewController::secondNetwork() {
    const auto& maker = VQSocialNetworkManager::targets().secondNetwork;
    return maker ? maker() : nullptr;
}

platform::ViewPtr PreferencesAutoShareSettingsViewController::viewForHeaderInSection(platform::TableView& table, long section) {
    // Any section after the first two has no key and gets an empty title instead of a lookup.
    const char* key = section == 0   ? "settingsAutosharingSectionTitleStringKey"
                      : section == 1 ? "settingsShareTextSectionTitleStringKey"
                                     : nullptr;
    return sectionHeaderView(table, key ? VQULocalizedString::localizedStringForKey(key) : std::string());
}

platform::TableViewCellPtr
PreferencesAutoShareSettingsViewController::cellForRowAtIndexPath(platform::TableView& table,
                                                                  const platform::IndexPath& indexPath) {
    auto cell = dequeuePreferencesCell(table, "prefscell");
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    const platform::Rect frame = rowFrameInCell(*cell);
    if (indexPath.section == 1) {
        auto row = std::make_shared<PreferencesTextRowView>(frame);
        const auto& field = row->textField();
        // textFieldDidEndEditing recognises the share text field by this tag, so without it an
        // edit would not be stored.
        field->setTag(kShareTextFieldTag);
        field->setTextColor(platform::Color::whiteColor());
        field->setPlaceholder(VQULocalizedString::localizedStringForKey("settingsShareTextNoneTextStringKey"));
        field->setPlaceholderColor(platform::Color::lightTextColor());
        field->setTextAlignment(platform::TextAlignment::Left);
        field->setUserInteractionEnabled(true);
        // Text that was never saved shows as empty, which lets the placeholder appear.
        row->setText(
            platform::UserDefaults::standardUserDefaults().stringForKey(VQSocialShareManager::kDefaultShareTextKey).value_or(""));
        field->setDelegate(std::dynamic_pointer_cast<platform::TextFieldDelegate>(shared_from_this()));
        addRowToCell(*cell, row);
        return cell;
    }
    auto row = std::make_shared<PreferencesSwitchRowView>(frame);
    row->label()->setText(VQULocalizedString::localizedStringForKey("accountAutoSharingTwitterValueStringKey"));
    row->setIsLabelBold(true);
    sendSwitchChanges(*row->rowSwitch());
    auto network = secondNetwork();
    // A missing network counts as not authorised, so the short circuit also guards the call to
    // autoshareEnabled() below.
    const bool authorised = network && network->isAuthorizedForShare();
    // Without an authorised account the stored flag does not show: the row is off and disabled.
    row->setIsEnabled(authorised);
    if (authorised) row->rowSwitch()->setOn(network->autoshareEnabled());
    // The icon follows authorisation, not the switch: an authorised account with auto-sharing off
    // still gets the "on" picture.
    row->setLeftView(std::make_shared<platform::ImageView>(
        platform::Image::imageNamed(authorised ? "ios7_icon-profile-tw-on" : "ios7_icon-profile-tw-off")));
    addRowToCell(*cell, row);
    return cell;
}

void PreferencesAutoShareSettingsViewController::handleSwitchChanged(platform::Switch& sender) {
    const bool on = sender.isOn();
    // The tap is logged even when there is no network to store the flag in.
    logInternalRowItemTapWithType(on ? "connectTwitterAutoShare" : "disconnectTwitterAutoShare", std::nullopt);
    if (auto network = secondNetwork()) network->setAutoshareEnabled(on);
    synchronize();
}

void PreferencesAutoShareSettingsViewController::textFieldDidEndEditing(platform::TextField& field) {
    // Only the tagged field is written to the defaults, under the key that the row reads its text
    // from. An emptied field is stored as an empty string, which shows the placeholder again.
    if (field.tag() == kShareTextFieldTag)
        platform::UserDefaults::standardUserDefaults().setObject(platform::Value(field.text()),
                                                                 VQSocialShareManager::kDefaultShareTextKey);
    synchronize();
}
