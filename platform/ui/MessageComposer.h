#pragma once

#include "platform/foundation/Result.h"
#include "platform/ui/ViewController.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class MessageComposer;

enum class MessageComposeResult { Cancelled = 0, Sent = 1, Failed = 2 };

class MessageComposerDelegate {
public:
    virtual ~MessageComposerDelegate() = default;
    // The composer is still on screen: the delegate dismisses it.
    virtual void messageComposerDidFinishWithResult(MessageComposer& composer, MessageComposeResult result) = 0;
};

// The system's SMS composer: whether the device can send text (a switch tests and the driver
// set), the body it was given, and the user's answer, which a test, the driver or the sheet's
// Cancel and Send buttons in the window give. A sent message is written, user-only, to the mail
// composer's outbox folder as a UTF-8 text file, so a Send is never a success that left nothing.
// It is presented like any controller. Main thread.
class MessageComposer : public ViewController {
public:
    static bool canSendText();
    static void setCanSendText(bool can);
    // The composer on screen in the key window's chain of presented controllers, if any.
    static std::shared_ptr<MessageComposer> shownInKeyWindow();
    static void resetForTesting();

    std::string className() const override { return "MFMessageComposeViewController"; }
    void setMessageComposeDelegate(std::weak_ptr<MessageComposerDelegate> delegate) { delegate_ = std::move(delegate); }
    void setBody(std::string body) { body_ = std::move(body); }
    const std::string& body() const { return body_; }

    // The user's answer; the delegate hears it once.
    void finish(MessageComposeResult result);
    // The user's Send: the message written to the outbox, then Sent, or Failed with the error.
    [[nodiscard]] Result<std::filesystem::path> send();

protected:
    void loadView() override;

private:
    std::weak_ptr<MessageComposerDelegate> delegate_;
    std::string body_;
    bool finished_ = false;
};

} // namespace platform
