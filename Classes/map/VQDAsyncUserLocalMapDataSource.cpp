#include "Classes/map/VQDAsyncUserLocalMapDataSource.h"

#include "Classes/Model/NSManagedObjectContext+VQF.h"
#include "Classes/Model/PeravoMapMarker.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/Model/VQDSearchHistory.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <cmath>

namespace {

std::optional<double> localMapNumber(const platform::Value& value, const char* key) {
    const platform::Value& entry = value[key];
    if (!(entry.isInteger() || entry.isReal())) return std::nullopt;
    const double number = entry.doubleValue();
    return std::isfinite(number) ? std::optional(number) : std::nullopt;
}

// A date, none when absent; false when present and not a date.
bool localMapDate(const platform::Dictionary& request, const char* key, std::optional<platform::Date>& out) {
    auto it = request.find(key);
    out.reset();
    if (it == request.end() || it->second.isNull()) return true;
    if (!it->second.isDate()) return false;
    out = it->second.dateValue();
    return true;
}

constexpr const char* kLocalMapQueryEntity = "QueryEntity";

const platform::Value* localMapRowValue(const platform::Dictionary& row, std::string_view key) {
    auto found = row.find(key);
    return found == row.end() ? nullptr : &found->second;
}

double localMapRowTime(const platform::Dictionary& row) {
    const platform::Value* value = localMapRowValue(row, "queryPerformedDate");
    return value && value->isDate() ? value->dateValue()->timeIntervalSinceReferenceDate() : 0.0;
}

platform::Error localMapError(long code) { return platform::Error(VQDAsyncUserLocalMapDataSource::kErrorDomain, code, ""); }

} // namespace

VQDAsyncUserLocalMapDataSource::VQDAsyncUserLocalMapDataSource()
    : loadingQueue_(platform::DispatchQueue::create("com.varnello.varnello.localMapData.loading")),
      reporterQueue_(platform::DispatchQueue::create("com.varnello.varnello.localMapData.reporter")) {}

VQDAsyncUserLocalMapDataSource::~VQDAsyncUserLocalMapDataSource() = default;

platform::Value VQDAsyncUserLocalMapDataSource::valueWithCoordinate(platform::LocationCoordinate2D c) {
    return platform::Dictionary{{"latitude", c.latitude}, {"longitude", c.longitude}};
}

platform::Value VQDAsyncUserLocalMapDataSource::valueWithSpan(platform::CoordinateSpan s) {
    return platform::Dictionary{{"latitudeDelta", s.latitudeDelta}, {"longitudeDelta", s.longitudeDelta}};
}

std::optional<std::vector<std::shared_ptr<PeravoMapMarker>>> VQDAsyncUserLocalMapDataSource::mapData() const {
    if (loading_.load()) return std::nullopt;
    std::lock_guard lock(mutex_);
    return fetchedMapData_;
}

bool VQDAsyncUserLocalMapDataSource::requestMapDataWithRequestObject(const std::optional<platform::Dictionary>& request,
                                                                     Completion completion) {
    sequence_.checkCalledOnValidSequence();
    if (loading_.load()) {
        // The reporter queue is busy with the running load: this answer follows its completion.
        reporterQueue_->async([completion] {
            platform::DispatchQueue::main()->sync([&] {
                if (completion) completion(false, localMapError(kErrorBusy));
            });
        });
        return false;
    }
    auto invalid = [&] {
        if (completion) completion(false, localMapError(kErrorInvalidRequest));
        return false;
    };
    if (!request) return invalid();
    auto centre = request->find(kCenterKey), span = request->find(kSpanKey);
    if (centre == request->end() || span == request->end()) return invalid();
    auto lat = localMapNumber(centre->second, "latitude"), lon = localMapNumber(centre->second, "longitude");
    auto dLat = localMapNumber(span->second, "latitudeDelta"), dLon = localMapNumber(span->second, "longitudeDelta");
    // A span must be finite and not negative, or the store filter selects nothing sensible.
    if (!lat || !lon || !dLat || !dLon || *dLat < 0 || *dLon < 0) return invalid();
    Load load;
    load.region = {{*lat, *lon}, {*dLat, *dLon}};
    if (!localMapDate(*request, kStartDateKey, load.startDate) || !localMapDate(*request, kEndDateKey, load.endDate))
        return invalid();

    // The stack is taken here, on the main thread, so the load never waits for main while main
    // may wait for the load; its set-down notice only raises a flag the load reads.
    load.stack = VQDSearchHistory::standardStack();
    load.stackSetDown = std::make_shared<std::atomic<bool>>(false);
    if (!load.stack || !load.stack->setUpModel()) load.stackSetDown->store(true);
    loading_.store(true);
    std::weak_ptr<VQDAsyncUserLocalMapDataSource> weak = weak_from_this();
    reporterQueue_->async([weak, load, completion] {
        if (auto self = weak.lock()) self->load(load, completion);
    });
    return true;
}

