#include "Classes/cards/VQFCardContentDataSourceRegistry.h"

#include "Classes/Model/VQFDataXMLServerClientUtility.h"
#include "Classes/ads/VQFAdViewCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFAlbumCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFTextCardContentDataSource.h"
#include "Classes/cardkinds/lists/VQFListCardContentDataSource.h"
#include "Classes/cardkinds/pages/VQFWebViewCardContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQFPanelContentDataSource.h"
#include "Classes/cards/VQFCardContentDataSource.h"

#include <map>
#include <mutex>

namespace {
std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}
std::map<std::string, VQFCardContentDataSourceRegistry::Maker, std::less<>>& makers() {
    // The kinds built here; card kinds built elsewhere install theirs.
    static std::map<std::string, VQFCardContentDataSourceRegistry::Maker, std::less<>> table{
        {VQFAlbumCardContentDataSource::kClassName, [] { return std::make_shared<VQFAlbumCardContentDataSource>(); }},
        {VQFListCardContentDataSource::kClassName, [] { return std::make_shared<VQFListCardContentDataSource>(); }},
        {VQFPanelContentDataSource::kClassName, [] { return std::make_shared<VQFPanelContentDataSource>(); }},
        {VQFTextCardContentDataSource::kClassName, [] { return std::make_shared<VQFTextCardContentDataSource>(); }},
        {VQFWebViewCardContentDataSource::kClassName, [] { return std::make_shared<VQFWebViewCardContentDataSource>(); }},
        {VQFAdViewCardContentDataSource::kClassName, [] { return std::make_shared<VQFAdViewCardContentDataSource>(); }},
    };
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
