#pragma once

#include <functional>
#include <memory>

// One queued change of the card table: the model change, the table change, what follows it.
struct VQUCardTableViewInternalUpdateRequest {
    std::function<void()> dataBlock; // may be empty
    std::function<void()> updatesBlock;
    std::function<void()> completionBlock; // may be empty
    // Asked when the request's turn comes; false: the updates change nothing the table shows,
    // so the table keeps its counts and heights. Empty: the table is always asked again.
    std::function<bool()> changesTable;
    double duration = 0; // negative: outside any view animation
};

using VQUCardTableViewInternalUpdateRequestPtr = std::shared_ptr<VQUCardTableViewInternalUpdateRequest>;
