#include "Classes/settings/VQUFavouritesMailHookup.h"

#include "Classes/history/VQDBookmarkEmailMailExporter.h"
#include "Classes/settings/PreferencesSettingsHooks.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/NavigationController.h"

#include <functional>
#include <memory>
#include <utility>

namespace {

// The running export: kept until the exporter says it has ended, then the row may start another.
class FavouritesMailRun : public VQDBookmarkEmailMailExporterDelegate {
public:
    explicit FavouritesMailRun(std::function<void()> finished) : finished_(std::move(finished)) {}

    std::shared_ptr<VQDBookmarkEmailMailExporter> exporter;

    void bookmarkEmailMailExporterDidFinish(VQDBookmarkEmailMailExporter&) override {
        if (auto finished = std::exchange(finished_, nullptr)) finished();
        // Let go on the next turn: the exporter is still in its own call.
        platform::DispatchQueue::main()->async([] { running().reset(); });
    }

    static std::shared_ptr<FavouritesMailRun>& running() {
        static std::shared_ptr<FavouritesMailRun> run;
        return run;
    }

private:
    std::function<void()> finished_;
};

} // namespace

void VQUFavouritesMailHookup::install() {
    auto& hooks = PreferencesSettingsHooks::current();
    hooks.emailAllBookmarks = [](const std::shared_ptr<platform::NavigationController>& navigation,
                                 std::function<void()> finished) {
        auto run = std::make_shared<FavouritesMailRun>(std::move(finished));
        run->exporter = VQDBookmarkEmailMailExporter::initWithNavigationController(navigation);
        run->exporter->setDelegate(run);
        FavouritesMailRun::running() = run;
        run->exporter->emailAllBookmarks();
    };
}
