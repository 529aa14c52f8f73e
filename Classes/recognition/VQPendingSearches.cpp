/*
 * Puts searches that got no usable answer into the search history and builds the request that
 * sends one again. Both store functions go through one helper and differ only in name, query type
 * and search ID. The two recording checks share one decoding pass, which decides whether kept
 * audio is a whole stream.
 */
#include "Classes/recognition/VQPendingSearches.h"

#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/VQDQuery.h"
#include "Classes/recognition/VQAudioSearchTransaction.h"
#include "Classes/sync/VQDSearchHistorySyncRepresentative.h"
#include "VQQuillo/SpeexStreamReader.h"
#include "library/VQFoundation/NSString+VQF.h"

#include <cmath>
#include <cstdio>

namespace {

platform::Result<std::shared_ptr<PeravoQuery>> store(platform::Date when, const platform::Data& audio, float prebuffer,
                                                     const char* kind, unsigned long type,
                                                     const std::optional<std::string>& searchId) {
    auto query = PeravoQuery::initWithDate(when);
    query->setPrebufferDuration(prebuffer);
    query->setFormat3QueryType(type);
    query->setPendingSearchTypeName(std::string(kind));
    query->setPendingSearchSearchId(searchId);
    query->writeAudioData(audio);
    // The record is filled completely before it is added. A refusal by the history reaches the
    // caller as its error, and no query is returned then.
    auto added = VQDSearchHistorySyncRepresentative().addSearchQuery(*query);
    if (!added) return added.error();
    return query;
}

} // namespace

platform::Result<std::shared_ptr<PeravoQuery>>
VQPendingSearches::storeUnsentSearch(platform::Date when, const platform::Data& encodedAudio, float prebufferDuration) {
    return store(when, encodedAudio, prebufferDuration, PeravoQuery::kUnsentSearchName, VQDQueryTypePending, std::nullopt);
}

platform::Result<std::shared_ptr<PeravoQuery>>
VQPendingSearches::storeUnmatchedSearch(platform::Date when, const platform::Data& encodedAudio, float prebufferDuration,
                                        const std::optional<std::string>& searchId) {
    return store(when, encodedAudio, prebufferDuration, PeravoQuery::kUnmatchedSearchName, VQDQueryTypeNoResult, searchId);
}

std::string VQPendingSearches::resendURLString(const PeravoQuery& query, const std::string& searchHost) {
    const auto& top = query.topResults();
    const std::string missed = top && !top->empty() ? top->front() : PeravoQuery::kUnsentSearchName;
    // Whole seconds since 1970, truncated toward zero.
    const auto timestamp = static_cast<unsigned long>(std::trunc(query.when().timeIntervalSince1970()));
    std::string url = VQAudioSearchTransaction::searchURLString(searchHost) + "&timestamp=" + std::to_string(timestamp) +
                      "&missed=" + urlFullEncode(missed);
    // A prebuffer of 2.5 adds "&prebuffer=2.500000" in the C locale; zero or less adds nothing.
    // The largest float prints as 46 characters, so with the 11 of the name and the terminator it
    // still fits the 64 bytes.
    if (query.prebufferDuration() > 0) {
        char text[64];
        std::snprintf(text, sizeof text, "&prebuffer=%f", static_cast<double>(query.prebufferDuration()));
        url += text;
    }
    return url;
}

bool VQPendingSearches::hasReadableRecording(PeravoQuery& query) {
    if (query.isBlobUnreadable()) return false;
    const auto audio = query.readAudioData();
    return audio && isReadableRecording(*audio);
}

bool VQPendingSearches::isReadableRecording(const platform::Data& audio) {
    if (!quillo::SpeexStreamReader::canDecode(audio.data(), audio.size())) return false;
    quillo::SpeexStreamReader reader;
    std::size_t frames = 0;
    // The decoded samples are dropped, only their frames are counted. Stopping at byte 960 of 1000
    // makes the recording unreadable even if frames came out before that, and so does a stream
    // without a single frame.
    const std::size_t read = reader.read(audio.data(), audio.size(), true, [&](const std::uint8_t*, std::size_t) { ++frames; });
    return !reader.failed() && read == audio.size() && frames > 0;
}
