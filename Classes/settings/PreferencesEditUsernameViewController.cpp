#include "Classes/settings/PreferencesEditUsernameViewController.h"

#include "Classes/account/NSString+Accounts.h"
#include "Classes/account/VQAccount.h"
#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/analytics/VQDLogHelper.h"
#include "Classes/ui/UIViewController+Varnello.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUPaddedTextField.h"
#include "Classes/ui/VQUPageLogging.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

std::string editUsernameText(const std::string& key) { return VQULocalizedString::localizedStringForKey(key); }

std::shared_ptr<platform::Label> editUsernameErrorLabel(platform::Rect frame) {
    auto label = std::make_shared<platform::Label>(frame);
    label->setFont(platform::Font::systemFontOfSize(11));
    label->setTextColor(platform::Color::colorWithRed(0.9, 0.2, 0.15, 1));
    label->setBackgroundColor(platform::Color::clearColor());
    return label;
}

std::shared_ptr<VQUPaddedTextField> editUsernameField(platform::Rect frame) {
    auto field = std::make_shared<VQUPaddedTextField>(frame);
    field->setBorderWidth(1);
    field->setBorderColor(platform::Color::lightGrayColor());
    field->setTextInsets({0, 4, 0, 4});
    field->setFont(platform::Font::systemFontOfSize(15));
    field->setTextColor(VQUIAppearanceFactory::cardSystemColorCardTitle());
    field->setBackgroundColor(VQUIAppearanceFactory::defaultVCBackgroundColor());
    return field;
}

std::shared_ptr<platform::Button> editUsernameBarButton(platform::Rect frame, const std::string& title, bool bold) {
    auto button = std::make_shared<platform::Button>(frame, platform::ButtonType::System);
    button->setTitle(title, platform::ControlStateNormal);
    button->titleLabel()->setFont(bold ? platform::Font::boldSystemFontOfSize(17) : platform::Font::systemFontOfSize(17));
    button->setTitleColor(VQUIAppearanceFactory::globalTintColor(), platform::ControlStateNormal);
    return button;
}

} // namespace

PreferencesEditUsernameViewController::PreferencesEditUsernameViewController() = default;
PreferencesEditUsernameViewController::~PreferencesEditUsernameViewController() = default;

void PreferencesEditUsernameViewController::logEvent(const std::string& element, const std::string& impression) const {
    auto log = VQUPageLogging::current().logUiEvent;
    if (!log) return;
    VQUPageLogging::UiEvent event;
    event.second = true;
    event.pageName = "accountEdit";
    event.uiElement = element;
    event.impression = impression;
    event.positionOnPage = "0";
    event.positionInCard = "0";
    log(event);
}

void PreferencesEditUsernameViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const auto& root = view();
    root->setFrame({0, 0, kWidth, kHeight});
    root->setBackgroundColor(VQUIAppearanceFactory::cardSystemColorCardBackgroundOpaque());
    root->setTintColor(VQUIAppearanceFactory::globalTintColor());

    titleLabel_ = std::make_shared<platform::Label>(platform::Rect{12, 12, kWidth - 24, 22});
    titleLabel_->setFont(platform::Font::boldSystemFontOfSize(17));
    titleLabel_->setTextAlignment(platform::TextAlignment::Center);
    titleLabel_->setTextColor(VQUIAppearanceFactory::cardSystemColorCardTitle());
    titleLabel_->setText(editUsernameText("accountChangeEmailTitleStringKey"));
    emailField_ = editUsernameField({16, 44, kWidth - 32, 30});
    emailField_->setPlaceholder(editUsernameText("accountEmailPlaceholderStringKey"));
    emailErrorLabel_ = editUsernameErrorLabel({16, 75, kWidth - 32, 14});
    passwordField_ = editUsernameField({16, 92, kWidth - 32, 30});
    passwordField_->setPlaceholder(editUsernameText("accountCurrentPasswordStringKey"));
    passwordField_->setSecureTextEntry(true);
    passwordErrorLabel_ = editUsernameErrorLabel({16, 123, kWidth - 32, 14});

    checkBoxImageView_ = std::make_shared<platform::ImageView>(platform::Rect{16, 142, 18, 18});
    checkBoxImageView_->setBorderWidth(1);
    checkBoxImageView_->setBorderColor(platform::Color::lightGrayColor());
    checkBoxImageView_->setContentMode(platform::ContentMode::Center);
    showPasswordLabel_ = std::make_shared<platform::Label>(platform::Rect{42, 142, kWidth - 58, 18});
    showPasswordLabel_->setFont(platform::Font::systemFontOfSize(14));
    showPasswordLabel_->setTextColor(VQUIAppearanceFactory::cardSystemColorCardSubtitle());
    showPasswordLabel_->setText(editUsernameText("accountShowPasswordStringKey"));
    checkBoxButton_ = std::make_shared<platform::Button>(platform::Rect{12, 138, kWidth - 24, 26}, platform::ButtonType::Custom);

    auto separator = std::make_shared<platform::View>(platform::Rect{0, kHeight - 44.5, kWidth, 0.5});
    separator->setBackgroundColor(VQUIAppearanceFactory::cardSystemColorDefaultRowSeparator());
    auto middle = std::make_shared<platform::View>(platform::Rect{kWidth / 2, kHeight - 44, 0.5, 44});
    middle->setBackgroundColor(VQUIAppearanceFactory::cardSystemColorDefaultRowSeparator());
    cancelButton_ =
        editUsernameBarButton({0, kHeight - 44, kWidth / 2, 44}, editUsernameText("generalCancelButtonTitleStringKey"), false);
    saveButton_ =
        editUsernameBarButton({kWidth / 2, kHeight - 44, kWidth / 2, 44}, editUsernameText("saveButtonTitleStringKey"), true);

    for (const platform::ViewPtr& child : std::initializer_list<platform::ViewPtr>{
             titleLabel_, emailField_, emailErrorLabel_, passwordField_, passwordErrorLabel_, checkBoxImageView_,
             showPasswordLabel_, checkBoxButton_, separator, middle, cancelButton_, saveButton_})
        root->addSubview(child);

    std::weak_ptr<PreferencesEditUsernameViewController> weak =
        std::static_pointer_cast<PreferencesEditUsernameViewController>(shared_from_this());
    auto on = [this, weak](const std::shared_ptr<platform::Button>& button,
                           void (PreferencesEditUsernameViewController::*action)()) {
        button->addTarget(
            this,
            [weak, action](platform::Control&) {
                if (auto self = weak.lock()) ((*self).*action)();
            },
            platform::ControlEventTouchUpInside);
    };
    on(checkBoxButton_, &PreferencesEditUsernameViewController::showPasswordButtonAction);
    on(cancelButton_, &PreferencesEditUsernameViewController::cancelButtonAction);
    on(saveButton_, &PreferencesEditUsernameViewController::saveButtonAction);
    auto self = std::static_pointer_cast<platform::TextFieldDelegate>(
        std::static_pointer_cast<PreferencesEditUsernameViewController>(shared_from_this()));
    emailField_->setDelegate(self);
    passwordField_->setDelegate(self);

    varnelloAccountController_ = std::make_shared<VQVarnelloAccountController>();
    if (auto account = varnelloAccountController_->account()) emailField_->setText(account->emailAddress.value_or(""));
    // Texts still holding string-table keys take their translations.
    localizeXIB(*this);
}

void PreferencesEditUsernameViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    emailField_->becomeFirstResponder();
    VQDLogHelper::sharedVQDLogHelper()->enterPage("accountEditEmail");
}

bool PreferencesEditUsernameViewController::textFieldShouldEndEditing(platform::TextField& field) {
    if (&field == emailField_.get())
        (void)validateAndUpdateEmailErrorMessageLabel();
    else if (&field == passwordField_.get())
        (void)validateAndUpdatePasswordErrorMessageLabel();
    return true;
}

bool PreferencesEditUsernameViewController::textFieldShouldReturn(platform::TextField& field) {
    if (&field == emailField_.get())
        passwordField_->becomeFirstResponder();
    else if (&field == passwordField_.get())
        submitUsernameChange();
    return true;
}

void PreferencesEditUsernameViewController::showPasswordButtonAction() {
    showingPassword_ = !showingPassword_;
    passwordField_->setSecureTextEntry(!showingPassword_);
    passwordField_->setNeedsDisplay();
    const bool shown = showingPassword_;
    auto box = checkBoxImageView_;
    platform::View::transitionWithView(
        box, 0.1, 0, [box, shown] { box->setImage(shown ? platform::Image::imageNamed("checkMark") : nullptr); });
}

void PreferencesEditUsernameViewController::cancelButtonAction() {
    logEvent("accountEditEmailCancel", "tap");
    if (auto delegate = delegate_.lock()) delegate->dismissEditUsernameViewController(*this, false);
}

void PreferencesEditUsernameViewController::saveButtonAction() {
    logEvent("accountEditEmailSubmit", "tap");
    submitUsernameChange();
}

void PreferencesEditUsernameViewController::submitUsernameChange() {
    if (!validateAndUpdateEmailErrorMessageLabel() || !validateAndUpdatePasswordErrorMessageLabel()) return;
    const bool started = varnelloAccountController_->changeEmail(emailField_->text(), passwordField_->text());
    auto delegate = delegate_.lock();
    if (!delegate) return;
    delegate->dismissEditUsernameViewController(*this, started);
    if (!started) delegate->editUsernameViewControllerRequestDidNotStart(*this);
}

bool PreferencesEditUsernameViewController::validateAndUpdateEmailErrorMessageLabel() {
    const bool valid = isValidEmail(emailField_->text());
    emailErrorLabel_->setText(valid ? "" : editUsernameText("accountRegisterValidationErrorEmailStringKey"));
    return valid;
}

bool PreferencesEditUsernameViewController::validateAndUpdatePasswordErrorMessageLabel() {
    const bool valid = isValidPassword(passwordField_->text());
    passwordErrorLabel_->setText(valid ? "" : editUsernameText("accountRegisterValidationErrorPasswordStringKey"));
    return valid;
}
