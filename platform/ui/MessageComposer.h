#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The SMS composer: whether the device can send text (a switch tests and the driver set), the
// body it was given, and the user's answer, which a test or the driver fires. Main thread.
class MessageComposer : public std::enable_shared_from_this<MessageComposer> {
public:
    enum Result { Cancelled = 0, Sent = 1, Failed = 2 };

    static bool canSendText();
    static void setCanSendText(bool can);
    // The composers on screen, oldest first.
    static std::vector<std::shared_ptr<MessageComposer>> presented();
    static void resetForTesting();

    std::string body;

    void present(std::function<void(Result)> finished);
    // The user's answer: the composer leaves the screen and reports once.
    void finish(Result result);

private:
    std::function<void(Result)> finished_;
};

} // namespace platform
