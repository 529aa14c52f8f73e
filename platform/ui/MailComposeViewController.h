#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Result.h"
#include "platform/ui/ViewController.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class MailComposeViewController;

enum class MailComposeResult { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

class MailComposeViewControllerDelegate {
public:
    virtual ~MailComposeViewControllerDelegate() = default;
    virtual void mailComposeControllerDidFinishWithResult(MailComposeViewController&, MailComposeResult,
                                                          const std::optional<Error>&) = 0;
};

// The system's mail composer. Headless, a sent message is written to the outbox folder under
// the data root ("Outbox") as an RFC 5322 file (UTF-8, quoted-printable, user-only) that any mail
// program opens; the user's send or cancel is a call (tests and the driver make it, and in the
// window the sheet's Send and Cancel buttons). Main thread.
class MailComposeViewController : public ViewController {
public:
    // Whether the outbox can be made; tests can switch mail off.
    static bool canSendMail();
    static void setMailDisabledForTesting(bool disabled);
    static std::filesystem::path outboxDirectory();
    static std::filesystem::path draftsDirectory();
    // The composer on screen in the key window's chain of presented controllers, if any.
    static std::shared_ptr<MailComposeViewController> shownInKeyWindow();

    std::string className() const override { return "MFMailComposeViewController"; }
    void setMailComposeDelegate(std::weak_ptr<MailComposeViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    void setSubject(std::string subject) { subject_ = std::move(subject); }
    const std::string& subject() const { return subject_; }
    void setMessageBody(std::string body, bool isHTML) {
        body_ = std::move(body);
        isHTML_ = isHTML;
    }
    const std::string& messageBody() const { return body_; }
    bool isHTML() const { return isHTML_; }
    void setToRecipients(std::vector<std::string> recipients) { recipients_ = std::move(recipients); }

    // The user sends: writes the message and tells the delegate (Sent, or Failed with the error).
    Result<std::filesystem::path> send();
    // The user keeps the message as a draft ("Drafts" beside the outbox) and the delegate hears Saved.
    Result<std::filesystem::path> saveDraft();
    // The user closes the composer without sending.
    void cancel();
    // The message as the file holds it.
    std::string messageText() const;
    const std::optional<std::filesystem::path>& writtenMessage() const { return written_; }

protected:
    void loadView() override;

private:
    Result<std::filesystem::path> write(const std::filesystem::path& directory, MailComposeResult done);

    std::weak_ptr<MailComposeViewControllerDelegate> delegate_;
    std::string subject_, body_;
    bool isHTML_ = false;
    std::vector<std::string> recipients_;
    std::optional<std::filesystem::path> written_;
};

} // namespace platform
