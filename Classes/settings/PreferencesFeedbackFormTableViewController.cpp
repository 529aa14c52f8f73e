#include "Classes/settings/PreferencesFeedbackFormTableViewController.h"
#include "Classes/settings/FeedbackFormFieldCell.h"

#include "Classes/account/NSString+Accounts.h"
#include "Classes/account/VQVarnelloAccount.h"
#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/net/VQDGrabberOperation.h"
#include "Classes/net/VQDUserAgent.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/recognition/VQSearchResultHandler.h"
#include "Classes/settings/PreferencesPrivacyLegalViewController.h"
#include "Classes/settings/PreferencesSettingsHooks.h"
#include "Classes/settings/PreferencesViewController.h"
#include "Classes/settings/VQDMultiPartPostBodyGenerator.h"
#include "Classes/ui/LoggingManager.h"
#include "Classes/ui/NSString+VQ_HTML.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUSubjectSelectionNavigationController.h"
#include "Classes/ui/VQUToast.h"
#include "VQQuillo/VQAuthenticationManager.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/CredentialStore.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace {

std::string formText(const std::string& key) { return VQULocalizedString::localizedStringForKey(key); }
platform::ColorPtr formColour(const char* hex) { return appearanceColorCache()->colorWithRGBAHex(hex); }
platform::FontPtr formFont(double size) { return platform::Font::fontWithName("HelveticaNeue", size); }

void formApplyNormalBorder(platform::View& view) {
    view.setBorderColor(formColour("333333"));
    view.setBackgroundColor(platform::Color::clearColor());
}

void formApplyErrorBorder(platform::View& view) {
    view.setBorderColor(formColour("AC0820"));
    view.setBackgroundColor(formColour("333333"));
}

std::mutex& formCredentialMutex() {
    static std::mutex mutex;
    return mutex;
}
std::optional<std::pair<std::string, std::string>>& formCredentialOverride() {
    static std::optional<std::pair<std::string, std::string>> value;
    return value;
}

std::optional<std::string> formEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::optional<std::string>(value) : std::nullopt;
}

// The client ID and key: the process's override, else a test client's (a local service's) given
// in the environment, as the voice assistant takes them, else the credential store; none when unset.
std::optional<std::pair<std::string, std::string>> formClientCredentials() {
    {
        std::lock_guard lock(formCredentialMutex());
        if (formCredentialOverride()) return formCredentialOverride();
    }
    if (auto id = formEnvironment("QUILLO_CLIENT_ID"), key = formEnvironment("QUILLO_CLIENT_KEY"); id && key)
        return std::make_pair(*id, *key);
    auto& store = platform::CredentialStore::shared();
    auto id = store.secretForKey(PreferencesFeedbackFormTableViewController::kClientIDCredentialKey);
    auto key = store.secretForKey(PreferencesFeedbackFormTableViewController::kClientKeyCredentialKey);
    if (!id || !key || !*id || !*key || (*id)->empty() || (*key)->empty()) return std::nullopt;
    return std::make_pair((*id)->reveal(), (*key)->reveal());
}

std::string formLowerUUID() {
    std::string text = platform::UUID().UUIDString();
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The host of "scheme://host[:port]/...", brackets kept for IPv6; no user information is accepted.
std::string formURLHost(const std::string& url) {
    const auto start = url.find("://");
    if (start == std::string::npos) return {};
    std::string authority = url.substr(start + 3, url.find_first_of("/?#", start + 3) - (start + 3));
    if (authority.find('@') != std::string::npos) return {};
    if (!authority.empty() && authority.front() == '[') return authority.substr(0, authority.find(']') + 1);
    return authority.substr(0, authority.find(':'));
}

} // namespace

