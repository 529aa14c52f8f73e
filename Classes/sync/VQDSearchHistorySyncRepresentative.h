#pragma once

#include "Classes/sync/VQDSyncRepresentative.h"
#include "platform/foundation/Result.h"
#include "platform/system/Geocoder.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoQuery;

// Posted with the search as object once its place text is known, before it is stored.
inline constexpr const char* kLocationGeoDecodingCompletionNotification = "kLocationGeoDecodingCompletionNotification";

// Posted after a stored music recognition whose first result is a track.
inline constexpr const char* VQDSearchHistorySyncRepresentativeDidModifyOMRNotification =
    "VQDSearchHistorySyncRepresentativeDidModifyOMRNotification";
inline constexpr const char* VQDSearchHistorySyncRepresentativeOMRAddedKey = "VQDSearchHistorySyncRepresentativeOMRAddedKey";
inline constexpr const char* VQDSearchHistorySyncRepresentativeOMRTrackIdKey = "VQDSearchHistorySyncRepresentativeOMRTrackIdKey";

// How the application writes its search history: every stored search (its blob file written
// before the record that names it) and every removal is queued for channel 1's push, and a sync
// is asked for at once. Main thread.
class VQDSearchHistorySyncRepresentative : public VQDSyncRepresentative {
public:
    // Stores the search and answers its sync ID (also set on the search). The queueing reports to
    // the completion, when given.
    [[nodiscard]] platform::Result<std::string> addSearchQuery(PeravoQuery& query, Completion completion = nullptr);

    // Stores the search with the user's place: where the network is up, the location (asked for
    // when lookupLocation is set and the application is active, else the determined one) is
    // reverse-geocoded and the search gets its coordinate and place text; without a network the
    // coordinate alone; pending and unmatched searches (types 8 and 9) get no place text, and
    // none of it without a network. A geocoder that answers nothing leaves the search without
    // coordinate; the search is stored whatever happens. The completion hears the sync ID or
    // why the search could not be stored, on the main queue.
    using StoredCompletion = std::function<void(const platform::Result<std::string>& stored)>;
    void addSearchQuery(std::shared_ptr<PeravoQuery> query, bool lookupLocation,
                        std::optional<platform::Location> determinedLocation, StoredCompletion completion);
    void addSearchQuery(std::shared_ptr<PeravoQuery> query, bool lookupLocation, StoredCompletion completion) {
        addSearchQuery(std::move(query), lookupLocation, std::nullopt, std::move(completion));
    }

    // The place text of a coordinate: none when the geocoder answered no placemark list, else
    // the first placemark's locality and area (or country) in the localised format; "" for an
    // error or no placemark. Main thread; the completion runs on the main queue.
    static void reverseGeocodeLocation(double latitude, double longitude,
                                       std::function<void(std::optional<std::string> text)> completion);
    static std::optional<std::string> placeText(const std::optional<std::vector<platform::Placemark>>& placemarks,
                                                const std::optional<platform::Error>& error);

    // The user's location, one fix or none; the launch installs the application's location
    // service. Until then no location is known.
    using LocationCompletion = std::function<void(std::optional<platform::Location>)>;
    using LocationOfUserHook = std::function<void(LocationCompletion)>;
    static void setLocationOfUserHook(LocationOfUserHook hook);
    // Removes the records, their blob files and, for those that may be synced, their server
    // copies; answers how many records went.
    [[nodiscard]] platform::Result<std::size_t> removeSearchWithSyncID(const std::string& syncID,
                                                                       Completion completion = nullptr);
    [[nodiscard]] platform::Result<std::size_t> removeAllSearches(Completion completion = nullptr);

protected:
    std::shared_ptr<VQDCoreDataStack> standardStack() const override;
    std::string recordEntityName() const override;
    VQDSyncController& syncController() const override;
    std::pair<std::string, platform::Array> unsyncedSyncablePredicate() const override;
    std::optional<platform::Data> syncBlob(platform::ManagedObject& record) override;

private:
    platform::Result<std::size_t> removeSearches(const std::optional<std::string>& syncID, Completion completion);
};
