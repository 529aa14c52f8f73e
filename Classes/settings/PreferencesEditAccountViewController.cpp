#include "Classes/settings/PreferencesEditAccountViewController.h"

#include "Classes/account/NSString+Accounts.h"
#include "Classes/account/VQAccount.h"
#include "Classes/account/VQAccountControllerError.h"
#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/analytics/VQDLogHelper.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/settings/PreferencesEditPasswordViewController.h"
#include "Classes/settings/PreferencesTextRowView.h"
#include "Classes/ui/IntroViewAppearance.h"
#include "Classes/ui/UIUnderlinedButton.h"
#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQULocalizedString.h"
#include "library/VQFoundation/VQFRevision.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

namespace {

std::string editAccountText(const std::string& key) { return VQULocalizedString::localizedStringForKey(key); }

bool editAccountFieldValid(const std::string& text, long tag) {
    if (tag == PreferencesEditAccountViewController::kNameTag) return isValidName(text);
    if (tag == PreferencesEditAccountViewController::kEmailTag) return !text.empty() && isValidEmail(text);
    return false;
}

} // namespace

PreferencesEditAccountViewController::PreferencesEditAccountViewController() = default;

PreferencesEditAccountViewController::~PreferencesEditAccountViewController() = default;

std::shared_ptr<PreferencesTextRowView> PreferencesEditAccountViewController::makeRow(const char* placeholderKey, long iconTag,
                                                                                      long fieldTag) {
    auto row = createDarkTextRowView({}, editAccountText(placeholderKey), iconTag);
    const auto& field = row->textField();
    field->setTag(fieldTag);
    field->setTextColor(platform::Color::whiteColor());
    if (auto button = std::dynamic_pointer_cast<platform::Button>(field->leftView())) {
        button->setTag(fieldTag);
        button->setEnabled(false);
        std::weak_ptr<PreferencesEditAccountViewController> weak =
            std::static_pointer_cast<PreferencesEditAccountViewController>(shared_from_this());
        button->addTarget(
            this,
            [weak, fieldTag](platform::Control&) {
                if (auto self = weak.lock()) self->showErrorMessageForFormFieldWithTag(fieldTag);
            },
            platform::ControlEventTouchUpInside);
    }
    addObserverForTextField(field);
    return row;
}

void PreferencesEditAccountViewController::viewDidLoad() {
    PreferencesViewController::viewDidLoad();
    setTitle(editAccountText("editProfilePageTitleStringKey"));
    saveButton_ = IntroViewAppearance::whiteTextBarButtonWithTitle(editAccountText("saveButtonTitleStringKey"));
    std::weak_ptr<PreferencesEditAccountViewController> weak =
        std::static_pointer_cast<PreferencesEditAccountViewController>(shared_from_this());
    saveButton_->setAction([weak](platform::BarButtonItem&) {
        if (auto self = weak.lock()) self->handleSaveButton();
    });
    navigationItem().rightBarButtonItem = saveButton_;
    nameRowView_ = makeRow("accountNamePlaceholderTitleStringKey", 1, kNameTag);
    emailRowView_ = makeRow("accountCreateFromEmailTitleStringKey", 5, kEmailTag);
    // The address changes only through the dialog.
    emailRowView_->textField()->setUserInteractionEnabled(false);
    refreshAccounts();
    nameRowView_->textField()->setText(editedAccount_.name.value_or(""));
    emailRowView_->textField()->setText(editedAccount_.emailAddress.value_or(""));
    refreshFinishButtonState();
    // Signed out there is no account to find fault with: empty fields are no error the user made.
    if (!varnelloController()->isLoggedIn()) return;
    refreshErrorIconsForTextField(*nameRowView_->textField());
    refreshErrorIconsForTextField(*emailRowView_->textField());
}

void PreferencesEditAccountViewController::viewWillAppear(bool animated) {
    tableView()->reloadData();
    PreferencesViewController::viewWillAppear(animated);
}

