#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

#include <optional>

class VQDHTTPConnectionDataDestination;

// What feeds a streamed request body. A source may answer when asked (pull) or push its bytes
// through the destination's sendData when it has them; every method is optional.
class VQDHTTPConnectionDataSource {
public:
    virtual ~VQDHTTPConnectionDataSource() = default;

    // The next bytes: empty bytes when none are ready yet (push them later), nullopt at the end.
    virtual std::optional<platform::Data> dataSourceDataForDataDestination(VQDHTTPConnectionDataDestination& destination) {
        return std::nullopt;
    }
    virtual void dataDestinationDidBeginNeedingData(VQDHTTPConnectionDataDestination& destination) {}
    virtual void dataDestinationDidEndNeedingDataWithError(VQDHTTPConnectionDataDestination* destination,
                                                           const std::optional<platform::Error>& error) {}
    virtual void dataDestinationBecameReadyForData(VQDHTTPConnectionDataDestination& destination) {}
    virtual void dataDestinationBecameNotReadyForData(VQDHTTPConnectionDataDestination& destination) {}
};
