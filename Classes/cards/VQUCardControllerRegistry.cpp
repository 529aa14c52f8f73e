/*
 * Keeps a table from class name to maker, and finds a card type's maker by first turning the type
 * into its class name.
 */
#include "Classes/cards/VQUCardControllerRegistry.h"

#include "Classes/Model/VQFDataXMLServerClientUtility.h"
#include "platform/foundation/ResetRegistry.h"

#include <map>

namespace {

std::map<std::string, VQUCardControllerRegistry::Maker, std::less<>>& cardControllerMakers() {
    // Built on first use and never destroyed, so calls during static initialization or exit still
    // find a live table.
    static auto* table = new std::map<std::string, VQUCardControllerRegistry::Maker, std::less<>>;
    return *table;
}

[[maybe_unused]] const bool kCardControllerRegistryReset =
    platform::ResetRegistry::add(&VQUCardControllerRegistry::resetForTesting);

} // namespace

void VQUCardControllerRegistry::registerClass(const std::string& className, Maker maker) {
    // An empty maker erases its entry, so the table holds only callable ones.
    if (maker)
        cardControllerMakers()[className] = std::move(maker);
    else
        cardControllerMakers().erase(className);
}

VQUCardControllerRegistry::Maker VQUCardControllerRegistry::cardControllerClassWithCardType(VQFCardType type) {
    auto name = VQFDataXMLServerClientUtility::cardControllerClassNameWithCardType(type);
    if (!name) return nullptr;
    auto found = cardControllerMakers().find(*name);
    // Returns a copy, which outlives a later replacement or reset.
    return found == cardControllerMakers().end() ? nullptr : found->second;
}

void VQUCardControllerRegistry::resetForTesting() { cardControllerMakers().clear(); }