void PreferencesEditAccountViewController::viewDidAppear(bool animated) {
    if (auto selected = tableView()->indexPathForSelectedRow()) tableView()->deselectRowAtIndexPath(*selected, false);
    if (auto parent = tableView()->superview()) tableView()->setFrame(parent->bounds());
    PreferencesViewController::viewDidAppear(animated);
}

void PreferencesEditAccountViewController::refreshAccounts() {
    auto account = varnelloController()->account();
    origAccount_ = account ? VQProposedAccount::initWithAccount(*account) : VQProposedAccount{};
    editedAccount_ = origAccount_;
}

bool PreferencesEditAccountViewController::supportsPasswordChange() {
    auto account = varnelloController()->account();
    return account && account->isPasswordAuthorized;
}

void PreferencesEditAccountViewController::refreshFinishButtonState() {
    if (!saveButton_) return;
    saveButton_->setEnabled(!editedAccount_.isEqual(origAccount_) && isValidName(editedAccount_.name.value_or("")));
    IntroViewAppearance::updateTintColorForBlueBarButton(*saveButton_);
}

platform::TableViewCellPtr PreferencesEditAccountViewController::cellForRowAtIndexPath(platform::TableView& table,
                                                                                       const platform::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifier("prefscell");
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::TableViewCellStyle::Default, "prefscell");
    cell->setBackgroundColor(platform::Color::colorWithWhite(1, 0.15));
    if (auto old = cell->contentView()->viewWithTag(kPreferencesRowTag)) old->removeFromSuperview();
    const auto& row = path.row == 0 ? nameRowView_ : emailRowView_;
    if (!row) return cell;
    row->textField()->setText(path.row == 0 ? editedAccount_.name.value_or("") : editedAccount_.emailAddress.value_or(""));
    row->setFrame(cell->contentView()->bounds());
    addRowToCell(*cell, row);
    if (path.row == 1) cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    return cell;
}

void PreferencesEditAccountViewController::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) {
    table.deselectRowAtIndexPath(path, false);
    if (path.row != 1) return;
    logInternalRowItemTapWithType("accountEditEmail", std::nullopt);
    auto window = VQUWindowViewController::appWideWindowViewController();
    if (!window) return;
    editUsernameAlertViewController_ = std::make_shared<PreferencesEditUsernameViewController>();
    auto self = std::static_pointer_cast<PreferencesEditAccountViewController>(shared_from_this());
    editUsernameAlertViewController_->setDelegate(std::static_pointer_cast<PreferencesEditUsernameViewControllerDelegate>(self));
    window->presentAlertViewController(
        editUsernameAlertViewController_,
        {PreferencesEditUsernameViewController::kWidth, PreferencesEditUsernameViewController::kHeight},
        std::static_pointer_cast<VQUWindowViewControllerAlertDelegate>(self), true, {},
        VQUWindowViewController::CancellationPolicyTapOutside, false);
}

std::optional<double> PreferencesEditAccountViewController::heightForFooterInSection(platform::TableView&, long) {
    return supportsPasswordChange() ? 44 : 0;
}

platform::ViewPtr PreferencesEditAccountViewController::viewForFooterInSection(platform::TableView& table, long) {
    const double height = supportsPasswordChange() ? 44 : 0;
    auto footer = std::make_shared<platform::View>(platform::Rect{0, 0, table.bounds().width(), height});
    footer->setBackgroundColor(platform::Color::clearColor());
    footer->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    if (!supportsPasswordChange()) return footer;
    auto link = UIUnderlinedButton::underlinedButton();
    link->setFrame(footer->bounds());
    link->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    link->setBackgroundColor(platform::Color::clearColor());
    link->setTitle(editAccountText("accountChangePasswordStringKey"), platform::ControlStateNormal);
    link->setTitleColor(platform::Color::colorWithWhite(1, 0.8), platform::ControlStateNormal);
    link->titleLabel()->setTextAlignment(platform::TextAlignment::Center);
    link->titleLabel()->setFont(platform::Font::systemFontOfSize(16));
    std::weak_ptr<PreferencesEditAccountViewController> weak =
        std::static_pointer_cast<PreferencesEditAccountViewController>(shared_from_this());
    link->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto self = weak.lock()) self->handleChangePasswordButton();
        },
        platform::ControlEventTouchUpInside);
    footer->addSubview(link);
    return footer;
}

