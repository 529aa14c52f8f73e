#pragma once

#include "platform/foundation/Error.h"

#include <string>

// Error-making operations the application adds to the platform's error type.

// An HTTP status failure: the platform's URL-loading domain with the status as code, the
// platform's text for that status, and the URL under the platform's URL key.
platform::Error errorWithHTTPStatusCode(long statusCode, const std::string& url);
