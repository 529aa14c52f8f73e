#include "Classes/account/VQSocialFacebookManager.h"

#include "Classes/account/VQFacebookAccount.h"
#include "Classes/account/VQSocialNetworkError.h"
#include "Classes/account/VQSocialNetworkManager.h"
#include "Classes/account/VQUserConnectedServiceRecord.h"
#include "Classes/ui/LoggingManager.h"
#include "library/VQFoundation/VQFRevision.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/CredentialStore.h"
#include "platform/system/FacebookKit.h"

namespace {

platform::UserDefaults& facebookDefaults() { return platform::UserDefaults::standardUserDefaults(); }
platform::FacebookKit& facebookKit() { return platform::FacebookKit::shared(); }

std::string decodedFacebookAppID() {
    auto text = facebookDefaults().stringForKey(VQSocialFacebookManager::kAppIDDefaultsKey);
    if (!text) return {};
    auto bytes = platform::Base64::decodeStrict(*text);
    if (!bytes) return {};
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> storedFacebookToken() {
    auto secret = platform::CredentialStore::shared().secretForKey(VQSocialFacebookManager::kProfileTokenCredentialKey);
    if (!secret || !*secret) return std::nullopt;
    return (*secret)->reveal();
}

} // namespace

std::shared_ptr<VQSocialFacebookManager> VQSocialFacebookManager::instance() {
    return platform::SharedInstance<VQSocialFacebookManager>::get();
}

void VQSocialFacebookManager::resetForTesting() { platform::SharedInstance<VQSocialFacebookManager>::reset(); }

const std::set<std::string>& VQSocialFacebookManager::requiredPermissions() {
    static const std::set<std::string> permissions{"public_profile", "email"};
    return permissions;
}

VQSocialFacebookManager::VQSocialFacebookManager() {
    auto& kit = facebookKit();
    tokenObserver_ = platform::ScopedObserver(platform::NotificationCenter::defaultCenter(),
                                              platform::NotificationCenter::defaultCenter().addObserver(
                                                  platform::FacebookKit::kAccessTokenDidChangeNotification, nullptr,
                                                  [this](const platform::Notification&) { refreshProfile(nullptr); }));
    kit.setAutoRecoverGraphErrors(false);
    kit.setAppID(applicationIdentifier());
    kit.setURLSchemeSuffix(VQFRevision::revisionFromAppBundle().facebookURLSchemeSuffix().value_or(""));
}

VQSocialFacebookManager::~VQSocialFacebookManager() = default;

std::string VQSocialFacebookManager::applicationIdentifier() const {
    if (!appID_) appID_ = decodedFacebookAppID();
    return *appID_;
}

std::optional<platform::Dictionary> VQSocialFacebookManager::profile() const {
    auto stored = facebookDefaults().dictionaryForKey(kProfileDefaultsKey);
    if (!stored) return platform::Dictionary{{"", platform::Value("")}};
    platform::Dictionary profile = *stored;
    // Older versions kept the token in the defaults: it moves to the credential store once.
    auto inDefaults = profile.find(VQSocialNetworkProfileAccessToken);
    if (inDefaults != profile.end()) {
        if (auto text = inDefaults->second.stringValue()) {
            if (platform::CredentialStore::shared().setSecret(platform::Secret(*text), kProfileTokenCredentialKey)) {
                platform::Dictionary kept = profile;
                kept.erase(VQSocialNetworkProfileAccessToken);
                facebookDefaults().setObject(platform::Value(kept), kProfileDefaultsKey);
                (void)facebookDefaults().synchronize(); // kept in memory; the next synchronize writes it
            }
        }
        return profile;
    }
    if (auto token = storedFacebookToken()) profile[VQSocialNetworkProfileAccessToken] = platform::Value(*token);
    return profile;
}

void VQSocialFacebookManager::setProfile(const std::optional<platform::Dictionary>& profile) {
    auto& store = platform::CredentialStore::shared();
    if (!profile) {
        (void)store.removeSecretForKey(kProfileTokenCredentialKey); // a leftover token is unreachable without a profile
        facebookDefaults().removeObjectForKey(kProfileDefaultsKey);
        (void)facebookDefaults().synchronize();
        return;
    }
    platform::Dictionary stored = *profile;
    auto token = stored.find(VQSocialNetworkProfileAccessToken);
    if (token != stored.end()) {
        if (auto text = token->second.stringValue()) {
            // Without the credential store the token is not kept at all: the kit still holds it.
            (void)store.setSecret(platform::Secret(*text), kProfileTokenCredentialKey);
        }
        stored.erase(token);
    } else {
        (void)store.removeSecretForKey(kProfileTokenCredentialKey);
    }
    facebookDefaults().setObject(platform::Value(stored), kProfileDefaultsKey);
    (void)facebookDefaults().synchronize();
}

bool VQSocialFacebookManager::tokenHasRequiredPermissions() {
    const auto& token = facebookKit().currentAccessToken();
    if (!token) return false;
    for (const auto& permission : requiredPermissions())
        if (!token->permissions.count(permission)) return false;
    return true;
}

bool VQSocialFacebookManager::isAuthorizedForRegistration() const { return tokenHasRequiredPermissions(); }

void VQSocialFacebookManager::authorizeForShare(Completion completion) {
    if (completion) completion(std::nullopt);
}

void VQSocialFacebookManager::authorizeForRegistration(Completion completion) {
    sequence_.checkCalledOnValidSequence();
    // A token that lacks a required permission does not sign anyone up: log in again.
    if (tokenHasRequiredPermissions()) {
        if (completion) completion(std::nullopt);
        return;
    }
    isAuthorizing_ = true;
    facebookKit().logIn({"public_profile", "email"}, 0,
                        [weak = std::weak_ptr(instance()), completion](platform::FacebookKit::LoginResult result) {
                            auto self = weak.lock();
                            if (!self) return;
                            self->loginFinished(result.isCancelled, result.error, completion);
                        });
}

void VQSocialFacebookManager::loginFinished(bool cancelled, std::optional<platform::Error> error, Completion completion) {
    isAuthorizing_ = false;
    auto finish = [&completion](std::optional<platform::Error> outcome) {
        if (completion) completion(std::move(outcome));
    };
    if (error) return finish(error);
    if (cancelled) return finish(VQSocialNetworkError::errorWithCode(VQSocialNetworkError::Cancelled));
    if (!tokenHasRequiredPermissions()) {
        facebookKit().setCurrentAccessToken(std::nullopt);
        return finish(VQSocialNetworkError::errorWithCode(VQSocialNetworkError::NotAuthorized));
    }
    const auto& token = *facebookKit().currentAccessToken();
    VQSocialNetworkManager::instance()->connectService(
        "facebook", token.tokenString, std::nullopt, token.expirationDate,
        [weak = std::weak_ptr(instance()), completion](std::optional<platform::Error> linkError) {
            if (linkError) LoggingManager::userLog("Facebook: linking the account on the server failed");
            if (auto self = weak.lock()) self->refreshProfile(completion);
        });
}

void VQSocialFacebookManager::refreshProfile(Completion completion) {
    if (!facebookKit().currentAccessToken()) {
        setProfile(std::nullopt);
        if (completion) completion(std::nullopt);
        return;
    }
    facebookKit().graphGET(
        kProfileFields, std::nullopt,
        [weak = std::weak_ptr(instance()), completion](platform::Value result, std::optional<platform::Error> error) {
            auto self = weak.lock();
            if (!self) return;
            if (!error && !result.isDictionary()) error = VQSocialNetworkError::errorWithCode(VQSocialNetworkError::BadAnswer);
            if (!error) self->storeProfileFromGraph(result.dictionary());
            if (completion) completion(error);
        });
}

platform::Dictionary VQSocialFacebookManager::profileFromGraph(const platform::Dictionary& result) {
    platform::Dictionary profile;
    auto text = [&result](const char* key) -> std::optional<std::string> {
        auto found = result.find(key);
        return found == result.end() ? std::nullopt : found->second.stringValue();
    };
    if (auto id = text("id")) {
        profile[VQSocialNetworkProfileUserID] = platform::Value(*id);
        profile[VQSocialNetworkProfileImageURL] = platform::Value(facebookKit().graphHost() + "/" + *id + "/picture?type=large");
    }
    if (auto name = text("name")) profile[VQSocialNetworkProfileDisplayName] = platform::Value(*name);
    if (auto email = text("email")) profile[VQSocialNetworkProfileEmail] = platform::Value(*email);
    auto cover = result.find("cover");
    if (cover != result.end() && cover->second.isDictionary()) {
        auto source = cover->second.dictionary().find("source");
        if (source != cover->second.dictionary().end() && source->second.isString())
            profile[VQSocialNetworkProfileCoverImageURL] = source->second;
    }
    return profile;
}

void VQSocialFacebookManager::storeProfileFromGraph(const platform::Dictionary& result) {
    platform::Dictionary profile = profileFromGraph(result);
    if (const auto& token = facebookKit().currentAccessToken()) {
        profile[VQSocialNetworkProfileAccessToken] = platform::Value(token->tokenString);
        if (token->expirationDate)
            profile[VQSocialNetworkProfileAccessTokenExpirationDate] = platform::Value(*token->expirationDate);
    }
    setProfile(profile);
}

void VQSocialFacebookManager::authorizeWithCredentials(const std::shared_ptr<VQUserConnectedServiceRecord>& credentials,
                                                       Completion completion) {
    sequence_.checkCalledOnValidSequence();
    auto finish = [&completion](std::optional<platform::Error> outcome) {
        if (completion) completion(std::move(outcome));
    };
    auto record = std::dynamic_pointer_cast<VQUserFacebookConnectedServiceRecord>(credentials);
    if (!record || !record->accessToken || record->accessToken->empty()) return finish(std::nullopt);
    const platform::Date now = platform::Clock::current()->now();
    const bool expired = !record->accessTokenExpiryDate || !(*record->accessTokenExpiryDate > now);
    auto stored = profile();
    auto storedToken = stored ? (*stored)[VQSocialNetworkProfileAccessToken].stringValue() : std::nullopt;
    if (expired || storedToken == record->accessToken) {
        if (!isAuthorizedForRegistration()) {
            facebookKit().logOut();
            facebookDefaults().removeObjectForKey(kAutoshareDefaultsKey);
        }
        return finish(std::nullopt);
    }
    // The server's token becomes current only once the network accepts it.
    platform::FacebookKit::AccessToken token{*record->accessToken,         requiredPermissions(), {}, applicationIdentifier(), "",
                                             record->accessTokenExpiryDate};
    facebookKit().graphGET("me/?fields=id", token.tokenString,
                           [token, completion](platform::Value result, std::optional<platform::Error> error) {
                               if (error || !result.isDictionary()) {
                                   if (completion)
                                       completion(VQSocialNetworkError::errorWithCode(VQSocialNetworkError::NotAuthorized));
                                   return;
                               }
                               facebookKit().setCurrentAccessToken(token);
                               if (completion) completion(std::nullopt);
                           });
}

void VQSocialFacebookManager::deauthorize() {
    VQSocialNetworkManager::instance()->disconnectService("facebook", [](std::optional<platform::Error> error) {
        if (error) LoggingManager::userLog("Facebook: unlinking the account on the server failed");
    });
    facebookKit().logOut();
    facebookDefaults().removeObjectForKey(kAutoshareDefaultsKey);
}

void VQSocialFacebookManager::postShareObject(const VQShareObject& shareObject, const std::optional<std::string>&,
                                              Completion completion) {
    auto link = shareObject.valueForKey("url", "facebook");
    facebookKit().showShareDialog(link, [completion](bool posted) {
        if (completion)
            completion(posted ? std::nullopt
                              : std::optional(VQSocialNetworkError::errorWithCode(VQSocialNetworkError::Cancelled)));
    });
}

void VQSocialFacebookManager::applicationDidBecomeActive() { facebookKit().activateApp(); }

bool VQSocialFacebookManager::applicationWillOpenURL(const std::string& url, const std::string&, const platform::Value&) {
    return facebookKit().handleOpenURL(url);
}

void VQSocialFacebookManager::applicationDidFinishLaunchingWithOptions(const platform::Dictionary&) {}

void VQSocialFacebookManager::migrate() {
    auto data = facebookDefaults().dataForKey(kAccountDefaultsKey);
    if (!data) return;
    auto object = platform::KeyedUnarchiver::unarchiveObject(*data, {"VQAccount", "VQFacebookAccount"});
    auto account = object ? std::dynamic_pointer_cast<VQFacebookAccount>(*object) : nullptr;
    if (!account || !account->accessToken || account->accessToken->empty()) return;
    const std::string appID = decodedFacebookAppID();
    if (appID.empty()) return;
    std::set<std::string> permissions(account->permissions.begin(), account->permissions.end());
    facebookKit().setCurrentAccessToken(platform::FacebookKit::AccessToken{
        *account->accessToken, permissions, {}, appID, account->emailAddress.value_or(""), account->expirationDate});
}
