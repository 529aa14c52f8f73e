#pragma once

#include "platform/foundation/Error.h"

#include <functional>
#include <string>

// The analytics hooks the server client reports through. The event logger installs its sink at
// launch; until then (and in tests that install none) the events go nowhere.
class VQDLogHelper {
public:
    // One system-error event of type "apiConnectionFail", marked "displayed" or "notDisplayed".
    struct APIErrorEvent {
        std::string type = "apiConnectionFail";
        std::string displayed;
        std::string description;
        platform::Error error;
    };
    using APIErrorSink = std::function<void(const APIErrorEvent&)>;

    // A failure the user did not see and that only says the device is offline is not logged.
    static void logAPIError(const platform::Error& error, bool displayedToUser);

    // Installing a sink also routes the server client's failure reports here; none undoes both.
    static void setAPIErrorSink(APIErrorSink sink);
    static void resetForTesting();
};
