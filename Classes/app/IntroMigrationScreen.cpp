#include "Classes/app/IntroMigrationScreen.h"

#include "Classes/app/VarnelloController.h"
#include "Classes/migration/IntroMigrationViewController.h"
#include "Classes/net/PeravoAppServerClient.h"
#include "Classes/net/VQServerHosts.h"
#include "platform/net/URLConnection.h"
#include "platform/ui/NavigationController.h"

namespace {

// Posts the report to the server's "logMigration" method; the answer is not read.
void sendReport(const std::string& xml) {
    platform::URLRequest request(VQServerHosts::apiMethodURL("logMigration"));
    request.setHTTPMethod("POST");
    request.setHTTPBody(platform::Data(xml.begin(), xml.end()));
    platform::URLConnection::sendAsynchronousRequest(std::move(request), nullptr, [](const auto&, const auto&, const auto&) {});
}

} // namespace

std::shared_ptr<IntroMigrationViewController> presentMigrationScreenIfNeeded() {
    if (!PRVModelMigrationEngine::sharedPRVModelMigrationEngine()->migrationWillRun()) return nullptr;
    if (PeravoAppServerClient::current()) IntroMigrationViewController::setReportSender(sendReport);
    auto screen = std::make_shared<IntroMigrationViewController>();
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    if (!navigation || !navigation->presentViewController(screen, false)) {
        // Nothing to present over (a headless run without a window): migrate without the screen.
        (void)screen->view();
    }
    return screen;
}
