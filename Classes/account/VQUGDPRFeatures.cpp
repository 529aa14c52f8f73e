/*
 * Keeps the user's policy consent in the user defaults and exchanges it with the account server.
 * Login state and server address come from installed hooks, and without them no request is sent.
 * Accepting posts the consent and retrieving asks for it; both replies pass through readReply(),
 * and a successful one ends in setGdprPolicyConsentStatus(), which also switches attribution
 * tracking. The in-flight counters belong to the main thread, while the hooks have a lock of their
 * own.
 */
#include "Classes/account/VQUGDPRFeatures.h"

#include "Classes/net/VQDDataDocument.h"
#include "Classes/net/VQDXMLDocumentFetcher.h"
#include "Classes/ui/LoggingManager.h"
#include "library/VQFoundation/NSString+VQF.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/AttributionTracking.h"

#include <mutex>

namespace {

std::mutex gHooksMutex;
VQUGDPRFeatures::AccountHooks& installedHooks() {
    static VQUGDPRFeatures::AccountHooks hooks;
    return hooks;
}
// Returns a copy, so hooks are called after the lock is released. A hook that itself reads or
// replaces the hooks therefore doesn't deadlock on this non-recursive mutex.
VQUGDPRFeatures::AccountHooks hooks() {
    std::lock_guard lock(gHooksMutex);
    return installedHooks();
}

int gRequestsInFlight = 0;    // main thread
int gAcceptancesInFlight = 0; // main thread

platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }

// A missing hook, no value and an empty string all come back as none, leaving callers one case to
// test.
std::optional<std::string> baseURL() {
    auto current = hooks();
    if (!current.baseURL) return std::nullopt;
    auto url = current.baseURL();
    if (!url || url->empty()) return std::nullopt;
    return url;
}

// What the consent calls read of an account-server reply: the last reply element of the given
// names, whether its result attribute says success, and its last "vq_user" record.
struct ConsentReply {
    bool found = false;
    bool didSucceed = false;
    std::optional<bool> gdprConsentStatus;  // present with a user record
    std::optional<bool> emailConsentStatus; // likewise
};

// The last child of that name decides, even when it has no usable value: "1" followed by a child
// without a value attribute gives false. No such child gives false too.
bool recordFlag(const VQDDataElement& user, const char* child) {
    bool value = false;
    for (const auto& element : user.elements())
        if (element && element->name() == child) {
            const auto& attributes = element->attributes();
            const platform::Value* v = nullptr;
            if (attributes) {
                auto it = attributes->find("value");
                if (it != attributes->end()) v = &it->second;
            }
            // The type is checked first, so a value that is neither string nor number counts as
            // false.
            value = v && (v->isString() || v->isNumber()) && v->boolValue();
        }
    return value;
}

ConsentReply readReply(const std::shared_ptr<VQDDataDocument>& document, std::initializer_list<const char*> names,
                       const char* resultAttribute) {
    ConsentReply reply;
    if (!document || !document->rootElement()) return reply;
    // Looks only at direct children of the root. Each match overwrites didSucceed, so results "1"
    // then "0" end as a failure, while consent flags from an earlier record stay until another
    // record replaces them.
    for (const auto& element : document->rootElement()->elements()) {
        if (!element) continue;
        bool matches = false;
        for (const char* name : names) matches = matches || element->name() == name;
        if (!matches) continue;
        reply.found = true;
        const auto& attributes = element->attributes();
        std::optional<std::string> result;
        if (attributes)
            if (auto it = attributes->find(resultAttribute); it != attributes->end()) result = it->second.stringValue();
        // Only the exact text "1" is success; a missing attribute or a word such as "true" is not.
        reply.didSucceed = result && *result == "1";
        for (const auto& user : element->elements())
            if (user && user->name() == "vq_user") {
                // Once a user record exists the flag is set, and a record lacking this child
                // yields false, not an absent flag.
                reply.gdprConsentStatus = recordFlag(*user, "gdpr_consent_status");
                reply.emailConsentStatus = recordFlag(*user, "email_consent_status");
            }
    }
    return reply;
}

} // namespace

void VQUGDPRFeatures::setAccountHooks(AccountHooks newHooks) {
    std::lock_guard lock(gHooksMutex);
    installedHooks() = std::move(newHooks);
}

VQUGDPRFeatures::AccountHooks VQUGDPRFeatures::accountHooks() { return hooks(); }

bool VQUGDPRFeatures::isLoggedIn() {
    // Without a hook the user counts as logged out, which stops both consent requests.
    auto current = hooks();
    return current.isLoggedIn && current.isLoggedIn();
}

void VQUGDPRFeatures::resetForTesting() {
    setAccountHooks({});
    gRequestsInFlight = 0;
    gAcceptancesInFlight = 0;
}

int VQUGDPRFeatures::requestsInFlight() { return gRequestsInFlight; }

bool VQUGDPRFeatures::acceptanceInFlight() { return gAcceptancesInFlight > 0; }

bool VQUGDPRFeatures::isGDPREnabled() { return defaults().boolForKey(kEnabledDefaultsKey); }

