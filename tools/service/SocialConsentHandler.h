#pragma once

#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceHandler.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace service {

// The first social network's consent dialog on the graph host, for its sign-in: "GET
// /graph/dialog/oauth" (client_id, scope, state) names the network's signed-in user and opens the
// dialog; "POST /graph/oauth/access_token" (state, consent=granted) answers that user's token with
// the scope asked, or "access_denied" when the network refuses. The user is the one of
// "social/consent-user.json" (token, name, user ID) until a test sets another. Any thread.
class SocialConsentHandler : public ServiceHandler {
public:
    static constexpr std::size_t kMaxBody = 4 * 1024;
    static constexpr std::size_t kMaxOpenDialogs = 64;
    static constexpr std::size_t kMaxStateLength = 128;
    static constexpr long kTokenLifetime = 60L * 24 * 3600;

    struct User {
        std::string token;
        std::string name;
        std::string id;
    };

    explicit SocialConsentHandler(ResultFixtures fixtures);

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

    void setUser(User user);
    // When set, every consent is refused.
    void setRefusing(bool refusing);
    // Tokens given out so far.
    int grants() const;

private:
    void openDialog(ServiceExchange& exchange);
    void answerToken(ServiceExchange& exchange);

    mutable std::mutex mutex_;
    std::optional<User> user_;
    bool refusing_ = false;
    int grants_ = 0;
    std::map<std::string, std::string> openDialogs_; // state -> scope asked
};

} // namespace service
