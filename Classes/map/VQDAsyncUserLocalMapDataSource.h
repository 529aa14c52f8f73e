#pragma once

#include "Classes/map/VQDAsyncMapDataSourceProtocol.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/MapGeometry.h"

#include <atomic>
#include <memory>
#include <mutex>

class VQDCoreDataStack;
namespace platform {
class DispatchQueue;
}

// The user's own located music searches of a region (and optionally a time window) from the
// search-history store, newest first, as map markers. Requests are accepted on the main thread;
// the load runs on a reporter queue, the store work on a loading queue, and completions come on
// the main thread (an invalid request is answered at once on the caller's thread).
class VQDAsyncUserLocalMapDataSource : public VQDAsyncMapDataSourceProtocol,
                                       public std::enable_shared_from_this<VQDAsyncUserLocalMapDataSource> {
public:
    static constexpr const char* kErrorDomain = "VQDAsyncMapDataSourceErrorDomain";
    static constexpr long kErrorBusy = 0;
    static constexpr long kErrorInvalidRequest = 1;
    static constexpr const char* kCenterKey = "centerLocationCoordinate";
    static constexpr const char* kSpanKey = "span";
    static constexpr const char* kStartDateKey = "startDate";
    static constexpr const char* kEndDateKey = "endDate";

    VQDAsyncUserLocalMapDataSource();
    ~VQDAsyncUserLocalMapDataSource() override;

    // The value objects a request carries.
    static platform::Value valueWithCoordinate(platform::LocationCoordinate2D coordinate);
    static platform::Value valueWithSpan(platform::CoordinateSpan span);

    bool isLoading() const override { return loading_.load(); }
    bool requestMapDataWithRequestObject(const std::optional<platform::Dictionary>& request, Completion completion) override;
    std::optional<std::vector<std::shared_ptr<PeravoMapMarker>>> mapData() const override;

private:
    struct Load {
        platform::CoordinateRegion region;
        std::optional<platform::Date> startDate;
        std::optional<platform::Date> endDate;
        std::shared_ptr<VQDCoreDataStack> stack;
        std::shared_ptr<std::atomic<bool>> stackSetDown;
    };
    void load(const Load& load, const Completion& completion);
    // Found or not, and the markers; a failed fetch finds nothing.
    std::pair<bool, std::vector<std::shared_ptr<PeravoMapMarker>>> fetch(const Load& load);

    std::atomic<bool> loading_{false};
    std::shared_ptr<platform::DispatchQueue> loadingQueue_;
    std::shared_ptr<platform::DispatchQueue> reporterQueue_;
    mutable std::mutex mutex_;
    std::optional<std::vector<std::shared_ptr<PeravoMapMarker>>> fetchedMapData_;
    platform::SequenceChecker sequence_; // main thread: requests
};
