#pragma once

#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceHandler.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace service {

// The account methods on "/v2/" over the users of "account-users.xml": passwords checked
// against salted PBKDF2-HMAC-SHA256 hashes, a fresh random "vqu_cookie" for each sign-in,
// the reply errors the app knows ("auth_fail", "bad_email", "bad_pass", "bad_name",
// "duplicate", "no_account"...), consent fields kept and returned, connected services listed.
// The first social network's sign-in and sign-up take an access token of the file's social
// profiles: signing in needs the profile's linked account ("no_account" without one).
// Changes live as long as the service.
class AccountHandler : public ServiceHandler {
public:
    static constexpr std::size_t kMaxBody = 64 * 1024;
    static constexpr int kIterations = 10000;

    explicit AccountHandler(ResultFixtures fixtures = ResultFixtures());

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

    // The answer to one method, for the handler and for tests: the body and any Set-Cookie value.
    struct Reply {
        std::string body;
        std::optional<std::string> setCookie;
    };
    Reply answer(const std::string& method, const std::map<std::string, std::string>& query,
                 const std::map<std::string, std::string>& body, const std::optional<std::string>& cookie);

    struct User {
        std::string id;
        std::string email;
        std::string name;
        std::string salt; // hex
        std::string hash; // hex
        int iterations = kIterations;
        std::string preferredMusicSource;
        std::string gdprConsent = "0";
        std::string emailConsent = "0";
        std::vector<std::map<std::string, std::string>> services; // attributes of each connected service
    };
    // The first social network's profiles by access token; "user" is the linked account's ID,
    // "networkID" the user's ID on the network.
    struct SocialProfile {
        std::string email;
        std::string name;
        std::string user;
        std::string networkID;
    };
    // The profile of a token of the file's, for the network's graph.
    std::optional<SocialProfile> socialProfile(const std::string& token) const;

    // The signed-in user of a cookie value, for other handlers of this service.
    std::optional<User> userForCookie(const std::optional<std::string>& cookieHeader) const;
    // Adds or replaces a connected service of the signed-in user (by its "name").
    bool setConnectedService(const std::optional<std::string>& cookieHeader, std::map<std::string, std::string> service);
    bool removeConnectedService(const std::optional<std::string>& cookieHeader, const std::string& name);
    // The access pairs (token, secret) the users' connected services of that name hold.
    std::vector<std::pair<std::string, std::string>> connectedPairs(const std::string& name) const;

private:
    User* sessionUser(const std::optional<std::string>& cookieHeader); // with mutex_ held
    std::string record(const User& user) const;
    static std::string hashPassword(const std::string& password, const std::string& saltHex, int iterations);
    bool passwordMatches(const User& user, const std::string& password) const;
    void setPassword(User& user, const std::string& password);

    mutable std::mutex mutex_;
    std::vector<User> users_;
    std::map<std::string, SocialProfile> socialProfiles_;
    std::map<std::string, std::string> sessions_; // cookie value -> user ID
    int nextID_ = 2000;
};

} // namespace service