PreferencesFeedbackFormTableViewController::PreferencesFeedbackFormTableViewController() {
    nameLabel_ = titleLabel("feedbackFormName");
    emailLabel_ = titleLabel("feedbackFormEmail");
    subjectLabel_ = titleLabel("feedbackFormSubject");
    messageLabel_ = titleLabel("feedbackFormMessage");
    nameTextField_ = makeField("feedbackFormNamePlaceholderText");
    emailTextField_ = makeField("feedbackFormEmailPlaceholderText");
    subjectButton_ = platform::Button::buttonWithType(platform::ButtonType::System);
    downChevron_ = std::make_shared<platform::ImageView>(platform::Image::imageNamed("downChevron"));
    messageTextView_ = std::make_shared<platform::TextView>(platform::Rect{0, 0, 280, 100});
    includeLogInfoView_ = std::make_shared<FeedbackFormIncludeLogInfoView>(platform::Rect{0, 0, 280, 40});
    privacyPolicyButton_ = platform::Button::buttonWithType(platform::ButtonType::System);
    static const std::pair<const char*, const char*> hints[] = {
        {"feedbackFormSubjectTroubleLoggingIn", "feedbackFormWhatsWrongHint"},
        {"feedbackFormSubjectDeleteAccount", "feedbackFormDeleteVQAccount"},
        {"feedbackFormSubjectWrongSongIdentified", "feedbackFormIncorrectIdentifiedSongHint"},
        {"feedbackFormSubjectIncorrectLyrics", "feedbackFormIncorrectLyricsHint"},
        {"feedbackFormSubjectOtherIncorrectInformation", "feedbackFormWhatsWrongHint"},
        {"feedbackFormSubjectBugReport", "feedbackFormWhatsWrongHint"},
        {"feedbackFormSubjectFeatureRequest", "feedbackFormShareIdeasHint"},
        {"feedbackFormSubjectGeneralFeedback", "feedbackFormProvideFeedbackHint"},
    };
    for (const auto& [subject, hint] : hints) subjectHintDictionary_[formText(subject)] = formText(hint);
}

PreferencesFeedbackFormTableViewController::~PreferencesFeedbackFormTableViewController() {
    if (operation_) operation_->cancel();
    if (toastTimer_) toastTimer_->cancel();
}

std::shared_ptr<VQULabelWithEdgeInsets> PreferencesFeedbackFormTableViewController::titleLabel(const std::string& key) {
    auto label = std::make_shared<VQULabelWithEdgeInsets>(platform::Rect{0, 0, 280, 40});
    label->setText(formText(key));
    label->setEdgeInsets({12, 0, 0, 0});
    label->setFont(platform::Font::fontWithName("HelveticaNeue-Medium", 12));
    label->setTextColor(formColour("999999"));
    return label;
}

std::shared_ptr<VQUValidatingTextField> PreferencesFeedbackFormTableViewController::makeField(const std::string& placeholderKey) {
    auto field = VQUValidatingTextField::create();
    field->setTextFieldPlaceholderText(placeholderKey);
    field->setTextFieldPlaceholderTextColor(formColour("666666"));
    field->textField()->setFont(formFont(14));
    field->textField()->setTextColor(formColour("F2F2F2"));
    field->setValidTextBorderBackgroundColor(formColour("333333"));
    return field;
}

std::vector<SubjectTreeNode> PreferencesFeedbackFormTableViewController::subjectTree() {
    const auto leaf = [](const char* key) { return SubjectTreeNode{formText(key), std::nullopt}; };
    return {
        {formText("feedbackFormSubjectAccountIssues"),
         std::vector<SubjectTreeNode>{leaf("feedbackFormSubjectTroubleLoggingIn"), leaf("feedbackFormSubjectDeleteAccount")}},
        {formText("feedbackFormSubjectIncorrectInformation"),
         std::vector<SubjectTreeNode>{leaf("feedbackFormSubjectWrongSongIdentified"), leaf("feedbackFormSubjectIncorrectLyrics"),
                                      leaf("feedbackFormSubjectOtherIncorrectInformation")}},
        leaf("feedbackFormSubjectBugReport"),
        leaf("feedbackFormSubjectFeatureRequest"),
        leaf("feedbackFormSubjectGeneralFeedback"),
    };
}

void PreferencesFeedbackFormTableViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    auto self = std::static_pointer_cast<PreferencesFeedbackFormTableViewController>(shared_from_this());
    includeLogInfoView_->setDelegate(std::static_pointer_cast<FeedbackFormIncludeLogInfoViewDelegate>(self));
    subjectValidatingView_ = std::make_shared<FeedbackFormInputValidatingView>(subjectButton_);
    subjectValidatingView_->setContentViewHeight(40);
    messageValidatingView_ = std::make_shared<FeedbackFormInputValidatingView>(messageTextView_);
    messageValidatingView_->setContentViewHeight(100);

    setTitle(VQULocalizedString::feedbackFormTitle());
    tableView_ = std::make_shared<platform::TableView>(view()->bounds(), platform::TableViewStyle::Plain);
    tableView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    tableView_->setBackgroundColor(formColour("222222"));
    tableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(std::static_pointer_cast<platform::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(self));
    view()->addSubview(tableView_);

    std::weak_ptr<PreferencesFeedbackFormTableViewController> weak = self;
    const auto call = [weak](void (PreferencesFeedbackFormTableViewController::*method)()) {
        return [weak, method](auto&&...) {
            if (auto shown = weak.lock()) ((*shown).*method)();
        };
    };
    sendBarButtonItem_ =
        std::make_shared<platform::BarButtonItem>(formText("feedbackFormSend"), platform::BarButtonItem::Style::Done,
                                                  call(&PreferencesFeedbackFormTableViewController::sendButtonTapped));
    sendBarButtonItem_->setEnabled(false);
    navigationItem().rightBarButtonItem = sendBarButtonItem_;
    LOG_GAEvent_UiEvent::logPageName(platform::Value(kPageIdentity), platform::Value("userFeedbackSubmit"),
                                     platform::Value("display"));
    navigationItem().leftBarButtonItem = std::make_shared<platform::BarButtonItem>(
        formText("generalCancelButtonTitleStringKey"), platform::BarButtonItem::Style::Done,
        call(&PreferencesFeedbackFormTableViewController::cancelButtonTapped));

    messageTextView_->setDelegate(std::static_pointer_cast<platform::TextViewDelegate>(self));
    nameTextField_->setDelegate(std::static_pointer_cast<VQUValidatingTextFieldDelegate>(self));
    emailTextField_->setDelegate(std::static_pointer_cast<VQUValidatingTextFieldDelegate>(self));

    emailTextField_->setInvalidTextBorderColor(formColour("AC0820"));
    emailTextField_->setValidationErrorText("createSignInInvalidEmail");

    subjectButton_->setTitle(formText("feedbackFormSelectSubject"), platform::ControlStateNormal);
    subjectButton_->setTitleColor(formColour("666666"), platform::ControlStateNormal);
    subjectButton_->setTitleEdgeInsets({0, 12, 0, 0});
    subjectButton_->setContentHorizontalAlignment(platform::ControlContentHorizontalAlignment::Left);
    subjectButton_->titleLabel()->setFont(formFont(14));
    subjectButton_->setCornerRadius(4);
    subjectButton_->setBorderWidth(1);
    subjectButton_->setBorderColor(formColour("333333"));
    subjectButton_->setClipsToBounds(true);
    subjectButton_->setBackgroundColor(formColour("333333"));
    subjectButton_->addTarget(this, call(&PreferencesFeedbackFormTableViewController::subjectButtonTapped),
                              platform::ControlEventTouchUpInside);
    // The arrow keeps 6 points to the button's trailing edge and its vertical centre as the row resizes.
    subjectButton_->setFrame({0, 0, 280, 40});
    downChevron_->sizeToFit();
    const platform::Size arrow = downChevron_->bounds().size;
    downChevron_->setFrame({280 - 6 - arrow.width, (40 - arrow.height) / 2, arrow.width, arrow.height});
    downChevron_->setAutoresizingMask(platform::AutoresizingFlexibleLeftMargin | platform::AutoresizingFlexibleTopMargin |
                                      platform::AutoresizingFlexibleBottomMargin);
    subjectButton_->addSubview(downChevron_);

    messageTextView_->setBackgroundColor(formColour("333333"));
    messageTextView_->setText(formText("feedbackFormMessagePlaceholderText"));
    auto inset = messageTextView_->textContainerInset();
    inset.left = 8;
    messageTextView_->setTextContainerInset(inset);
    messageTextView_->setTextColor(formColour("666666"));
    messageTextView_->setFont(formFont(14));
    messageTextView_->setCornerRadius(4);
    messageTextView_->setBorderWidth(1);
    messageTextView_->setBorderColor(formColour("333333"));
    messageTextView_->setClipsToBounds(true);
    messageTextView_->setTintColor(formColour("fb9a34"));

    privacyPolicyButton_->addTarget(this, call(&PreferencesFeedbackFormTableViewController::privacyPolicyButtonTapped),
                                    platform::ControlEventTouchUpInside);

    // Last: a text set in code is judged at once, and the judgement reloads the table, whose
    // rows must have their views ready.
    auto account = VQVarnelloAccountController().account();
    nameTextField_->textField()->setText(account && account->name ? *account->name : "");
    emailTextField_->textField()->setText(account && account->emailAddress ? *account->emailAddress : "");
}

