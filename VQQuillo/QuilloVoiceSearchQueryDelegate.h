#pragma once

#include "platform/foundation/Error.h"

#include <memory>
#include <optional>

class QuilloDataCommandResult;
class QuilloVoiceSearchQuery;

// The voice-search manager's view of its query.
class QuilloVoiceSearchQueryDelegate {
public:
    virtual ~QuilloVoiceSearchQueryDelegate() = default;
    // Recording has ended; on the query's queue.
    virtual void quilloVoiceSearchQueryDidEndRecording(QuilloVoiceSearchQuery* query) = 0;
    // The error to report instead; on the query's queue.
    virtual platform::Error replaceQuilloVoiceSearchQueryError(const platform::Error& error) = 0;
    // The run has ended, after its final report; on the main queue.
    virtual void quilloVoiceSearchQueryDidComplete(QuilloVoiceSearchQuery* query,
                                                   const std::shared_ptr<QuilloDataCommandResult>& commandResult,
                                                   const std::optional<platform::Error>& error) = 0;
};
