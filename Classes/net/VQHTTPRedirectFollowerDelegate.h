/*
 * Receives the one report of a redirect follower: the last address it noted.
 */
#pragma once

#include <string>

class VQHTTPRedirectFollower;

class VQHTTPRedirectFollowerDelegate {
public:
    virtual ~VQHTTPRedirectFollowerDelegate() = default;
    virtual void httpRedirectFollower(VQHTTPRedirectFollower& follower, const std::string& didFollowToURL) = 0;
};
