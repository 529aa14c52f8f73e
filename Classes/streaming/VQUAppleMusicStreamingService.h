#pragma once

#include "Classes/streaming/VQUStreamingService.h"

// The subscription music service: offered by the session document, named "applemusic" towards
// the server; its local disconnection leaves the authorisation and tokens alone. Its connection
// asks for the system's permission, checks what the account can do, needs the own account
// signed in, makes it the connected service and tells the server. Main thread.
class VQUAppleMusicStreamingService : public VQUStreamingService {
public:
    static constexpr const char* userDefaultAppleMusicEnabledKey = "AppleMusicEnabled";
    static constexpr const char* dontShowSignupConnectOptionKey = "dontShowSignupConnectOptionKey";
    static constexpr const char* kMemberDefaultsKey = "Apple Music Member";
    static constexpr const char* kAffiliateTokenDefaultsKey = "appleMusicAffiliateTokenUserDefaultsKey";
    static constexpr const char* kFigaroTokenDefaultsKey = "appleMusicFigaroTokenUserDefaultsKey";
    static constexpr const char* kCampaignTokenDefaultsKey = "appleMusicCampaignTokenUserDefaultsKey";
    static constexpr const char* vqFigaroToken = "wiqyb";
    static constexpr const char* kSubscribePage = "https://store.example.com/subscribe";
    // The store's subscribe page with the tokens, each form-encoded.
    static std::string subscribePageURL();

    static std::shared_ptr<VQUAppleMusicStreamingService> sharedInstance();
    static void resetForTesting();

    bool isAvailable() const override;
    VQUStreamingServiceType serviceType() const override { return VQUStreamingServiceType::appleMusic; }
    std::string typeString() const override;
    std::string displayName() const override { return "Apple Music"; }
    void disconnectWithCompletionHandler(Completion completion) override;
    // A call while another is pending drops the pending completion.
    void connectWithOptions(const platform::Dictionary& options, Completion completion) override;

    bool isPaidUser() const { return isPaidUser_; }
    bool canShowAppleMusicSignupFlowInApp() const { return canShowSignupFlowInApp_; }
    const platform::Dictionary& connectOptions() const { return connectOptions_; }

protected:
    std::string trackNotAvailableMessage() const override;

private:
    bool option(const char* key) const;
    void requestAuthorizationThen(Completion next);
    void requestCloudServiceAccess(Completion next);
    void showAppleMusicSignupFlow(Completion next);
    void accountStep(bool granted);
    void postConnectStep();
    void finishConnection(bool success);
    void successSteps(platform::Dictionary options, Completion completion);

    platform::Dictionary connectOptions_;
    Completion connectCompletionHandler_;
    bool isPaidUser_ = false;
    bool canShowSignupFlowInApp_ = false;
};
