/*
 * Stands in for a mail sheet by keeping a shared list of the composers now presented: present adds
 * one with its callback, and finish removes it and passes on the answer.
 */
#include "platform/ui/MailComposer.h"

#include "platform/foundation/ResetRegistry.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

struct MailComposerState {
    bool canSend = true;
    std::vector<std::shared_ptr<MailComposer>> presented;
};

// Built at first use, so it is ready even for callers that run during static initialisation.
MailComposerState& mailComposerState() {
    static MailComposerState state;
    return state;
}

[[maybe_unused]] const bool kPlainMailComposerResetRegistered = ResetRegistry::add(&MailComposer::resetForTesting);

} // namespace

bool MailComposer::canSendMail() { return mailComposerState().canSend; }
void MailComposer::setCanSendMail(bool can) { mailComposerState().canSend = can; }
std::vector<std::shared_ptr<MailComposer>> MailComposer::presented() { return mailComposerState().presented; }
// Drops the presented composers without calling their callbacks.
void MailComposer::resetForTesting() { mailComposerState() = {}; }

void MailComposer::present(std::function<void(Result, std::optional<Error>)> finished) {
    finished_ = std::move(finished);
    // The composer must already be owned by a shared_ptr, or shared_from_this throws.
    mailComposerState().presented.push_back(shared_from_this());
}

void MailComposer::finish(Result result, std::optional<Error> error) {
    auto& shown = mailComposerState().presented;
    // The list may hold the last reference, so this one keeps the composer alive through the
    // callback.
    auto self = shared_from_this();
    shown.erase(std::remove(shown.begin(), shown.end(), self), shown.end());
    // The callback is taken out before it runs, so a second finish calls nothing and the callback
    // may present the composer again.
    if (auto finished = std::exchange(finished_, nullptr)) finished(result, std::move(error));
}

} // namespace platform