// The table starts below the navigation bar, which the content runs under.
void PreferencesFeedbackFormTableViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    PreferencesViewController::insetBetweenBars(*tableView_, *this);
}

void PreferencesFeedbackFormTableViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    // A closed form neither posts on nor shows a toast.
    if (operation_) operation_->cancel();
    operation_.reset();
    if (toastTimer_) toastTimer_->cancel();
    toastTimer_.reset();
    if (toast_) toast_->removeFromSuperview();
    toast_.reset();
}

platform::ViewPtr PreferencesFeedbackFormTableViewController::rowView(ContactUsRow row) {
    switch (row) {
    case ContactUsRow::name: return nameLabel_;
    case ContactUsRow::nameTextField: return nameTextField_;
    case ContactUsRow::email: return emailLabel_;
    case ContactUsRow::emailTextField: return emailTextField_;
    case ContactUsRow::subject: return subjectLabel_;
    case ContactUsRow::subjectButton: return subjectValidatingView_;
    case ContactUsRow::message: return messageLabel_;
    case ContactUsRow::messageTextView: return messageValidatingView_;
    case ContactUsRow::includeLog: return includeLogInfoView_;
    default: return privacyPolicyButton_;
    }
}

platform::TableViewCellPtr
PreferencesFeedbackFormTableViewController::cellForRowAtIndexPath(platform::TableView& table,
                                                                  const platform::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<FeedbackFormFieldCell>(table.dequeueReusableCellWithIdentifier("FormCell"));
    if (!cell) cell = std::make_shared<FeedbackFormFieldCell>(platform::TableViewCellStyle::Default, "FormCell");
    cell->textLabel()->setText("");
    cell->setFormFieldView(nullptr);
    cell->setSeparatorInset({0, 20, 0, 20});
    cell->contentView()->setBackgroundColor(formColour("222222"));
    cell->setBackgroundColor(formColour("222222"));
    const auto row = static_cast<ContactUsRow>(indexPath.row);
    if (row == ContactUsRow::privacyPolicy) {
        cell->textLabel()->setFont(formFont(14));
        cell->textLabel()->setAttributedText(
            vq_attributedStringFromSimpleHTMLWithBaseFont(formText("feedbackFormPrivacyPolicy"), formFont(14)));
        cell->textLabel()->setTextColor(formColour("F2F2F2"));
        cell->textLabel()->setTextAlignment(platform::TextAlignment::Center);
        cell->textLabel()->setNumberOfLines(0);
    } else {
        cell->textLabel()->setTextAlignment(platform::TextAlignment::Left);
    }
    cell->setFormFieldView(rowView(row));
    return cell;
}

std::optional<double> PreferencesFeedbackFormTableViewController::heightForRowAtIndexPath(platform::TableView& table,
                                                                                          const platform::IndexPath& indexPath) {
    const platform::Size fit{std::max(0.0, table.bounds().width() - 40), 1000};
    switch (static_cast<ContactUsRow>(indexPath.row)) {
    case ContactUsRow::emailTextField: return emailTextField_->intrinsicHeight();
    case ContactUsRow::subjectButton: return subjectValidatingView_ ? subjectValidatingView_->sizeThatFits(fit).height : 45;
    case ContactUsRow::messageTextView: return messageValidatingView_ ? messageValidatingView_->sizeThatFits(fit).height : 105;
    default: return 40;
    }
}

