#include "Classes/cardkinds/feed/VQUFeedHistoryListSource.h"

#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/VQDSearchHistoryRecords.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ResetRegistry.h"

namespace {
VQUFeedHistoryListSource::Maker& installedMaker() {
    static VQUFeedHistoryListSource::Maker maker;
    return maker;
}
[[maybe_unused]] const bool kVQUFeedHistoryListSourceResetRegistered =
    platform::ResetRegistry::add([] { installedMaker() = nullptr; });
} // namespace

std::shared_ptr<VQUFeedHistoryListSource> VQUFeedHistoryListSource::make() {
    if (const auto& maker = installedMaker()) return maker();
    return std::make_shared<VQUFeedHistoryListSource>();
}

void VQUFeedHistoryListSource::setMaker(Maker maker) { installedMaker() = std::move(maker); }

void VQUFeedHistoryListSource::reloadDataSourceWithCallbackBlock(Callback callback) {
    sequence_.checkCalledOnValidSequence();
    auto found = VQDSearchHistoryRecords::allQueries();
    std::optional<platform::Error> error;
    if (found)
        queries_ = std::move(found.value());
    else
        error = found.error();
    const bool success = !error;
    platform::DispatchQueue::main()->async([callback = std::move(callback), success, error] {
        if (callback) callback(success, error);
    });
}

long VQUFeedHistoryListSource::numberOfRowsInSection(long section) const {
    return section == 0 ? static_cast<long>(queries_.size()) : 0;
}

std::shared_ptr<PeravoQuery> VQUFeedHistoryListSource::dataObjectForRowAtIndexPath(long section, long row) const {
    if (section != 0 || row < 0 || row >= static_cast<long>(queries_.size())) return nullptr;
    return queries_[static_cast<std::size_t>(row)];
}
