#pragma once

#include "Classes/account/VQSocialNetwork.h"
#include "Classes/net/VQDXMLDocumentFetcher.h"
#include "platform/foundation/SequenceChecker.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The share targets that take part in the life cycle and in account linking, the refresh of the
// social credentials the user's server account holds, and the server calls that link and unlink
// a social account. Main thread only.
class VQSocialNetworkManager {
public:
    using ServerCompletion = std::function<void(std::optional<platform::Error>)>;
    using RefreshCompletion = std::function<void(std::vector<platform::Error>)>;

    // The targets above the accounts that `setup` registers after the first network's; the
    // launch installs them. An unset maker registers nothing.
    struct Targets {
        std::function<std::shared_ptr<VQSocialNetwork>()> secondNetwork;
        std::function<std::shared_ptr<VQSocialNetwork>()> email;
        std::function<std::shared_ptr<VQSocialNetwork>()> sms;
        std::function<std::shared_ptr<VQSocialNetwork>()> copyLink;
        // The second network's one-time migration at the first launch that runs it.
        std::function<void()> migrateSecondNetwork;
    };
    static void installTargets(Targets targets);
    static const Targets& targets();

    static std::shared_ptr<VQSocialNetworkManager> instance();
    static void resetForTesting();

    // Registers the first network, the second, e-mail, SMS and copy link, in that order.
    void setup();
    void registerSocialNetwork(std::shared_ptr<VQSocialNetwork> network);
    const std::vector<std::shared_ptr<VQSocialNetwork>>& socialNetworks() const { return socialNetworksList_; }

    // Completes once with the errors of every authorisation it started (empty when none failed),
    // at once with none while the first network's login is up or nobody is signed in.
    void refreshCredentials(RefreshCompletion completion);

    void connectService(const std::string& interface, const std::optional<std::string>& accessToken,
                        const std::optional<std::string>& accessTokenSecret, const std::optional<platform::Date>& expiryDate,
                        ServerCompletion completion);
    void disconnectService(const std::string& interface, ServerCompletion completion);
    void invokeMethod(const std::string& method, const platform::Dictionary& parameters, ServerCompletion completion);
    // One method of the account server for the signed-in user: texts (encoded), numbers and
    // dates go in the URL (GET) or as attributes of a "user_info" body (POST); other values are
    // left out. Signed out, it completes at once with no error. An answer that does not report
    // success gives error 6.
    void invokeMethod(const std::string& method, const platform::Dictionary& parameters, bool shouldHTTPPost,
                      ServerCompletion completion);

    // The URL and body a call would send, for the tests of their form.
    static std::string methodURL(const std::string& method, const platform::Dictionary& parameters, bool shouldHTTPPost);
    static std::optional<platform::Dictionary> bodyAttributes(const platform::Dictionary& parameters, bool shouldHTTPPost);

    std::size_t fetchersInFlight() const { return fetchers_.size(); }

private:
    void keep(const std::shared_ptr<VQDXMLDocumentFetcher>& fetcher) { fetchers_.insert(fetcher); }
    void drop(const std::shared_ptr<VQDXMLDocumentFetcher>& fetcher) { fetchers_.erase(fetcher); }
    void refreshFinished(const std::shared_ptr<VQDDataDocument>& document, const std::optional<platform::Error>& error,
                         RefreshCompletion completion);

    std::vector<std::shared_ptr<VQSocialNetwork>> socialNetworksList_;
    std::set<std::shared_ptr<VQDXMLDocumentFetcher>> fetchers_;
    platform::SequenceChecker sequence_;
};