bool PreferencesFeedbackFormTableViewController::isFormValid() const {
    const std::string& email = emailTextField_->textField()->text();
    if (email.empty() || emailTextField_->isShowingError()) return false;
    const std::string& message = messageTextView_->text();
    if (userMessageInput_.empty() && message != formText("feedbackFormDeleteVQAccount")) return false;
    if (message == formText("feedbackFormMessagePlaceholderText")) return false;
    return subjectButton_->currentTitle() != formText("feedbackFormSelectSubject");
}

void PreferencesFeedbackFormTableViewController::refreshSend() {
    if (sendBarButtonItem_) sendBarButtonItem_->setEnabled(isFormValid() && !operation_);
}

bool PreferencesFeedbackFormTableViewController::isTextValidWithValidatingTextField(VQUValidatingTextField& field) {
    if (&field != emailTextField_.get()) return true;
    std::string text = field.textField()->text();
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    const bool valid = isValidEmail(text);
    // The answer shows only after this returns, so Send is refreshed with it afterwards too.
    refreshSend();
    return valid;
}

void PreferencesFeedbackFormTableViewController::validationStatusChangedWithValidatingTextField(VQUValidatingTextField&) {
    refreshSend();
    if (tableView_) tableView_->reloadData();
}

void PreferencesFeedbackFormTableViewController::returnKeyTappedWithValidatingTextField(VQUValidatingTextField& field) {
    if (&field == nameTextField_.get())
        (void)emailTextField_->textField()->becomeFirstResponder();
    else if (&field == emailTextField_.get())
        (void)messageTextView_->becomeFirstResponder();
}

bool PreferencesFeedbackFormTableViewController::textViewShouldChangeTextInRange(platform::TextView& view, platform::TextRange,
                                                                                 const std::string& replacement) {
    if (replacement != "\n") return true;
    view.resignFirstResponder();
    return false;
}

void PreferencesFeedbackFormTableViewController::textViewDidBeginEditing(platform::TextView& view) {
    if (!platform::sameColor(view.textColor(), formColour("666666"))) return;
    view.setText("");
    view.setTextColor(formColour("F2F2F2"));
    formApplyNormalBorder(view);
    messageValidatingView_->invalidMessageLabel()->setText("");
}

void PreferencesFeedbackFormTableViewController::textViewDidEndEditing(platform::TextView& view) {
    if (view.text().empty()) {
        auto hint = subjectHintDictionary_.find(subjectButton_->currentTitle());
        view.setText(hint != subjectHintDictionary_.end() ? hint->second : formText("feedbackFormMessagePlaceholderText"));
        view.setTextColor(formColour("666666"));
        formApplyErrorBorder(view);
        messageValidatingView_->invalidMessageLabel()->setText(formText("feedbackFormEnterShortMessage"));
    }
    refreshSend();
    if (tableView_) tableView_->reloadData();
}

void PreferencesFeedbackFormTableViewController::subjectButtonTapped() {
    auto chooser = std::make_shared<VQUSubjectSelectionViewController>(formText("feedbackFormSelectSubject"), subjectTree());
    auto navigation = VQUSubjectSelectionNavigationController::initWithRootViewController(chooser);
    auto sheet = VQUCustomViewSheetViewController::initWithCustomViewController(navigation);
    sheet->setDelegate(std::dynamic_pointer_cast<VQUCustomViewSheetViewControllerDelegate>(shared_from_this()));
    presentViewController(sheet, true);
}