void VQUGDPRFeatures::setIsGDPREnabled(bool enabled) {
    defaults().setBool(enabled, kEnabledDefaultsKey);
    defaults().synchronizeSoon();
}

VQUGDPRPolicyConsentStatus VQUGDPRFeatures::gdprPolicyConsentStatus() {
    std::int64_t raw = defaults().integerForKey(kStatusDefaultsKey);
    // Guards the cast below: a stored 7 or -1 reads as unknown, which also lets
    // retrieveGDPRConsentStatus() ask the server again.
    if (raw < 0 || raw > 2) return VQUGDPRPolicyConsentStatus::unknown;
    return static_cast<VQUGDPRPolicyConsentStatus>(raw);
}

void VQUGDPRFeatures::setGdprPolicyConsentStatus(VQUGDPRPolicyConsentStatus status) {
    defaults().setInteger(static_cast<int>(status), kStatusDefaultsKey);
    (void)defaults().synchronize(); // the value stays in memory; the next synchronize writes it again
    // Tracking follows the two definite answers only; setting unknown leaves it as it was.
    if (status == VQUGDPRPolicyConsentStatus::notAccepted) platform::AttributionTracking::shared()->setTrackingDisabled(true);
    if (status == VQUGDPRPolicyConsentStatus::accepted) platform::AttributionTracking::shared()->setTrackingDisabled(false);
}

void VQUGDPRFeatures::acceptGDPRPolicyAndMarketing(bool marketing) {
    // Nothing is sent or stored when a condition fails, and the caller isn't told.
    if (!isGDPREnabled() || !isLoggedIn()) return;
    auto base = baseURL();
    if (!base) return;
    auto current = hooks();
    bool facebook = current.isFacebookLoggedIn && current.isFacebookLoggedIn();
    std::string url =
        stringByAppendingURLQueryParameters_vqf(*base, platform::Dictionary{{"method", platform::Value("updateVQUser")}});
    auto body = VQDDataDocument::documentWithRootElement(VQDDataElement::dataElementWithName(
        "user_info", platform::Dictionary{{"gdpr_consent_status", platform::Value("1")},
                                          {"email_consent_status", platform::Value(marketing ? "1" : "0")},
                                          {"type", platform::Value(facebook ? "facebook" : "emailpw")}}));
    // Counted before the fetch, so the callback's decrement has its match even if it runs at once.
    // The callback decrements before its first return, so failed requests are uncounted too.
    ++gRequestsInFlight;
    ++gAcceptancesInFlight;
    VQDXMLDocumentFetcher::fetcher()->fetchDocumentFromURLString(
        url, body, [](std::shared_ptr<VQDDataDocument> document, std::optional<platform::Error> error) {
            --gRequestsInFlight;
            --gAcceptancesInFlight;
            if (error) {
                LoggingManager::userLog("ERROR : updateVQUser gdpr_consent_status : " + error->localizedDescription());
                return;
            }
            // Either element name is accepted as the answer to this request.
            ConsentReply reply = readReply(document, {"update_vq_user", "change_vq_user_email"}, "success");
            if (!reply.didSucceed) return;
            // The local status changes only after the server has confirmed, so an error or a
            // refusal leaves the previous one in place.
            setGdprPolicyConsentStatus(VQUGDPRPolicyConsentStatus::accepted);
            // The e-mail consent is only logged here; the policy status is the one that is kept.
            if (isGDPREnabled() && reply.emailConsentStatus)
                LoggingManager::userLog(std::string("Email consent status: ") + (*reply.emailConsentStatus ? "1" : "0"));
        });
}

void VQUGDPRFeatures::retrieveGDPRConsentStatus() {
    // A known answer is final here: the server is asked only while the status is unknown, so its
    // reply doesn't start out against a stored choice.
    if (gdprPolicyConsentStatus() != VQUGDPRPolicyConsentStatus::unknown) return;
    if (!isLoggedIn()) return;
    auto base = baseURL();
    if (!base) return;
    ++gRequestsInFlight;
    // The parameter is appended as plain text, so the base URL must already end where one can
    // follow, such as after "?".
    VQDXMLDocumentFetcher::fetcher()->fetchDocumentFromURLString(
        *base + "method=getVQUser", [](std::shared_ptr<VQDDataDocument> document, std::optional<platform::Error>) {
            --gRequestsInFlight;
            // Here the logged_in attribute serves as the result. The error is not read; a null
            // document simply gives an unsuccessful reply.
            ConsentReply reply = readReply(document, {"get_vq_user"}, "logged_in");
            if (!reply.didSucceed || !reply.gdprConsentStatus) return;
            // A record without the consent child arrives as false and is stored as notAccepted,
            // which disables tracking; a reply with no record at all has already returned.
            setGdprPolicyConsentStatus(*reply.gdprConsentStatus ? VQUGDPRPolicyConsentStatus::accepted
                                                                : VQUGDPRPolicyConsentStatus::notAccepted);
        });
}

namespace {
// Ties the hooks and both counters to the shared reset, so one registry reset clears them
// together.
[[maybe_unused]] const bool kHooksResetRegistered = platform::ResetRegistry::add(&VQUGDPRFeatures::resetForTesting);
} // namespace
