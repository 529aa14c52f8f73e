#include "platform/ui/MessageComposer.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/UUID.h"
#include "platform/ui/ComposeSheetView.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<bool> gCanSendText{true};

[[maybe_unused]] const bool kMessageComposerResetRegistered = ResetRegistry::add(&MessageComposer::resetForTesting);

} // namespace

bool MessageComposer::canSendText() { return gCanSendText; }
void MessageComposer::setCanSendText(bool can) { gCanSendText = can; }
void MessageComposer::resetForTesting() { gCanSendText = true; }

std::shared_ptr<MessageComposer> MessageComposer::shownInKeyWindow() {
    for (const auto& controller : Window::keyWindowPresentationChain())
        if (auto composer = std::dynamic_pointer_cast<MessageComposer>(controller)) return composer;
    return nullptr;
}

void MessageComposer::loadView() {
    std::weak_ptr<MessageComposer> weak = std::static_pointer_cast<MessageComposer>(shared_from_this());
    auto answer = [weak](MessageComposeResult result) {
        return [weak, result] {
            if (auto self = weak.lock()) self->finish(result);
        };
    };
    setView(std::make_shared<ComposeSheetView>(Screen::bounds(), ComposeSheetView::Content{"New Message", {}, body_, false},
                                               answer(MessageComposeResult::Cancelled), [weak] {
                                                   if (auto self = weak.lock()) (void)self->send();
                                               }));
}

Result<std::filesystem::path> MessageComposer::send() {
    const auto folder = MailComposeViewController::outboxDirectory();
    const auto path = folder / ("message-" + UUID().UUIDString() + ".txt");
    Status written = canSendText() ? FileManager::createDirectory(folder)
                                   : Status(Error("MFMessageComposeErrorDomain", 1, "Text messages cannot be sent"));
    if (written) written = FileManager::writeAtomically(path, Data(body_.begin(), body_.end()), 0600);
    if (!written) {
        finish(MessageComposeResult::Failed);
        return written.error();
    }
    finish(MessageComposeResult::Sent);
    return path;
}

void MessageComposer::finish(MessageComposeResult result) {
    if (finished_) return;
    finished_ = true;
    if (auto delegate = delegate_.lock()) delegate->messageComposerDidFinishWithResult(*this, result);
}

} // namespace platform