void PreferencesFeedbackFormTableViewController::takeSubject(const std::optional<platform::Value>& returned) {
    if (returned && returned->isString()) {
        const std::string subject = returned->string();
        subjectButton_->setTitle(subject, platform::ControlStateNormal);
        subjectButton_->setTitleColor(formColour("F2F2F2"), platform::ControlStateNormal);
        formApplyNormalBorder(*subjectButton_);
        subjectValidatingView_->invalidMessageLabel()->setText("");
        if (userMessageInput_.empty()) {
            if (subject == formText("feedbackFormSubjectDeleteAccount")) {
                messageTextView_->setTextColor(formColour("F2F2F2"));
                formApplyNormalBorder(*messageTextView_);
                messageValidatingView_->invalidMessageLabel()->setText("");
            } else {
                messageTextView_->setTextColor(formColour("666666"));
            }
            auto hint = subjectHintDictionary_.find(subject);
            messageTextView_->setText(hint != subjectHintDictionary_.end() ? hint->second : "");
        }
        refreshSend();
    } else if (subjectButton_->currentTitle() == formText("feedbackFormSelectSubject")) {
        formApplyErrorBorder(*subjectButton_);
        subjectValidatingView_->invalidMessageLabel()->setText(formText("feedbackFormPleaseSelectSubject"));
    }
    if (tableView_)
        (void)tableView_->reloadRowsAtIndexPaths({{0, static_cast<long>(ContactUsRow::subjectButton)}},
                                                 platform::TableViewRowAnimation::Fade);
}

void PreferencesFeedbackFormTableViewController::cancelButtonTapped() { dismissViewControllerAnimated(true); }

void PreferencesFeedbackFormTableViewController::privacyPolicyButtonTapped() {
    LOG_GAEvent_UiEvent::logPageName(platform::Value(kPageIdentity), platform::Value("accountTermsAndPrivacyLink"),
                                     platform::Value("tap"));
    class LegalLinksDelegate : public platform::AlertViewDelegate {
    public:
        explicit LegalLinksDelegate(std::weak_ptr<PreferencesFeedbackFormTableViewController> form) : form_(std::move(form)) {}
        void alertViewDidDismissWithButtonIndex(platform::AlertView&, long index) override {
            auto form = form_.lock();
            if (!form || index < 1) return;
            form->presentWebPage(index == 1 ? PreferencesPrivacyLegalViewController::privacyPolicyURL()
                                            : PreferencesPrivacyLegalViewController::endUserAgreementURL());
        }

    private:
        std::weak_ptr<PreferencesFeedbackFormTableViewController> form_;
    };
    auto delegate = std::make_shared<LegalLinksDelegate>(
        std::static_pointer_cast<PreferencesFeedbackFormTableViewController>(shared_from_this()));
    const std::string cancel = formText("generalCancelButtonTitleStringKey");
    auto sheet = std::make_shared<platform::AlertView>(
        "", "", delegate, &cancel,
        std::vector<std::string>{formText("accountRegistrationPrivayPolicyButtonTitleStringKey"),
                                 formText("gdprEndUserLicenseAgreement")});
    sheet->setAttachedObject("legalLinksDelegate", delegate);
    sheet->show();
}

void PreferencesFeedbackFormTableViewController::presentWebPage(const std::string& url) {
    auto& hooks = PreferencesSettingsHooks::current();
    if (!hooks.makeBrowser) return;
    auto page = hooks.makeBrowser(url, "");
    if (!page) return;
    auto navigation = platform::NavigationController::withRootViewController(page);
    std::weak_ptr<platform::ViewController> weakNavigation = navigation;
    page->navigationItem().rightBarButtonItem = std::make_shared<platform::BarButtonItem>(
        formText("generalDoneButtonTitleStringKey"), platform::BarButtonItem::Style::Plain,
        [weakNavigation](platform::BarButtonItem&) {
            if (auto shown = weakNavigation.lock()) shown->dismissViewControllerAnimated(true);
        });
    navigation->setModalPresentationStyle(platform::ModalPresentationStyle::FormSheet);
    presentViewController(navigation, true);
}

std::string PreferencesFeedbackFormTableViewController::defaultUserID() {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    auto stored = defaults.stringForKey(kDefaultUserIDKey);
    if (stored && !stored->empty()) return *stored;
    const std::string made = platform::UUID().UUIDString();
    defaults.setObject(platform::Value(made), kDefaultUserIDKey);
    (void)defaults.synchronize();
    return made;
}

