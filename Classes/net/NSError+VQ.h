#pragma once

#include "platform/foundation/Error.h"

#include <string>

// Error-making operations the application adds to the platform's error type.

// An HTTP status failure: the platform's URL-loading domain with the status as code, the
// platform's text for that status, and the URL under the platform's URL key.
platform::Error errorWithHTTPStatusCode(long statusCode, const std::string& url);
// The same without a URL: the user info holds the description only.
platform::Error errorWithHTTPStatusCode(long statusCode);

// Key of the user info under which a store error lists the errors it stands for (each as its
// user-info dictionary).
inline constexpr const char* NSDetailedErrorsKey = "NSDetailedErrors";

// A store error as one line: "Core data error: " and the description, then each detailed
// error's user info, or else the error's own user info.
std::string coreDataDetailString(const platform::Error& error);
