/*
 * Opens one link in a freshly launched application and turns the answer into an exit code. The
 * opener reports through a callback, so the function turns the main loop itself until the result
 * arrives or the time limit passes, and then terminates the application. Code 0 needs a link that
 * was both taken and opened.
 */
#include "apps/varnello/run/OpenLink.h"

#include "Classes/app/PeravoAppDelegate.h"
#include "Classes/app/PeravoLinkOpener.h"
#include "Classes/net/VQDAppServerClient.h"
#include "platform/foundation/TerminalText.h"
#include "platform/system/ApplicationHost.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

namespace {

// A link that opens nothing, or one still running after this long, fails the command.
constexpr auto kOpenTimeLimit = std::chrono::seconds(30);

} // namespace

int runOpenLink(const std::string& url) {
    PeravoAppServerClient::setCurrent(std::make_shared<VQDAppServerClient>());
    platform::ApplicationHost application(PeravoAppDelegate::sharedInstance());
    if (!application.launch()) {
        std::cerr << "varnello: the application refused to launch\n";
        return 2;
    }
    platform::ApplicationHost::runPendingMainLoopWork();

    std::optional<PeravoLinkOpener::Opened> result;
    PeravoLinkOpener::open(url, [&](const PeravoLinkOpener::Opened& opened) { result = opened; });
    // The steady clock keeps the limit true when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + kOpenTimeLimit;
    while (!result && std::chrono::steady_clock::now() < deadline) {
        // Sleeps only after a turn that found no work, so queued work runs without delay and an
        // idle wait does not spin.
        if (platform::ApplicationHost::runPendingMainLoopWork() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    int code = 0;
    if (!result) {
        std::cerr << "varnello: opening " << platform::terminalText(url) << " did not finish\n";
        code = 2;
    } else {
        std::cout << PeravoLinkOpener::describe(url, *result) << '\n';
        code = result->taken && result->opened ? 0 : 2;
    }
    application.terminate();
    platform::ApplicationHost::runPendingMainLoopWork();
    return code;
}
