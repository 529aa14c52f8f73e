/*
 * Answers link questions through one atomic function pointer, which starts as the system check and
 * can be replaced or reset while other threads ask.
 */
#include "Classes/Model/VQDLinkOpenability.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/system/URLHandlers.h"

#include <atomic>

namespace {

// A missing link is refused without asking the system.
bool askTheSystem(const std::optional<std::string>& urlString) {
    return urlString && platform::URLHandlers::canOpenURL(*urlString);
}

std::atomic<VQDLinkOpenability::Query> installedQuery{&askTheSystem};

[[maybe_unused]] const bool kVQDLinkOpenabilityResetRegistered =
    platform::ResetRegistry::add(&VQDLinkOpenability::resetForTesting);

} // namespace

bool VQDLinkOpenability::canOpen(const std::optional<std::string>& urlString) { return installedQuery.load()(urlString); }

// A null query restores the system check, so canOpen has a function to call.
void VQDLinkOpenability::install(Query query) { installedQuery.store(query ? query : &askTheSystem); }

void VQDLinkOpenability::resetForTesting() { installedQuery.store(&askTheSystem); }
