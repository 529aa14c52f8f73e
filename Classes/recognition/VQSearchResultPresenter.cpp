/*
 * Keeps one presenter for the whole process, which install replaces, installed shares with its
 * caller, and a callback registered with the reset registry empties.
 */
#include "Classes/recognition/VQSearchResultPresenter.h"

#include "platform/foundation/ResetRegistry.h"

namespace {

std::shared_ptr<VQSearchResultPresenter>& installedPresenter() {
    // Built on first use, so no other file's static initialisation can come too early.
    static std::shared_ptr<VQSearchResultPresenter> presenter;
    return presenter;
}

[[maybe_unused]] const bool kPresenterResetRegistered = platform::ResetRegistry::add([] { installedPresenter().reset(); });

} // namespace

std::shared_ptr<VQSearchResultPresenter> VQSearchResultPresenter::installed() { return installedPresenter(); }

void VQSearchResultPresenter::install(std::shared_ptr<VQSearchResultPresenter> presenter) {
    installedPresenter() = std::move(presenter);
}
