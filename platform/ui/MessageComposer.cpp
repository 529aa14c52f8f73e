#include "platform/ui/MessageComposer.h"

#include "platform/foundation/ResetRegistry.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

struct MessageComposerState {
    bool canSend = true;
    std::vector<std::shared_ptr<MessageComposer>> presented;
};

MessageComposerState& messageComposerState() {
    static MessageComposerState state;
    return state;
}

[[maybe_unused]] const bool kMessageComposerResetRegistered = ResetRegistry::add(&MessageComposer::resetForTesting);

} // namespace

bool MessageComposer::canSendText() { return messageComposerState().canSend; }
void MessageComposer::setCanSendText(bool can) { messageComposerState().canSend = can; }
std::vector<std::shared_ptr<MessageComposer>> MessageComposer::presented() { return messageComposerState().presented; }
void MessageComposer::resetForTesting() { messageComposerState() = {}; }

void MessageComposer::present(std::function<void(Result)> finished) {
    finished_ = std::move(finished);
    messageComposerState().presented.push_back(shared_from_this());
}

void MessageComposer::finish(Result result) {
    auto& shown = messageComposerState().presented;
    auto self = shared_from_this();
    shown.erase(std::remove(shown.begin(), shown.end(), self), shown.end());
    if (auto finished = std::exchange(finished_, nullptr)) finished(result);
}

} // namespace platform
