#pragma once

#include "platform/net/HTTPCookie.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The "Cookie" request header for these cookies; empty when there are none.
std::map<std::string, std::string> requestHeaderFieldsWithCookies(const std::vector<HTTPCookie>& cookies);

// The cookies that "Set-Cookie" fields of an answer from host/path set. A cookie whose Domain
// attribute does not cover the host is refused; one already expired is left out. Expiry dates
// are not read: every accepted cookie lives for the session.
std::vector<HTTPCookie> cookiesWithResponseHeaderFields(const std::vector<std::pair<std::string, std::string>>& fields,
                                                        const std::string& host, const std::string& path);

} // namespace platform
