#include "Classes/cards/VQFCardContentDataSourceRegistry.h"

#include "Classes/Model/VQFDataXMLServerClientUtility.h"
#include "Classes/cards/VQFCardContentDataSource.h"

#include <map>
#include <mutex>

namespace {
std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}
std::map<std::string, VQFCardContentDataSourceRegistry::Maker, std::less<>>& makers() {
    // Empty until the card kinds' installers fill it.
    static std::map<std::string, VQFCardContentDataSourceRegistry::Maker, std::less<>> table;
    return table;
}
} // namespace

void VQFCardContentDataSourceRegistry::registerClass(const std::string& className, Maker maker) {
    std::lock_guard lock(registryMutex());
    makers()[className] = std::move(maker);
}

std::optional<VQFCardContentDataSourceClass> VQFCardContentDataSourceRegistry::classWithCardType(VQFCardType type) {
    auto name = VQFDataXMLServerClientUtility::cardContentDataSourceClassNameWithCardType(type);
    if (!name) return std::nullopt;
    std::lock_guard lock(registryMutex());
    auto it = makers().find(*name);
    if (it != makers().end()) return VQFCardContentDataSourceClass{*name, it->second};
    return VQFCardContentDataSourceClass{*name, [] { return std::make_shared<VQFCardContentDataSource>(); }};
}

std::shared_ptr<VQFCardContentDataSource> VQFCardContentDataSourceRegistry::makeWithClassName(const std::string& className) {
    std::lock_guard lock(registryMutex());
    auto it = makers().find(className);
    return it == makers().end() ? nullptr : it->second();
}