void PreferencesEditAccountViewController::handleChangePasswordButton() {
    logUIEvent2TapWithType("accountEditChangePasswordButton", std::nullopt);
    if (auto navigation = VarnelloController::sharedInstance()->navigationController())
        navigation->pushViewController(std::make_shared<PreferencesEditPasswordViewController>(), true);
}

void PreferencesEditAccountViewController::handleSaveButton() {
    logUIEvent2TapWithType("accountEditNameSubmit", std::nullopt);
    nameRowView_->textField()->resignFirstResponder();
    focusInputView(nullptr);
    handleDismissPickerSheet();
    showBusyViewWithTitle(editAccountText("accountMsgSavingTitleStringKey"));
    awaitingUpdate_ = varnelloController()->updateWithNewAccountInfo(editedAccount_);
    if (!awaitingUpdate_) displayInfoBannerWithTitle(editAccountText("accountMsgErrorUpdateFailedTitleStringKey"), true);
}

bool PreferencesEditAccountViewController::copyFieldIntoEditedAccount(platform::TextField& field) {
    const std::string text = field.text();
    if (field.tag() == kNameTag)
        editedAccount_.name = text;
    else
        editedAccount_.emailAddress = text;
    return editAccountFieldValid(text, field.tag());
}

void PreferencesEditAccountViewController::setLeftIcon(platform::TextField& field, bool valid, bool error) {
    auto button = std::dynamic_pointer_cast<platform::Button>(field.leftView());
    if (!button || (!valid && !error)) return;
    const long plain = field.tag() == kNameTag ? 1 : 5;
    auto image = editingImageForTag(valid ? plain : plain + 1);
    button->setImage(image, platform::ControlStateNormal);
    button->setImage(image, platform::ControlStateDisabled);
    button->setEnabled(!valid);
}

void PreferencesEditAccountViewController::refreshSuccessIconsForTextField(platform::TextField& field) {
    // An error icon stays while typing until the text is valid again or editing ends.
    setLeftIcon(field, copyFieldIntoEditedAccount(field), false);
}

void PreferencesEditAccountViewController::refreshErrorIconsForTextField(platform::TextField& field) {
    const bool valid = copyFieldIntoEditedAccount(field);
    setLeftIcon(field, valid, true);
    if (!valid) showErrorMessageForFormFieldWithTag(field.tag());
}

void PreferencesEditAccountViewController::showErrorMessageForFormFieldWithTag(long tag) {
    if (tag == kNameTag)
        displayInfoBannerWithTitle(editAccountText("accountRegisterValidationErrorNameStringKey"), true);
    else if (tag == kEmailTag)
        displayInfoBannerWithTitle(editAccountText("accountRegisterValidationErrorEmailStringKey"), true);
}

bool PreferencesEditAccountViewController::textFieldShouldReturn(platform::TextField& field) {
    field.resignFirstResponder();
    refreshFinishButtonState();
    return true;
}

bool PreferencesEditAccountViewController::textFieldShouldEndEditing(platform::TextField& field) {
    refreshErrorIconsForTextField(field);
    return true;
}

void PreferencesEditAccountViewController::textFieldDidChange(platform::TextField& field) {
    refreshSuccessIconsForTextField(field);
    refreshFinishButtonState();
}

void PreferencesEditAccountViewController::dismissEditUsernameViewController(PreferencesEditUsernameViewController& dialog,
                                                                             bool didSubmitRequest) {
    auto window = VQUWindowViewController::appWideWindowViewController();
    std::weak_ptr<PreferencesEditAccountViewController> weak =
        std::static_pointer_cast<PreferencesEditAccountViewController>(shared_from_this());
    if (window)
        window->dismissAlertViewController(std::static_pointer_cast<platform::ViewController>(dialog.shared_from_this()), true,
                                           [weak] {
                                               if (auto self = weak.lock()) self->editUsernameAlertViewController_.reset();
                                           });
    if (!didSubmitRequest) return;
    awaitingEmailChange_ = true;
    startSpinner();
}

