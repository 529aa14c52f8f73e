/*
 * Runs the application's launch and terminate sequences through a host that this object owns. Both
 * drain the pending main-loop work before they return, and the destructor terminates whatever the
 * caller left running.
 */
#include "Classes/app/VQHeadlessApplication.h"

#include "Classes/app/PeravoAppDelegate.h"
#include "Classes/app/PeravoPreferredLanguages.h"
#include "Classes/migration/PRVModelMigrationEngine.h"
#include "Classes/net/PeravoAppServerClient.h"
#include "Classes/net/VQDAppServerClient.h"
#include "platform/foundation/Error.h"

VQHeadlessApplication::~VQHeadlessApplication() { terminate(); }

platform::Status VQHeadlessApplication::launch() {
    // host_ is kept after terminate(), so one object launches the application at most once.
    if (host_) return platform::Status::success();
    PeravoPreferredLanguages::applyAtLaunch();
    // Set before the host launches, so launch code that asks for the client finds one.
    if (!PeravoAppServerClient::current()) PeravoAppServerClient::setCurrent(std::make_shared<VQDAppServerClient>());
    host_ = std::make_unique<platform::ApplicationHost>(PeravoAppDelegate::sharedInstance());
    if (!host_->launch()) return platform::Error("VarnelloErrorDomain", 1, "the application refused to launch");
    platform::ApplicationHost::runPendingMainLoopWork();
    return platform::Status::success();
}

bool VQHeadlessApplication::waitForDataMigration(const std::function<bool(const std::function<bool()>&, double)>& wait,
                                                 double timeoutSeconds) {
    auto engine = PRVModelMigrationEngine::sharedPRVModelMigrationEngine();
    const auto over = [&] {
        const auto state = engine->migrationState();
        return state != PRVModelMigrationEngine::Migrating && state != PRVModelMigrationEngine::CleaningUp;
    };
    // Asked once first, so no wait starts when no migration runs; otherwise false means the
    // caller's wait gave up.
    return over() || wait(over, timeoutSeconds);
}

void VQHeadlessApplication::terminate() {
    // Lets the destructor follow an explicit terminate(), or a launch() that never came, without
    // doing anything.
    if (!isLaunched()) return;
    host_->terminate();
    platform::ApplicationHost::runPendingMainLoopWork();
}
