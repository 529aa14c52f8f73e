#pragma once

#include "Classes/app/VQUWindowViewController.h"
#include "Classes/streaming/VQUStreamingService.h"
#include "platform/ui/CloudServiceSetupViewController.h"

class VQUStreamingServiceConnectViewController;
struct VQUStreamingServiceConnectViewControllerConfiguration;

// The subscription music service: offered by the session document, named "applemusic" towards
// the server; its local disconnection leaves the authorisation and tokens alone. Its connection
// offers itself in a prompt, asks for the system's permission, checks what the account can do,
// needs the own account signed in (a prompt leads to the sign-in), makes it the connected
// service, says so in a last prompt and tells the server. An account offered a subscription is
// shown the system's subscription sheet; whoever subscribed there goes through the connection once
// more. Once connected, tracks are added to the application's playlist in the music library.
// Main thread.
class VQUAppleMusicStreamingService : public VQUStreamingService,
                                      public VQUWindowViewControllerAlertDelegate,
                                      public platform::CloudServiceSetupViewControllerDelegate {
public:
    static constexpr const char* userDefaultAppleMusicEnabledKey = "AppleMusicEnabled";
    static constexpr const char* dontShowSignupConnectOptionKey = "dontShowSignupConnectOptionKey";
    static constexpr const char* kMemberDefaultsKey = "Apple Music Member";
    static constexpr const char* kAffiliateTokenDefaultsKey = "appleMusicAffiliateTokenUserDefaultsKey";
    static constexpr const char* kFigaroTokenDefaultsKey = "appleMusicFigaroTokenUserDefaultsKey";
    static constexpr const char* kCampaignTokenDefaultsKey = "appleMusicCampaignTokenUserDefaultsKey";
    static constexpr const char* vqFigaroToken = "wiqyb";
    static constexpr const char* kSubscribePage = "https://store.example.com/subscribe";
    // The application's playlist in the music library: found by name, else by this UUID.
    static constexpr const char* kPlaylistUUID = "4db6ebe0-e9b2-11e6-bf0e-fe55135034f3";
    static constexpr const char* kPlaylistAuthor = "Varnello";
    static constexpr unsigned long kAddToPlaylistTaskProgressType = 8;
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
    // The item is a catalogue ID, or a track with this service's "id"; the options are not read.
    void addToPlaylistWithId(const VQDPlayerItem& item, const platform::Dictionary& options, Completion completion) override;
    // The catalogue ID an add would use: a text as it is, a track's "id" for this service.
    std::optional<std::string> catalogueIdentifier(const VQDPlayerItem& item) const;

    bool isPaidUser() const { return isPaidUser_; }
    bool canShowAppleMusicSignupFlowInApp() const { return canShowSignupFlowInApp_; }
    const platform::Dictionary& connectOptions() const { return connectOptions_; }

    // The prompts of the connection, each while it shows.
    using Prompt = std::shared_ptr<VQUStreamingServiceConnectViewController>;
    const Prompt& preconnectViewController() const { return preconnectViewController_; }
    const Prompt& linkToVarnelloViewController() const { return linkToVarnelloVC_; }
    const Prompt& successfulConnectionViewController() const { return successfulConnectionViewController_; }
    // Tags of the prompts' buttons: the one button, or create account and sign in.
    static constexpr int kFirstButtonTag = 1;
    static constexpr int kSecondButtonTag = 2;

    void alertViewControllerDidDismissByCancellationPolicy(const platform::ViewControllerPtr& alert, int policy) override;
    void didDismissAlertViewController(const platform::ViewControllerPtr& alert) override;
    void cloudServiceSetupViewControllerDidDismiss(platform::CloudServiceSetupViewController& sheet) override;

protected:
    std::string trackNotAvailableMessage() const override;

private:
    bool option(const char* key) const;
    void requestAuthorizationThen(Completion next);
    void requestCloudServiceAccess(Completion next);
    void showAppleMusicSignupFlow(Completion next);
    void showSubscriptionSheet(Completion next);
    // After the sheet: the connection starts again without offers, then ends as it would have.
    void connectAgainAfterSubscriptionSheet(Completion next);
    void addToApplicationPlaylist(const std::string& productID, Completion completion);
    void finishAdd(bool added, Completion completion);
    void authorizationStep();
    void accountStep(bool granted);
    void postConnectStep();
    struct PromptLook;
    void showConnectPrompt();
    void showLinkAccountPrompt();
    void showPostConnectPrompt();
    // Makes the prompt into its slot and presents it; dress sets what is the prompt's own.
    void showPrompt(const PromptLook& look, Prompt VQUAppleMusicStreamingService::*slot,
                    std::function<void(VQUAppleMusicStreamingService&, int)> tapped,
                    const std::function<void(VQUStreamingServiceConnectViewControllerConfiguration&)>& dress = {});
    // Presents the prompt over the whole application; without a window the connection fails.
    void presentPrompt(const Prompt& prompt, const platform::Dictionary& displayExtra);
    // Dismisses the prompt, then runs next.
    void dismissPrompt(const Prompt& prompt, std::function<void()> next);
    void connectButtonTapped();
    void postConnectGotItButtonTapped();
    void linkToVarnelloAccountButtonTapped(bool createAccount);
    void finishConnection(bool success);
    void successSteps(platform::Dictionary options, Completion completion);

    Prompt preconnectViewController_;
    Prompt linkToVarnelloVC_;
    Prompt successfulConnectionViewController_;
    platform::Dictionary connectOptions_;
    Completion connectCompletionHandler_;
    std::function<void()> signupFlowCompletionHandler_;
    bool isPaidUser_ = false;
    bool canShowSignupFlowInApp_ = false;
};
