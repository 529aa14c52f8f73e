/*
 * Drives the real contact form from the command line: it checks the extra words, launches the
 * application, presents the form, fills it, taps Send and turns the form's outcome into a line of
 * text and an exit code. Each step depends on the one before, and a failure returns at once.
 * Waiting is done by conditions handed to the command's io, which gives up after a time limit.
 */
#include "Classes/settings/VQFeedbackCommand.h"

#include "Classes/app/VQHeadlessApplication.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/settings/FeedbackFormNavigationController.h"
#include "Classes/settings/PreferencesFeedbackFormTableViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <map>

namespace {

// Types into a field as the keyboard would: focus, the text, then focus leaves.
void feedbackType(platform::TextInputView& field, const std::string& text) {
    (void)field.becomeFirstResponder();
    field.keyDown(platform::KeyEvent::typed(text));
    (void)field.resignFirstResponder();
}

} // namespace

// The extras are checked before the launch, so a malformed word is refused without starting the
// application.
int VQFeedbackCommand::run(const Options& options, VQCommandIO& io) {
    std::map<std::string, std::string> extra;
    for (const auto& word : options.extras) {
        const auto equals = word.find('=');
        if (equals == std::string::npos || equals == 0) {
            io.err << "varnello: feedback: extra information is KEY=VALUE, not \"" << word << "\"\n";
            return Refused;
        }
        // Only the first equals sign splits: "a=b=c" gives key a and value "b=c", and "a=" gives
        // an empty value. A repeated key keeps its last value.
        extra[word.substr(0, equals)] = word.substr(equals + 1);
    }
    // The form itself takes a test client's credentials from the environment.
    VQHeadlessApplication application;
    if (auto launched = application.launch(); !launched) {
        io.err << "varnello: " << launched.error().localizedDescription() << '\n';
        return NoReply;
    }
    // This reference keeps the form alive to the end of the run, so its outcome and status can
    // still be read if it leaves the screen after sending.
    auto form = std::make_shared<PreferencesFeedbackFormTableViewController>();
    bool presented = false;
    const bool shown = io.wait(
        [&] {
            // The condition may run many times. It holds off while another screen is presented,
            // and the flag makes sure the form is presented only once.
            auto navigation = VarnelloController::sharedInstance()->navigationController();
            if (!presented) {
                if (!navigation || navigation->presentedViewController()) return false;
                navigation->presentViewController(FeedbackFormNavigationController::initWithRootViewController(form), false);
                presented = true;
            }
            return form->isViewLoaded() && form->view()->window() != nullptr;
        },
        30);
    if (!shown) {
        io.err << "varnello: the contact form could not be opened\n";
        return NoReply;
    }
    form->setExtraInfoToIncludeInMessage(extra);
    // Given values replace what the form filled in from the account.
    if (options.name) {
        form->nameTextField()->textField()->setText("");
        feedbackType(*form->nameTextField()->textField(), *options.name);
    }
    form->emailTextField()->textField()->setText("");
    feedbackType(*form->emailTextField()->textField(), options.email);
    form->takeSubject(platform::Value(options.subject));
    feedbackType(*form->messageTextView(), options.message);
    if (options.noLogs) form->includeLogInfoView()->includeLogButtonTapped();

    form->sendBarButtonItem()->setEnabled(true); // the tap itself decides: an invalid form turns Send off
    form->sendButtonTapped();
    // Refused with no post under way means that the tap itself sent nothing; the form's validity
    // then picks which reason is printed.
    if (form->outcome() == PreferencesFeedbackFormTableViewController::Outcome::Refused && !form->isPosting()) {
        io.out << (form->isFormValid()
                       ? "not sent: no client credentials for the feedback endpoint, or the endpoint is not secure\n"
                       : "not sent: the form is not complete (a valid e-mail address, a subject and a message are needed)\n");
        return Refused;
    }
    if (!io.wait([&] { return !form->isPosting(); }, kMaximumWait)) {
        io.out << "no reply from the feedback endpoint\n";
        return NoReply;
    }
    using Outcome = PreferencesFeedbackFormTableViewController::Outcome;
    switch (form->outcome()) {
    case Outcome::Sent: io.out << "sent\n"; return Sent;
    case Outcome::Unanswered: io.out << "the endpoint answered with no result\n"; return NoReply;
    default:
        // Status 0 means that no response came, so this counts as no reply (exit code 2). A status
        // such as 403 prints "refused (status 403)" and exits with 1.
        if (form->lastResponseStatus() == 0) {
            io.out << "no reply from the feedback endpoint\n";
            return NoReply;
        }
        io.out << "refused (status " << form->lastResponseStatus() << ")\n";
        return Refused;
    }
}
