#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <optional>
#include <string>

class PeravoQuery;

// Searches kept for later in the search history: a search whose upload got no answer is kept
// with its encoded audio as "Unsent Search"; a search without a match that the user saves is
// kept as "Unmatched Search" with the search ID of its answer. Both have numResults -1.
class VQPendingSearches {
public:
    // The user default (float seconds) that limits a resend's upload; unset or 0 keeps the
    // transaction's own time-out.
    static constexpr const char* kSearchTimeoutDefaultsKey = "search_timeout";

    [[nodiscard]] static platform::Result<std::shared_ptr<PeravoQuery>>
    storeUnsentSearch(platform::Date when, const platform::Data& encodedAudio, float prebufferDuration);
    [[nodiscard]] static platform::Result<std::shared_ptr<PeravoQuery>>
    storeUnmatchedSearch(platform::Date when, const platform::Data& encodedAudio, float prebufferDuration,
                         const std::optional<std::string>& searchId);

    // "http://<search host>:443/v2/?method=search&type=identify&lang=all&recordsPerPage=7
    // &timestamp=<whole seconds since 1970>&missed=<first top result, else "Unsent Search">",
    // then "&prebuffer=%f" when the record has buffered audio. A host with its own port keeps it.
    static std::string resendURLString(const PeravoQuery& query, const std::string& searchHost);

    // Whether the search's stored recording is a whole Speex stream that can be sent again: a
    // missing, cut or garbled one would only be refused by the server, for ever.
    static bool hasReadableRecording(PeravoQuery& query);
    static bool isReadableRecording(const platform::Data& audio);
};
