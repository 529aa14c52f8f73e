#pragma once

#include "platform/foundation/SequenceChecker.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PeravoQuery;

namespace platform {
struct Error;
}

// The searches of the history store as sections of rows, newest first, for the feed history
// card. The default reads the store on the main queue a window of rows at a time, as they are
// asked for, so a card over any store decodes only the searches it looks at; the history
// screens install their own list source through setMaker. Main thread only.
class VQUFeedHistoryListSource {
public:
    using Callback = std::function<void(bool success, const std::optional<platform::Error>& error)>;
    using Maker = std::function<std::shared_ptr<VQUFeedHistoryListSource>()>;

    virtual ~VQUFeedHistoryListSource() = default;
    // Loads the list; the callback runs later on the main queue.
    virtual void reloadDataSourceWithCallbackBlock(Callback callback);
    virtual long numberOfSections() const { return 1; }
    virtual long numberOfRowsInSection(long section) const;
    // None outside the list.
    virtual std::shared_ptr<PeravoQuery> dataObjectForRowAtIndexPath(long section, long row) const;

    // A new list source of the search history, every record, no limit.
    static std::shared_ptr<VQUFeedHistoryListSource> make();
    // None restores the default.
    static void setMaker(Maker maker);

    // Rows read from the store at once.
    static constexpr std::size_t kFetchBatchSize = 50;

private:
    std::size_t count_ = 0;
    // The rows of one window, from windowStart_ on.
    mutable std::size_t windowStart_ = 0;
    mutable std::vector<std::shared_ptr<PeravoQuery>> window_;
    platform::SequenceChecker sequence_;
};
