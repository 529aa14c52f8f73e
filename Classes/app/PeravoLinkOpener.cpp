#include "Classes/app/PeravoLinkOpener.h"

#include "Classes/app/VQDExternalLinkRequest.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VarnelloController.h"
#include "platform/foundation/TerminalText.h"

namespace {

// Hears the end of one request, then lets go of itself.
class OpenWatcher : public VQDExternalLinkRequestDelegate {
public:
    OpenWatcher(PeravoLinkOpener::Opened opened, PeravoLinkOpener::Completion completion)
        : opened_(std::move(opened)), completion_(std::move(completion)) {}
    void linkRequestWillBegin(VQDExternalLinkRequest&) override {}
    void linkRequestDidFinish(VQDExternalLinkRequest& request) override {
        opened_.outcome = request.outcome();
        opened_.opened = request.opened();
        auto self = std::move(self_);
        if (auto completion = std::move(completion_)) completion(opened_);
    }
    std::shared_ptr<OpenWatcher> self_;

private:
    PeravoLinkOpener::Opened opened_;
    PeravoLinkOpener::Completion completion_;
};

} // namespace

void PeravoLinkOpener::open(const std::string& urlStr, Completion completion) {
    Opened opened;
    auto session = VQSession::sharedInstance();
    auto request = session->vqController()->submitRequestForUrlStr(urlStr);
    opened.byCentralController = request != nullptr;
    if (!request) {
        request = VQDExternalLinkRequestManager::requestForURLStr(urlStr);
        if (!request) {
            if (completion) completion(opened);
            return;
        }
        session->linkRequestManager()->submitRequest(request);
    }
    opened.taken = true;
    opened.requestClass = request->className();
    // Submitted requests run on a later turn of the main queue, so the watcher is in place.
    auto watcher = std::make_shared<OpenWatcher>(opened, std::move(completion));
    watcher->self_ = watcher;
    request->setDelegate(watcher);
}

std::string PeravoLinkOpener::describe(const std::string& urlStr, const Opened& opened) {
    // The link is the user's text: its escapes are shown, never sent to the terminal.
    const std::string shown = platform::terminalText(urlStr);
    if (!opened.taken) return "Nothing opens " + shown;
    return shown + ": " + platform::terminalText(opened.outcome);
}
