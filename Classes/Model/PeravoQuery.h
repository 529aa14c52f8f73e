#pragma once

#include "Classes/Model/PeravoItemList.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class VQDQuery;

// Posted by writeAudioData with the record as object.
inline constexpr const char* kPeravoQueryDidFinishUpdatingNotification = "kPeravoQueryDidFinishUpdatingNotification";

// The search record handed between the screens that make, show and resend searches (a
// catalogue item of type 7). It owns two files in Library/query_audio named after the moment
// of the search: the recorded audio ("%f.audio") and the archived result list ("%f.xml").
// Used on the main thread.
class PeravoQuery : public platform::Archivable, public std::enable_shared_from_this<PeravoQuery> {
public:
    static constexpr long kItemType = 7;
    static constexpr const char* kUnsentSearchName = "Unsent Search";
    static constexpr const char* kUnmatchedSearchName = "Unmatched Search";

    PeravoQuery() = default;
    static std::shared_ptr<PeravoQuery> initWithDate(platform::Date date);
    static std::shared_ptr<PeravoQuery> initFromVQDQuery(VQDQuery& entry);
    // What a history entry's row holds, read without its object by a reader of the whole store.
    struct StoredFields {
        std::optional<std::string> syncID;
        std::optional<platform::Date> performedDate;
        std::int32_t queryType = 0;
        double latitude = 0, longitude = 0;
        std::optional<std::string> locationString;
        float prebufferDuration = 0;
    };
    // With the entry's blob as it was read: its result list, its recording, or neither (null).
    static std::shared_ptr<PeravoQuery> initFromStoredFields(const StoredFields& fields,
                                                             const std::shared_ptr<PeravoItemList>* results,
                                                             const platform::Data* recording);

    long itemType() const { return kItemType; }
    std::string itemId() const; // `when` as "%f"

    std::optional<platform::Data> readAudioData();
    const std::optional<platform::Data>& audioData() const { return audioData_; }
    void writeAudioData(const std::optional<platform::Data>& data);
    std::shared_ptr<PeravoItemList> readResults();
    // The list in the results file, read without keeping it: none without the file, null when
    // it cannot be decoded.
    std::optional<std::shared_ptr<PeravoItemList>> resultsInFile() const;
    const std::shared_ptr<PeravoItemList>& results() const { return results_; }
    void setResults(const std::shared_ptr<PeravoItemList>& list);
    void writeResults(const std::shared_ptr<PeravoItemList>& list, platform::Date queryDate);
    void doWriteResults(const std::shared_ptr<PeravoItemList>& list);
    void addTopResultsFromList(const PeravoItemList& list);
    void resetTopResults();
    // The one top result of a list none of whose items has a title.
    static std::string noResultsLabel();

    std::string pendingSearchTypeName() const;
    void setPendingSearchTypeName(const std::optional<std::string>& name);
    std::optional<std::string> pendingSearchSearchId() const;
    void setPendingSearchSearchId(const std::optional<std::string>& searchId);

    static std::filesystem::path queryAudioDirectory();
    static std::filesystem::path queryAudioPathForDate(platform::Date date);
    static std::filesystem::path resultsAudioPathForDate(platform::Date date);

    float prebufferDuration() const { return prebufferDuration_; }
    void setPrebufferDuration(float value) { prebufferDuration_ = value; }
    const std::optional<std::string>& syncID() const { return syncID_; }
    void setSyncID(std::optional<std::string> value) { syncID_ = std::move(value); }
    platform::Date when() const { return when_; }
    void setWhen(platform::Date value) { when_ = value; }
    const std::optional<std::vector<std::string>>& topResults() const { return topResults_; }
    void setTopResults(std::optional<std::vector<std::string>> value) { topResults_ = std::move(value); }
    const std::optional<std::vector<std::string>>& topResultIds() const { return topResultIds_; }
    void setTopResultIds(std::optional<std::vector<std::string>> value) { topResultIds_ = std::move(value); }
    std::int64_t numResults() const { return numResults_; }
    void setNumResults(std::int64_t value) { numResults_ = value; }
    const std::optional<std::string>& locationString() const { return locationString_; }
    void setLocationString(std::optional<std::string> value) { locationString_ = std::move(value); }
    unsigned long format3QueryType() const { return format3QueryType_; }
    void setFormat3QueryType(unsigned long value) { format3QueryType_ = value; }
    unsigned long queryType() const { return queryType_; }
    void setQueryType(unsigned long value) { queryType_ = value; }
    std::pair<double, double> location() const { return location_; } // latitude, longitude
    void setLocation(std::pair<double, double> value) { location_ = value; }
    const std::optional<std::string>& cloudUID() const { return cloudUID_; }
    void setCloudUID(std::optional<std::string> value) { cloudUID_ = std::move(value); }
    const std::optional<std::string>& searchToken() const { return searchToken_; }
    void setSearchToken(std::optional<std::string> value) { searchToken_ = std::move(value); }

    // Read from a history record whose blob (result list or recording) is missing or damaged.
    bool isBlobUnreadable() const { return blobUnreadable_; }

    std::string description() const;

    std::string className() const override { return "PeravoQuery"; }
    std::vector<std::string> classHierarchy() const override { return {"PeravoQuery", "PeravoItem", "NSObject"}; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    float prebufferDuration_ = 0;
    std::optional<std::string> syncID_;
    platform::Date when_;
    std::optional<std::vector<std::string>> topResults_;
    std::optional<std::vector<std::string>> topResultIds_;
    std::int64_t numResults_ = -1;
    std::optional<std::string> locationString_;
    unsigned long format3QueryType_ = 0;
    unsigned long queryType_ = 0;
    std::shared_ptr<PeravoItemList> results_;
    std::optional<platform::Data> audioData_;
    std::pair<double, double> location_{0, 0};
    std::optional<std::string> cloudUID_;
    std::optional<std::string> searchToken_;
    bool blobUnreadable_ = false;
};