bool PreferencesFeedbackFormTableViewController::isAllowedFeedbackURL(const std::string& url) {
    auto parsed = platform::URL::URLWithString(url);
    if (!parsed) return false;
    if (parsed->scheme() == "https") return true;
    const std::string host = formURLHost(url);
    return parsed->scheme() == "http" && (host == "127.0.0.1" || host == "localhost" || host == "[::1]");
}

std::string PreferencesFeedbackFormTableViewController::feedbackURL() {
    if (auto service = VQServerHosts::serviceOverride()) {
        const std::string local = std::string("http://") + *service + kFeedbackPath;
        return isAllowedFeedbackURL(local) ? local : std::string("https://") + *service + kFeedbackPath;
    }
    return std::string("https://") + kDefaultHost + kFeedbackPath;
}

void PreferencesFeedbackFormTableViewController::setClientCredentialsOverride(
    std::optional<std::pair<std::string, std::string>> idAndKey) {
    std::lock_guard lock(formCredentialMutex());
    formCredentialOverride() = std::move(idAndKey);
}

void PreferencesFeedbackFormTableViewController::sendButtonTapped() { sendFeedbackForm(); }

void PreferencesFeedbackFormTableViewController::sendFeedbackForm() {
    if (emailTextField_->textField()->isFirstResponder()) emailTextField_->textField()->resignFirstResponder();
    if (messageTextView_->isFirstResponder()) messageTextView_->resignFirstResponder();
    if (!isFormValid() || operation_) {
        if (!operation_) outcome_ = Outcome::Refused;
        refreshSend();
        return;
    }
    outcome_ = Outcome::None;
    LOG_GAEvent_UiEvent::logPageName(platform::Value(kPageIdentity), platform::Value("userFeedbackSubmit"),
                                     platform::Value("tap"));

    const std::string userAgent = VQDUserAgent::sharedVQDUserAgent().userAgentString();
    std::string message = messageTextView_->text();
    message += "\r\n\r\nuser_agent: " + userAgent;
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    if (auto search = defaults.objectForKey(kOMRSearchIdDefaultsKey); !search.isNull())
        message += "\n\nlast_search_id: " + defaults.stringForKey(kOMRSearchIdDefaultsKey).value_or("");
    for (const auto& [key, value] : extraInfo_) message += "\n\n" + key + ": " + value;

    // A fresh boundary per post, drawn again in the unlikely case a part holds it.
    std::optional<VQDMultiPartPostBodyGenerator> generator;
    for (;;) {
        generator.emplace(formLowerUUID());
        generator->addFieldPart("name", nameTextField_->textField()->text(), "name");
        generator->addFieldPart("email", emailTextField_->textField()->text(), "name");
        generator->addFieldPart("subject", subjectButton_->currentTitle(), "name");
        generator->addFieldPart("message", message, "name");
        if (includeLogsInPostBody_) {
            generator->addFilePart(platform::FileLocations::temporaryDirectory() / "ios_logs.txt");
            generator->addFilePart(platform::FileLocations::temporaryDirectory() / "watch_logs.txt");
        }
        if (!generator->boundaryOccursInParts()) break;
    }

    const auto credentials = formClientCredentials();
    const std::string url = feedbackURL();
    if (!credentials || !isAllowedFeedbackURL(url)) {
        failure(credentials ? "insecure endpoint" : "no client credentials");
        return;
    }
    auto controller = VQVarnelloAccountController();
    std::string userID;
    if (controller.isLoggedIn())
        if (auto account = std::dynamic_pointer_cast<VQVarnelloAccount>(controller.account()); account && account->userID)
            userID = *account->userID;
    if (userID.empty()) userID = defaultUserID();

    auto authentication = VQAuthenticationManager::instance();
    const auto seconds = static_cast<std::uint64_t>(std::floor(platform::Clock::current()->now().timeIntervalSince1970()));
    auto signed_ = authentication->authenticationHeadersForRequestID(authentication->requestID(), userID, credentials->first,
                                                                     credentials->second, std::to_string(seconds));
    if (!signed_) {
        failure("the request could not be signed");
        return;
    }
    // The grabber sets the application's User-Agent itself; handing it again would double it.
    PeravoGrabber::Headers headers = {{"Content-Type", "multipart/form-data; boundary=" + generator->boundaryString()}};
    for (const auto& header : *signed_) headers.push_back(header);

    operation_ = VQDGrabberOperation::initWithURLPostBody(url, generator->generateBody(), headers);
    std::weak_ptr<VQDGrabberOperation> weakOperation = operation_;
    auto self = std::static_pointer_cast<PreferencesFeedbackFormTableViewController>(shared_from_this());
    operation_->setCompletionBlock([weakOperation, self] { self->handleFeedbackResponse(weakOperation); });
    refreshSend();
    VQDGrabberOperation::operationQueue()->addOperation(operation_);
}

