#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"

#include <memory>
#include <string>

class VQDDataDocument;

// What the places and the filters share: a list the server refreshes 1.5 s after launch and
// after every return to the foreground, one fetch at a time. A failed fetch keeps the list.
// Main thread.
class VQDMapServerList : public std::enable_shared_from_this<VQDMapServerList> {
public:
    static constexpr double kRefreshDelay = 1.5;

    virtual ~VQDMapServerList();
    bool isFetching() const { return fetching_; }

protected:
    explicit VQDMapServerList(std::string method) : method_(std::move(method)) {}
    // Starts observing the launch and foreground notifications.
    void observeApplication();
    void refresh();
    void applicationNeedsRefresh();
    virtual void updateFromDataDocument(const VQDDataDocument& document) = 0;

    platform::SequenceChecker sequence_;

private:
    std::string method_;
    bool fetching_ = false;
};
