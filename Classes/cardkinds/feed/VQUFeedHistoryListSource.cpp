/*
 * Counts the history store on reload, then serves single rows out of a cached window that is
 * refilled when a row outside it is asked for. The count decides which rows exist and the window
 * only holds their contents, so a reload must come first: until then the count is 0 and every row
 * is null. A replaceable maker decides which list source callers get.
 */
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

// Only the count is read here; emptying the window makes the next row request go back to the
// store. If counting fails, count_ keeps its earlier value and the callback gets false with the
// error.
void VQUFeedHistoryListSource::reloadDataSourceWithCallbackBlock(Callback callback) {
    sequence_.checkCalledOnValidSequence();
    auto counted = VQDSearchHistoryRecords::queryCount();
    std::optional<platform::Error> error;
    window_.clear();
    windowStart_ = 0;
    if (counted)
        count_ = *counted;
    else
        error = counted.error();
    const bool success = !error;
    // Queued even though the result is already known, so the callback never runs inside the
    // caller's own call.
    platform::DispatchQueue::main()->async([callback = std::move(callback), success, error] {
        if (callback) callback(success, error);
    });
}

long VQUFeedHistoryListSource::numberOfRowsInSection(long section) const { return section == 0 ? static_cast<long>(count_) : 0; }

std::shared_ptr<PeravoQuery> VQUFeedHistoryListSource::dataObjectForRowAtIndexPath(long section, long row) const {
    sequence_.checkCalledOnValidSequence();
    if (section != 0 || row < 0 || static_cast<std::size_t>(row) >= count_) return nullptr;
    const auto index = static_cast<std::size_t>(row);
    if (index < windowStart_ || index >= windowStart_ + window_.size()) {
        // Integer division aligns the window to a multiple of the batch size: row 120 gives 120 /
        // 50 * 50 = 100, so rows 100 to 149 are read and neighbouring requests need no further
        // read.
        windowStart_ = index / kFetchBatchSize * kFetchBatchSize;
        auto read = VQDSearchHistoryRecords::queriesInWindow(windowStart_, kFetchBatchSize);
        // A failed read leaves the window empty, so this row gives null and the next request tries
        // the store again.
        window_ = read ? std::move(*read) : std::vector<std::shared_ptr<PeravoQuery>>{};
    }
    // A store that shrank since it was counted has no row here.
    return index - windowStart_ < window_.size() ? window_[index - windowStart_] : nullptr;
}