void PreferencesFeedbackFormTableViewController::failure(const std::string& status) {
    outcome_ = Outcome::Refused;
    showConfirmation(formText("feedbackFormFailureConfirmationMessage"), nullptr);
    LoggingManager::userLog("Feedback form error: " + status);
}

void PreferencesFeedbackFormTableViewController::handleFeedbackResponse(const std::weak_ptr<VQDGrabberOperation>& weakOperation) {
    auto operation = weakOperation.lock();
    // Only the running post speaks: a cancelled or superseded one ends quietly.
    if (!operation || operation != operation_) return;
    operation_.reset();
    refreshSend();
    lastResponseStatus_ = operation->responseStatus();
    const std::string status = "Optional(" + std::to_string(operation->responseStatus()) + ")";
    if (operation->isCancelled() || operation->responseStatus() != 200) {
        failure(status);
        return;
    }
    const auto& data = operation->responseData();
    outcome_ = Outcome::Unanswered;
    if (!data) return;
    auto json = platform::JSONSerialization::JSONObjectWithData(*data);
    if (!json) return;
    const bool success = json->isDictionary() && json->dictionary().count("success") &&
                         json->dictionary().at("success").isBool() && json->dictionary().at("success").boolValue();
    if (!success) {
        failure(status);
        return;
    }
    outcome_ = Outcome::Sent;
    std::weak_ptr<PreferencesFeedbackFormTableViewController> weak =
        std::static_pointer_cast<PreferencesFeedbackFormTableViewController>(shared_from_this());
    showConfirmation(formText("feedbackFormSuccessConfirmationMessage"), [weak] {
        if (auto self = weak.lock()) self->dismissViewControllerAnimated(true);
        LoggingManager::userLog("Feedback form: Successful submission");
    });
}

void PreferencesFeedbackFormTableViewController::showConfirmation(const std::string& message, std::function<void()> completion) {
    if (toastTimer_) toastTimer_->cancel();
    if (toast_) toast_->removeFromSuperview();
    toast_ = VQUToast::initWithText(message);
    toast_->setFrame(view()->bounds());
    toast_->tableView()->setFrame({(view()->bounds().width() - VQUToast::kWidth) / 2,
                                   (view()->bounds().height() - VQUToast::kHeight) / 2, VQUToast::kWidth, VQUToast::kHeight});
    toast_->setAlpha(0);
    view()->addSubview(toast_);
    auto shown = toast_;
    platform::View::animateWithDuration(0.3, [shown] { shown->setAlpha(1); });
    std::weak_ptr<PreferencesFeedbackFormTableViewController> weak =
        std::static_pointer_cast<PreferencesFeedbackFormTableViewController>(shared_from_this());
    toastTimer_ = platform::DispatchQueue::main()->after(1.0, [weak, shown, completion] {
        platform::View::animateWithDuration(
            0.3, [shown] { shown->setAlpha(0); },
            [weak, shown, completion](bool) {
                shown->removeFromSuperview();
                if (auto self = weak.lock(); self && self->toast_ == shown) self->toast_.reset();
                if (completion) completion();
            });
    });
}
