/*
 * Shows a two-row table of legal documents and opens the chosen one in a browser screen. A row's
 * position becomes a row ID of 0 or 1, which picks both the title key and the address. The browser
 * comes from the makeBrowser hook, so a tap opens nothing until that hook is installed.
 */
#include "Classes/settings/PreferencesPrivacyLegalViewController.h"

#include "Classes/app/VarnelloController.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/settings/PreferencesSettingsHooks.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

namespace {
// Indexed by the result of rowIDForIndexPath, so the order must match the URL choice in
// didSelectRowAtIndexPath: 0 is the privacy policy, 1 the agreement.
const char* const kPrivacyLegalTitleKeys[] = {"accountRegistrationPrivayPolicyButtonTitleStringKey",
                                              "gdprEndUserLicenseAgreement"};
}

std::string PreferencesPrivacyLegalViewController::privacyPolicyURL() {
    return VQServerHosts::makerWebPageURL(kPrivacyPolicyURL, "privacy-policy");
}

std::string PreferencesPrivacyLegalViewController::endUserAgreementURL() {
    return VQServerHosts::makerWebPageURL(kEndUserAgreementURL, "end-user-agreement");
}

void PreferencesPrivacyLegalViewController::viewDidLoad() {
    PreferencesViewController::viewDidLoad();
    setTitle(VQULocalizedString::localizedStringForKey("settingsPrivacyAndLegal"));
}

std::shared_ptr<PreferencesRowView> PreferencesPrivacyLegalViewController::createRowViewWithTitle(const std::string& titleKey,
                                                                                                  const platform::Rect& frame) {
    // The tag lets code that holds just the cell find this row view again inside it.
    auto row = std::make_shared<PreferencesRowView>(frame);
    row->setTag(kPreferencesRowTag);
    row->label()->setText(VQULocalizedString::localizedStringForKey(titleKey));
    row->label()->setTextColor(platform::Color::colorWithWhite(0.95, 1));
    row->setRightView(disclosureChevron(platform::ContentMode::Center));
    return row;
}

platform::TableViewCellPtr PreferencesPrivacyLegalViewController::cellForRowAtIndexPath(platform::TableView& table,
                                                                                        const platform::IndexPath& indexPath) {
    auto cell = dequeuePreferencesCell(table, "prefscell");
    // rowIDForIndexPath turns position 0 into 0 and other positions into 1, so the index stays
    // within the two keys.
    addRowToCell(*cell, createRowViewWithTitle(kPrivacyLegalTitleKeys[rowIDForIndexPath(indexPath)], rowFrameInCell(*cell)));
    auto selected = std::make_shared<platform::View>(platform::Rect{0, 0, 5, 5});
    selected->setBackgroundColor(appearanceColorCache()->colorWithRGBAHex("595959"));
    cell->setSelectedBackgroundView(selected);
    return cell;
}

void PreferencesPrivacyLegalViewController::didSelectRowAtIndexPath(platform::TableView& table,
                                                                    const platform::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const long row = rowIDForIndexPath(indexPath);
    auto& hooks = PreferencesSettingsHooks::current();
    // An unset std::function throws when called, hence the test before use.
    if (!hooks.makeBrowser) return;
    // The browser gets the same title key as the tapped row, so both show the same text.
    auto browser = hooks.makeBrowser(row == 0 ? privacyPolicyURL() : endUserAgreementURL(),
                                     VQULocalizedString::localizedStringForKey(kPrivacyLegalTitleKeys[row]));
    // The app's main navigation controller is preferred; this screen's own one is the fallback.
    // With neither, or with a null browser, the tap ends here.
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    if (!navigation) navigation = navigationController();
    if (browser && navigation) navigation->pushViewController(browser, true);
}