void PreferencesEditAccountViewController::editUsernameViewControllerRequestDidNotStart(PreferencesEditUsernameViewController&) {
    displayInfoBannerWithTitle(editAccountText("accountMsgErrorUpdateFailedTitleStringKey"), true);
}

void PreferencesEditAccountViewController::didDismissAlertViewController(const platform::ViewControllerPtr&) {
    VQDLogHelper::sharedVQDLogHelper()->enterFrontPage();
}

void PreferencesEditAccountViewController::startSpinner() {
    if (!spinnerDimContainer_) {
        spinnerDimContainer_ = std::make_shared<platform::View>(view()->bounds());
        spinnerDimContainer_->setBackgroundColor(platform::Color::colorWithWhite(0, 0.7));
        spinnerDimContainer_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
        spinner_ = VQUActivityIndicatorView::activityIndicatorWithStyle(1, platform::Color::colorWithRed(0.8, 0.8, 0.8, 1));
        const platform::Rect bounds = spinnerDimContainer_->bounds();
        platform::Rect frame = spinner_->frame();
        frame.origin = {(bounds.width() - frame.width()) / 2, (bounds.height() - frame.height()) / 2};
        spinner_->setFrame(frame);
        spinner_->setAutoresizingMask(platform::AutoresizingFlexibleLeftMargin | platform::AutoresizingFlexibleTopMargin);
        spinnerDimContainer_->addSubview(spinner_);
        view()->addSubview(spinnerDimContainer_);
    }
    spinner_->startAnimating();
}

void PreferencesEditAccountViewController::stopSpinner() {
    if (spinner_) spinner_->stopAnimating();
    if (spinnerDimContainer_) spinnerDimContainer_->removeFromSuperview();
    spinner_.reset();
    spinnerDimContainer_.reset();
}

void PreferencesEditAccountViewController::accountControllerIsAuthorizedChanged(VQAccountController& controller) {
    if (!VQFRevision::revisionFromAppBundle().isTypeDevelopment()) return;
    if (controller.isAuthorized())
        displayInfoBannerWithTitle("AuthChange: has auth", false);
    else
        displayInfoBannerWithTitle("Auth has been removed", true);
}

void PreferencesEditAccountViewController::varnelloAccountControllerUpdateDidSucceed(VQVarnelloAccountController&, bool success,
                                                                                     const Error&) {
    if (!awaitingUpdate_) return;
    awaitingUpdate_ = false;
    stopSpinner();
    if (!success) {
        logUIEvent2WithType("accountEditEmailFailedToast", "tap");
        displayInfoBannerWithTitle(editAccountText("accountMsgErrorNotSavedTitleStringKey"), true);
        return;
    }
    logUIEvent2WithType("accountEditEmailSuccessfulToast", "tap");
    displayInfoBannerWithTitle(editAccountText("accountMsgSuccessProfileSavedTitleStringKey"), false);
    refreshAccounts();
    refreshFinishButtonState();
    tableView()->reloadData();
}

void PreferencesEditAccountViewController::varnelloAccountControllerChangeEmailDidSucceed(VQVarnelloAccountController&,
                                                                                          bool success, const Error&) {
    if (!awaitingEmailChange_) return;
    awaitingEmailChange_ = false;
    stopSpinner();
    if (!success) {
        logUIEvent2WithType("accountEditEmailFailedToast", "display");
        displayInfoBannerWithTitle(editAccountText("emailChangeFailedText"), true);
        logInternalRowItemDisplayWithType("accountEditEmailError");
        return;
    }
    logInternalRowItemDisplayWithType("accountEditEmailSuccess");
    displayInfoBannerWithTitle(editAccountText("emailChangeSucceededText"), false);
    refreshAccounts();
    refreshFinishButtonState();
    tableView()->reloadData();
}

// The change-password page, which started the change, shows its outcome and pops itself: this
// page stays where it is.
void PreferencesEditAccountViewController::varnelloAccountControllerChangePasswordDidSucceed(VQVarnelloAccountController&, bool,
                                                                                             const Error&) {}
