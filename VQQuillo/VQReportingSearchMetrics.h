#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/foundation/Date.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

// What one voice or text search measured: its stages' times, how it was submitted and ended,
// and the transcriptions it heard. Plain data, filled by the search that owns it; the owner
// hands it to the host only with a report, so it needs no lock of its own.
class VQ_EXPORT VQReportingSearchMetrics {
public:
    // Records one transcription: the latest text, its lower-cased form in the distinct set.
    void addPartialTranscription(const std::optional<std::string>& text);
    std::uint64_t transcriptionTotalCount() const { return transcriptionTotalCount_; }
    std::uint64_t transcriptionUniqueCount() const { return partialTranscriptions_ ? partialTranscriptions_->size() : 0; }
    const std::optional<std::string>& transcriptionText() const { return transcriptionText_; }
    const std::optional<std::set<std::string>>& partialTranscriptions() const { return partialTranscriptions_; }

    bool voice = false;
    bool recentSearchModifiedBoolean = false;
    bool audioDetected = false;
    std::optional<std::string> startSearchMethod;
    std::optional<std::string> stopSearchMethod;
    std::optional<std::string> stopSearchState;
    std::optional<std::string> searchSubmitMethod;
    std::uint64_t recentSearchesTotalCount = 0;
    std::uint64_t recentSearchesDisplayCount = 0;
    std::optional<std::string> recentSearchSelectionType;
    std::int64_t recentSearchSelectionIndex = 0;
    std::optional<platform::Date> startDate;
    std::optional<platform::Date> stopDate;
    std::optional<platform::Date> responseDate;
    std::optional<platform::Date> parseCompleteDate;
    std::optional<platform::Date> displayCompleteDate;
    std::optional<std::string> contentType;
    std::optional<std::string> subContentType;
    std::optional<std::string> requestId;
    std::optional<std::string> responseId;
    std::optional<std::string> queryText;
    std::optional<std::string> expectedTranscription;
    std::optional<std::string> screenName;

private:
    std::uint64_t transcriptionTotalCount_ = 0;
    std::optional<std::string> transcriptionText_;
    std::optional<std::set<std::string>> partialTranscriptions_;
};
