/*
 * Records each content and its sending, asks the responder for the answer, and queues any answer
 * but Silent on the main queue, where a cancel made before it runs still silences it.
 */
#include "platform/system/SnapchatKit.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ResetRegistry.h"

namespace platform {

namespace {

SnapchatKit*& snapchatKitSlot() {
    static SnapchatKit* kit = new SnapchatKit;
    return kit;
}

[[maybe_unused]] const bool kSnapchatKitResetRegistered = ResetRegistry::add(&SnapchatKit::resetForTesting);

} // namespace

SnapchatKit& SnapchatKit::shared() { return *snapchatKitSlot(); }

void SnapchatKit::resetForTesting() {
    delete snapchatKitSlot();
    snapchatKitSlot() = new SnapchatKit;
}

void SnapchatKit::Sending::answer(std::optional<Error> error) {
    // completion_ is emptied before the call, so a second answer does nothing, even one made from
    // inside the completion.
    if (auto completion = std::exchange(completion_, nullptr)) completion(std::move(error));
}

std::shared_ptr<SnapchatKit::Sending> SnapchatKit::send(Content content, Completion completion) {
    auto sending = std::make_shared<Sending>();
    sending->completion_ = std::move(completion);
    // The responder has to see the content before the next line moves it into the history.
    const Answer answer = responder_ ? responder_(content) : Answer::Silent;
    contents_.push_back(std::move(content));
    sendings_.push_back(sending);
    if (answer != Answer::Silent)
        DispatchQueue::main()->async([sending, answer] {
            sending->answer(answer == Answer::Sent ? std::nullopt
                                                   : std::optional(Error("SCSDKErrorDomain", 1, "sending failed")));
        });
    return sending;
}

} // namespace platform
