#pragma once

#include "platform/foundation/Error.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The mail composer: whether the device can send mail (a switch), the subject and HTML body it
// was given, and the user's answer, which a test or the driver fires. Main thread.
class MailComposer : public std::enable_shared_from_this<MailComposer> {
public:
    enum Result { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

    static bool canSendMail();
    static void setCanSendMail(bool can);
    static std::vector<std::shared_ptr<MailComposer>> presented();
    static void resetForTesting();

    std::optional<std::string> subject;
    std::optional<std::string> htmlBody;

    void present(std::function<void(Result, std::optional<Error>)> finished);
    void finish(Result result, std::optional<Error> error = std::nullopt);

private:
    std::function<void(Result, std::optional<Error>)> finished_;
};

} // namespace platform
