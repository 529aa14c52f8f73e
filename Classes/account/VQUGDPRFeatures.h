#pragma once

#include <functional>
#include <optional>
#include <string>

enum class VQUGDPRPolicyConsentStatus { unknown = 0, notAccepted = 1, accepted = 2 };

// Whether the server requires privacy-policy consent, and the signed-in user's consent status:
// two user defaults, recorded on and fetched from the account server. Main thread.
class VQUGDPRFeatures {
public:
    static constexpr const char* kEnabledDefaultsKey = "userDefaultKeyGDPREnabled";
    static constexpr const char* kStatusDefaultsKey = "userDefaultKeyGDPRPolicyConsentStatus";

    // What consent needs of the accounts: the accounts install it at launch. Without it the
    // user reads as signed out and nothing is sent.
    struct AccountHooks {
        std::function<bool()> isLoggedIn{};         // the own account
        std::function<bool()> isFacebookLoggedIn{}; // the social sign-in account
        // The account server's address, ending with the query separator; absent when unknown.
        std::function<std::optional<std::string>()> baseURL{};
        // Signing out, for the consent dialog's sign-out offer.
        std::function<void()> logout{};               // the own account
        std::function<bool()> isFacebookAuthorized{}; // the own account was made through the social sign-in
        std::function<void()> logoutFacebook{};       // the social sign-in account
    };
    static AccountHooks accountHooks();
    static void setAccountHooks(AccountHooks hooks);
    static bool isLoggedIn();
    static void resetForTesting();

    static bool isGDPREnabled();
    static void setIsGDPREnabled(bool enabled);
    // A stored value outside 0..2 reads as unknown.
    static VQUGDPRPolicyConsentStatus gdprPolicyConsentStatus();
    // Stores the status, then switches attribution tracking off at 1 and on at 2.
    static void setGdprPolicyConsentStatus(VQUGDPRPolicyConsentStatus status);

    // Records acceptance with the marketing choice ("updateVQUser"); asynchronous.
    static void acceptGDPRPolicyAndMarketing(bool marketing);
    // Fetches the status ("getVQUser") when it is unknown; asynchronous.
    static void retrieveGDPRConsentStatus();
    // Requests sent and not yet answered (main thread), so callers can tell when all settled.
    static int requestsInFlight();
    // An acceptance sent and not yet answered (main thread): the user has answered, so the
    // question is not asked again meanwhile.
    static bool acceptanceInFlight();
};
