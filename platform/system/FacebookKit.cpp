#include "platform/system/FacebookKit.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/net/URLSession.h"

#include <memory>

namespace platform {

namespace {

FacebookKit*& facebookKitSlot() {
    static FacebookKit* kit = new FacebookKit;
    return kit;
}

[[maybe_unused]] const bool kFacebookKitResetRegistered = ResetRegistry::add(&FacebookKit::resetForTesting);

} // namespace

FacebookKit& FacebookKit::shared() { return *facebookKitSlot(); }

void FacebookKit::resetForTesting() {
    delete facebookKitSlot();
    facebookKitSlot() = new FacebookKit;
}

void FacebookKit::setCurrentAccessToken(std::optional<AccessToken> token) {
    const bool changed =
        token.has_value() != currentToken_.has_value() ||
        (token && (token->tokenString != currentToken_->tokenString || token->permissions != currentToken_->permissions));
    currentToken_ = std::move(token);
    if (changed) NotificationCenter::defaultCenter().post(kAccessTokenDidChangeNotification, this);
}

void FacebookKit::logIn(std::vector<std::string> readPermissions, int, std::function<void(LoginResult)> completion) {
    LoginResult result;
    result.isCancelled = true;
    if (loginResponder_) result = loginResponder_(readPermissions);
    DispatchQueue::main()->async([result = std::move(result), completion = std::move(completion)]() mutable {
        auto& kit = FacebookKit::shared();
        if (!result.error && !result.isCancelled && result.token) kit.setCurrentAccessToken(result.token);
        if (completion) completion(std::move(result));
    });
}

void FacebookKit::graphGET(const std::string& path, const std::optional<std::string>& token,
                           std::function<void(Value, std::optional<Error>)> completion) const {
    std::string url = graphHost_ + "/" + path;
    const std::optional<std::string> used =
        token ? token : (currentToken_ ? std::optional(currentToken_->tokenString) : std::nullopt);
    if (used) url += std::string(path.find('?') == std::string::npos ? "?" : "&") + "access_token=" + *used;
    URLRequest request(url);
    request.setTimeoutInterval(kGraphTimeout);
    request.setMaximumDuration(kGraphTimeout);
    request.setMaximumResponseLength(kMaxGraphAnswer);
    auto task = URLSession::sharedSession()->dataTaskWithRequest(
        std::move(request),
        [completion = std::move(completion)](const std::optional<Data>& data, const std::optional<URLResponse>& response,
                                             const std::optional<Error>& error) {
            Value result;
            std::optional<Error> failure = error;
            if (!failure && (!response || response->statusCode != 200 || !data)) {
                failure = Error("com.facebook.sdk.core", 8, "graph request failed");
            } else if (!failure) {
                auto parsed = JSONSerialization::JSONObjectWithData(*data);
                if (parsed)
                    result = std::move(*parsed);
                else
                    failure = parsed.error();
            }
            DispatchQueue::main()->async([completion, result = std::move(result), failure] {
                if (completion) completion(result, failure);
            });
        });
    task->resume();
}

void FacebookKit::showShareDialog(std::optional<std::string> link, std::function<void(bool)> completion) {
    const bool posted = shareResponder_ && shareResponder_(link);
    if (posted) sharedLinks_.push_back(link);
    DispatchQueue::main()->async([posted, completion = std::move(completion)] {
        if (completion) completion(posted);
    });
}

bool FacebookKit::handleOpenURL(const std::string& url) const {
    if (appID_.empty()) return false;
    const std::string scheme = "fb" + appID_ + urlSchemeSuffix_ + "://";
    return url.rfind(scheme, 0) == 0;
}

} // namespace platform