void VQDAsyncUserLocalMapDataSource::load(const Load& load, const Completion& completion) {
    bool found = false;
    loadingQueue_->sync([&] {
        auto& center = platform::NotificationCenter::defaultCenter();
        auto flag = load.stackSetDown;
        auto token = center.addObserver(kVQDCoreDataStackWillSetDown, load.stack.get(),
                                        [flag](const platform::Notification&) { flag->store(true); });
        auto [any, markers] = fetch(load);
        center.removeObserver(token);
        found = any;
        std::lock_guard lock(mutex_);
        fetchedMapData_ = std::move(markers);
    });
    // Cleared while main is held for the completion: until main has seen the answer, a second
    // request is still answered busy, however fast the load was.
    platform::DispatchQueue::main()->sync([&] {
        loading_.store(false);
        if (completion) completion(found, std::nullopt);
    });
}

std::pair<bool, std::vector<std::shared_ptr<PeravoMapMarker>>> VQDAsyncUserLocalMapDataSource::fetch(const Load& load) {
    std::vector<std::shared_ptr<PeravoMapMarker>> markers;
    if (load.stackSetDown->load() || !load.stack) return {false, markers};
    auto coordinator = load.stack->modelPSC();
    if (!coordinator) return {false, markers};

    const auto& c = load.region.center;
    const auto& s = load.region.span;
    std::string format = "(queryType == 1 OR queryType == 2) AND queryLocationLat BETWEEN %@ AND queryLocationLong BETWEEN %@";
    platform::Array arguments{platform::Array{c.latitude - s.latitudeDelta * 0.5, c.latitude + s.latitudeDelta * 0.5},
                              platform::Array{c.longitude - s.longitudeDelta * 0.5, c.longitude + s.longitudeDelta * 0.5}};
    if (load.startDate) {
        format += " AND queryPerformedDate >= %@";
        arguments.push_back(*load.startDate);
    }
    if (load.endDate) {
        format += " AND queryPerformedDate <= %@";
        arguments.push_back(*load.endDate);
    }
    auto predicate = VQFPredicateArgument(format, arguments).resolve();
    if (!predicate) return {false, markers};
    // Plain rows of the few columns a marker needs: no objects are registered, filled and
    // turned back into faults for thousands of searches. A fresh context has no unsaved
    // changes, so the rows are what an object fetch would find.
    platform::FetchRequest request(kLocalMapQueryEntity);
    request.predicate = *predicate;
    request.sortDescriptors = {{"queryPerformedDate", false}};
    request.resultType = platform::FetchRequest::ResultType::Dictionary;
    request.propertiesToFetch = {"syncID", "queryType", "queryLocationLat", "queryLocationLong", "queryPerformedDate"};
    auto context = platform::ManagedObjectContext::create(platform::ManagedObjectContext::ConcurrencyType::Confinement);
    context->setPersistentStoreCoordinator(coordinator);
    auto rows = context->executeDictionaryFetchRequest(request);
    if (!rows || load.stackSetDown->load()) return {false, markers};
    // Rows of several stores come store by store: newest first across all of them.
    if (coordinator->persistentStores().size() > 1)
        std::stable_sort(rows->begin(), rows->end(), [](const platform::Dictionary& a, const platform::Dictionary& b) {
            return localMapRowTime(a) > localMapRowTime(b);
        });

    markers.reserve(rows->size());
    for (const auto& row : *rows) {
        std::optional<std::string> syncID;
        if (const platform::Value* value = localMapRowValue(row, "syncID"); value && value->isString()) syncID = value->string();
        const platform::Value* type = localMapRowValue(row, "queryType");
        // Only the first track's few fields: thousands of whole decoded lists are not kept for the map.
        const auto first =
            VQDQuery::firstTrackForSyncID(coordinator.get(), syncID, type ? static_cast<std::int32_t>(type->integerValue()) : 0);
        std::optional<std::string> trackId = first ? first->trackId : std::nullopt;
        const platform::Value* lat = localMapRowValue(row, "queryLocationLat");
        const platform::Value* lon = localMapRowValue(row, "queryLocationLong");
        // The track id is encoded: it goes into the application's own link.
        markers.push_back(PeravoMapMarker::initWithMarkerID(
            std::move(syncID), trackId, first ? first->title : std::nullopt, first ? first->artistName : std::nullopt,
            {lat ? lat->doubleValue() : 0.0, lon ? lon->doubleValue() : 0.0},
            "varnello://?t=" + urlFullEncode(trackId.value_or("")), first ? first->imageUrl : std::nullopt,
            first ? first->previewUrl : std::nullopt, false));
    }
    return {!rows->empty(), std::move(markers)};
}
