/*
 * A scripted social network: a test sets public fields to choose the answers, then reads counters
 * and lists to see what was asked. The three calls that take a completion end in one private
 * helper, which calls back at once or through the main queue. The free helpers below build errors
 * and the recorded form of an answer, so both can be compared directly.
 */
#pragma once

#include "Classes/account/VQSocialNetwork.h"
#include "Classes/account/VQSocialNetworkError.h"
#include "platform/foundation/DispatchQueue.h"

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A share target the tests script: its type, whether it may post, and what each call answers
// (at once, or on the main queue). Records what it was given.
class FakeSocialNetwork : public VQSocialNetworkWithoutAccount {
public:
    explicit FakeSocialNetwork(int type) : type_(type) {}

    int type() const override { return type_; }
    std::optional<platform::Dictionary> profile() const override { return shownProfile; }
    bool isSupported() const override { return supported; }
    // Registration has no switch of its own: clearing authorizedForShare turns both answers to
    // false.
    bool isAuthorizedForRegistration() const override { return authorizedForShare; }
    bool isAuthorizedForShare() const override { return authorizedForShare; }
    void authorizeWithCredentials(const std::shared_ptr<VQUserConnectedServiceRecord>&, Completion completion) override {
        ++credentialCalls;
        answer(credentialsError, std::move(completion));
    }
    void authorizeForShare(Completion completion) override { answer(authorizeError, std::move(completion)); }
    void deauthorize() override { ++deauthorizations; }
    void postShareObject(const VQShareObject& shareObject, const std::optional<std::string>& message,
                         Completion completion) override {
        // Recorded before answering, since a completion that runs at once may already read these
        // lists. Both grow together, so one index names one post.
        posted.push_back(shareObject);
        messages.push_back(message);
        answer(postError, std::move(completion));
    }

    std::optional<platform::Dictionary> shownProfile;
    bool supported = true;
    bool authorizedForShare = true;
    bool answerLater = false;
    std::optional<platform::Error> credentialsError;
    std::optional<platform::Error> authorizeError;
    std::optional<platform::Error> postError;
    int credentialCalls = 0;
    int deauthorizations = 0;
    std::vector<VQShareObject> posted;
    std::vector<std::optional<std::string>> messages;

private:
    void answer(std::optional<platform::Error> error, Completion completion) {
        if (!completion) return;
        // The flag is read at the time of the call. A queued answer holds copies of the error and
        // the completion, so changing the error field afterwards does not alter it.
        if (answerLater)
            platform::DispatchQueue::main()->async([error, completion] { completion(error); });
        else
            completion(error);
    }
    int type_;
};

inline platform::Error socialError(long code) { return VQSocialNetworkError::errorWithCode(code); }

// What a completion taking an error or none was called with, as the tests record it.
using SocialAnswer = std::optional<std::optional<platform::Error>>;
// The outer optional says whether the completion ran, the inner one whether it got an error.
// in_place makes a filled outer around an empty inner: called, without error. A default
// SocialAnswer means not called.
inline const SocialAnswer kNoSocialError{std::in_place};
inline SocialAnswer socialFailure(platform::Error error) { return SocialAnswer{std::in_place, std::move(error)}; }

} // namespace testsupport
