/*
 * Maps screen names to the openers that show them, in one shared catalogue filled by registration.
 * open() looks up the name, runs the opener and passes back its ready check, or nothing when the
 * screen cannot be opened.
 */
#include "Classes/ui/VQUScreenCatalogue.h"

#include "platform/foundation/ResetRegistry.h"

namespace {
// Stays null until sharedInstance() is first called, so a reset before that has nothing to clear
// and creates no catalogue.
VQUScreenCatalogue*& catalogueSlot() {
    static VQUScreenCatalogue* catalogue = nullptr;
    return catalogue;
}
[[maybe_unused]] const bool kCatalogueResetRegistered = platform::ResetRegistry::add(&VQUScreenCatalogue::resetForTesting);
} // namespace

VQUScreenCatalogue& VQUScreenCatalogue::sharedInstance() {
    static VQUScreenCatalogue catalogue;
    catalogueSlot() = &catalogue;
    return catalogue;
}

void VQUScreenCatalogue::resetForTesting() {
    if (catalogueSlot()) {
        catalogueSlot()->openers_.clear();
        catalogueSlot()->usages_.clear();
        catalogueSlot()->blocked_.reset();
    }
}

void VQUScreenCatalogue::registerScreen(const std::string& name, Opener opener) { openers_[name] = std::move(opener); }

std::optional<std::string> VQUScreenCatalogue::parameterUsage(const std::string& name) const {
    const auto found = usages_.find(name);
    if (found == usages_.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string> VQUScreenCatalogue::names() const {
    std::vector<std::string> names;
    names.reserve(openers_.size());
    for (const auto& entry : openers_) names.push_back(entry.first);
    return names;
}

std::optional<VQUScreenCatalogue::ReadyCheck> VQUScreenCatalogue::open(const std::string& name, const Parameters& parameters) {
    // Cleared before the opener runs, so a reason the opener gives through cannotBeReady()
    // survives this call.
    blocked_.reset();
    auto found = openers_.find(name);
    if (found == openers_.end() || !found->second) return std::nullopt;
    return found->second(parameters);
}

std::optional<VQUScreenCatalogue::Parameters> VQUScreenCatalogue::parseParameters(const std::vector<std::string>& words) {
    Parameters parameters;
    for (const std::string& word : words) {
        const auto equals = word.find('=');
        // Only the first "=" splits: "a=b=c" gives a the value "b=c", and "a=" an empty one. One
        // bad word rejects the whole list, and a repeated key keeps its last value.
        if (equals == std::string::npos || equals == 0) return std::nullopt;
        parameters[word.substr(0, equals)] = word.substr(equals + 1);
    }
    return parameters;
}
