#pragma once

#include "platform/foundation/SequenceChecker.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PeravoQuery;

namespace platform {
struct Error;
}

// The searches of the history store as sections of rows, newest first, for the feed history
// card. The default reads the store on the main queue; the history screens install their own
// list source through setMaker. Main thread only.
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

private:
    std::vector<std::shared_ptr<PeravoQuery>> queries_;
    platform::SequenceChecker sequence_;
};
