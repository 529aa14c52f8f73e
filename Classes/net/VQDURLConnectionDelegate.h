#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

#include <optional>

class VQDURLConnection;

// What a connection reports to the group that owns it, on the thread that started it.
class VQDURLConnectionDelegate {
public:
    virtual ~VQDURLConnectionDelegate() = default;

    // The request to send for a redirect (nullopt takes the redirect answer as the response).
    virtual std::optional<platform::URLRequest> connectionWillSendRequest(VQDURLConnection& connection,
                                                                          const platform::URLRequest& proposed,
                                                                          const platform::URLResponse& redirectResponse) = 0;
    virtual void connectionDidReceiveResponse(VQDURLConnection& connection, const platform::URLResponse& response) = 0;
    virtual void connectionDidReceiveData(VQDURLConnection& connection, const platform::Data& data) = 0;
    virtual void connectionDidFailWithError(VQDURLConnection& connection, const platform::Error& error) = 0;
    virtual void connectionDidFinishLoading(VQDURLConnection& connection) = 0;
    // The streamed body's source is done, with an error when it failed.
    virtual void connectionDataSourceDidFinishWithError(VQDURLConnection& connection,
                                                        const std::optional<platform::Error>& error) = 0;
};
