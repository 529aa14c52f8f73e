#pragma once

#include "platform/net/HTTPCookieStorage.h"
#include "tools/service/VarnelloService.h"

#include <string>

namespace testsupport {

// Signs a user of the local service in and puts the session's cookie in this process's shared
// jar, as a sign-in would: the service syncs nobody's records without a session. False when the
// service refused the sign-in. Call again after the jar is emptied (a new device).
inline bool signInToService(service::VarnelloService& service, const std::string& email = "alice@example.com",
                            const std::string& password = "listen-closely") {
    const auto login =
        service.accounts().answer("loginVQUser", {}, {{"type", "emailpw"}, {"v", email}, {"x", password}}, std::nullopt);
    if (!login.setCookie) return false;
    const std::string pair = login.setCookie->substr(0, login.setCookie->find(';'));
    const auto equals = pair.find('=');
    if (equals == std::string::npos) return false;
    platform::HTTPCookieStorage::sharedHTTPCookieStorage().setCookie(
        {pair.substr(0, equals), pair.substr(equals + 1), "127.0.0.1"});
    return true;
}

} // namespace testsupport
