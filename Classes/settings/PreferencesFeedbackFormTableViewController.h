#pragma once

#include "Classes/settings/FeedbackFormIncludeLogInfoView.h"
#include "Classes/settings/FeedbackFormInputValidatingView.h"
#include "Classes/ui/VQUCustomViewSheetViewController.h"
#include "Classes/ui/VQULabelWithEdgeInsets.h"
#include "Classes/ui/VQUSubjectSelectionNavigationController.h"
#include "Classes/ui/VQUValidatingTextField.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class VQDGrabberOperation;
class VQUToast;
namespace platform {
class Timer;
}

// The rows of the contact form, one per case.
enum class ContactUsRow : long {
    name = 0,
    nameTextField,
    email,
    emailTextField,
    subject,
    subjectButton,
    message,
    messageTextView,
    includeLog,
    privacyPolicy,
    count
};

// The contact form: name, e-mail, a subject from a two-level list, a message and whether to
// attach the logs; Send posts it signed to the voice platform's feedback endpoint and shows the
// outcome in a toast. Send is on only while the form is valid and no post is running; closing
// the form cancels its post and toast. Main thread only.
class PreferencesFeedbackFormTableViewController : public platform::ViewController,
                                                   public platform::TableViewDataSource,
                                                   public platform::TableViewDelegate,
                                                   public platform::TextViewDelegate,
                                                   public VQUValidatingTextFieldDelegate,
                                                   public FeedbackFormIncludeLogInfoViewDelegate,
                                                   public VQUCustomViewSheetViewControllerDelegate {
public:
    static constexpr const char* kPageIdentity = "feedbackForm";
    static constexpr const char* kFeedbackPath = "/v1/feedback/varnello";
    static constexpr const char* kDefaultHost = "api.quillo.example";
    static constexpr const char* kDefaultUserIDKey = "kVQLDefaultKeyUserID";
    // Where the form finds the voice platform's client credentials.
    static constexpr const char* kClientIDCredentialKey = "quillo.feedback.clientID";
    static constexpr const char* kClientKeyCredentialKey = "quillo.feedback.clientKey";

    PreferencesFeedbackFormTableViewController();
    ~PreferencesFeedbackFormTableViewController() override;
    std::string className() const override { return "PreferencesFeedbackFormTableViewController"; }

    const std::shared_ptr<VQUValidatingTextField>& nameTextField() const { return nameTextField_; }
    const std::shared_ptr<VQUValidatingTextField>& emailTextField() const { return emailTextField_; }
    const std::shared_ptr<platform::Button>& subjectButton() const { return subjectButton_; }
    const std::shared_ptr<platform::TextView>& messageTextView() const { return messageTextView_; }
    const std::shared_ptr<platform::ImageView>& downChevron() const { return downChevron_; }
    const std::shared_ptr<FeedbackFormInputValidatingView>& subjectValidatingView() const { return subjectValidatingView_; }
    const std::shared_ptr<FeedbackFormInputValidatingView>& messageValidatingView() const { return messageValidatingView_; }
    const std::shared_ptr<FeedbackFormIncludeLogInfoView>& includeLogInfoView() const { return includeLogInfoView_; }
    const std::shared_ptr<platform::BarButtonItem>& sendBarButtonItem() const { return sendBarButtonItem_; }
    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }
    const std::map<std::string, std::string>& extraInfoToIncludeInMessage() const { return extraInfo_; }
    void setExtraInfoToIncludeInMessage(std::map<std::string, std::string> info) { extraInfo_ = std::move(info); }
    bool includeLogsInPostBody() const { return includeLogsInPostBody_; }
    const std::string& userMessageInput() const { return userMessageInput_; }
    const std::map<std::string, std::string>& subjectHintDictionary() const { return subjectHintDictionary_; }
    bool isPosting() const { return operation_ != nullptr; }
    // How the last Send ended: refused covers invalid, unsigned and failed posts; unanswered a
    // 200 without a JSON body.
    enum class Outcome { None, Sent, Refused, Unanswered };
    Outcome outcome() const { return outcome_; }
    // The last reply's status; 0 when no reply came.
    unsigned long lastResponseStatus() const { return lastResponseStatus_; }
    const std::shared_ptr<VQUToast>& toast() const { return toast_; }

    // The subject list handed to the picker: localised texts, two levels.
    static std::vector<SubjectTreeNode> subjectTree();
    bool isFormValid() const;

    void sendButtonTapped();
    void cancelButtonTapped();
    void subjectButtonTapped();
    void privacyPolicyButtonTapped();
    void sendFeedbackForm();
    // The stored default user, made and stored once.
    static std::string defaultUserID();
    // The endpoint: the voice platform over TLS, or the local service given with --service.
    static std::string feedbackURL();
    // Only TLS or the loopback interface carries the form.
    static bool isAllowedFeedbackURL(const std::string& url);
    // The client credentials for this process, in place of the credential store (tests, the command).
    static void setClientCredentialsOverride(std::optional<std::pair<std::string, std::string>> idAndKey);

    void dismissed(VQUCustomViewSheetViewController&, const std::optional<platform::Value>& returnObject) override {
        takeSubject(returnObject);
    }
    // What the subject picker handed back: a subject text, or none when it was closed.
    void takeSubject(const std::optional<platform::Value>& returnObject);
    void includeLogInfoTappedWithIncludeLogInfoView(FeedbackFormIncludeLogInfoView&, bool shouldIncludeLogs) override {
        includeLogsInPostBody_ = shouldIncludeLogs;
    }
    bool isTextValidWithValidatingTextField(VQUValidatingTextField& field) override;
    void validationStatusChangedWithValidatingTextField(VQUValidatingTextField&) override;
    void returnKeyTappedWithValidatingTextField(VQUValidatingTextField& field) override;
    void textViewDidBeginEditing(platform::TextView& view) override;
    void textViewDidEndEditing(platform::TextView& view) override;
    bool textViewShouldChangeTextInRange(platform::TextView& view, platform::TextRange, const std::string& replacement) override;
    void textViewDidChange(platform::TextView& view) override { userMessageInput_ = view.text(); }

    long numberOfRowsInSection(platform::TableView&, long) override { return static_cast<long>(ContactUsRow::count); }
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath) override;
    bool shouldHighlightRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override { return false; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void refreshSend();
    void handleFeedbackResponse(const std::weak_ptr<VQDGrabberOperation>& operation);
    void showConfirmation(const std::string& message, std::function<void()> completion);
    void failure(const std::string& status);
    platform::ViewPtr rowView(ContactUsRow row);
    std::shared_ptr<VQULabelWithEdgeInsets> titleLabel(const std::string& key);
    std::shared_ptr<VQUValidatingTextField> makeField(const std::string& placeholderKey);
    void presentWebPage(const std::string& url);

    std::shared_ptr<VQULabelWithEdgeInsets> nameLabel_, emailLabel_, subjectLabel_, messageLabel_;
    std::shared_ptr<VQUValidatingTextField> nameTextField_, emailTextField_;
    std::shared_ptr<platform::Button> subjectButton_;
    std::shared_ptr<platform::ImageView> downChevron_;
    std::shared_ptr<FeedbackFormInputValidatingView> subjectValidatingView_, messageValidatingView_;
    std::shared_ptr<platform::TextView> messageTextView_;
    std::shared_ptr<FeedbackFormIncludeLogInfoView> includeLogInfoView_;
    std::shared_ptr<platform::Button> privacyPolicyButton_;
    std::shared_ptr<platform::BarButtonItem> sendBarButtonItem_;
    std::shared_ptr<platform::TableView> tableView_;
    std::map<std::string, std::string> extraInfo_;
    std::map<std::string, std::string> subjectHintDictionary_;
    std::string userMessageInput_;
    bool includeLogsInPostBody_ = true;
    Outcome outcome_ = Outcome::None;
    unsigned long lastResponseStatus_ = 0;
    std::shared_ptr<VQDGrabberOperation> operation_;
    std::shared_ptr<VQUToast> toast_;
    std::shared_ptr<platform::Timer> toastTimer_;
};
