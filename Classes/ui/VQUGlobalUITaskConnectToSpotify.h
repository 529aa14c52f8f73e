#pragma once

#include "Classes/ui/VQUConnectToSpotifyServices.h"
#include "Classes/ui/VQUGlobalUITask.h"
#include "Classes/ui/VQUGlobalUITaskConnectToSpotifyDelegate.h"
#include "Classes/ui/VQUStreamingServiceConnectViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The app-wide task that links the user's streaming account: an account prompt when the user is
// signed out, the authorisation with a progress record meanwhile, then a success popup or a
// failure alert. Main thread only.
//
// The global task controller submits it, runs start() and hears the end through the flags; the
// completion set here is the starter's own and runs once as well, when the task ends either way.
class VQUGlobalUITaskConnectToSpotify : public VQUGlobalUITask {
public:
    enum FlowState { Idle = 0, AccountPrompt = 1, Authorising = 2 };
    static constexpr long kFailureAlertTag = 2;
    static constexpr long kConnectSpotifyTaskProgressType = 9;

    explicit VQUGlobalUITaskConnectToSpotify(std::shared_ptr<VQUConnectToSpotifyServices> services,
                                             std::optional<std::string> trackIDToAddAfterConnection = std::nullopt);

    // What the global task controller reads.
    long executionType() const override { return 0; }
    long userInteractionType() const override { return 1; }
    bool persistsAfterFastAppSwitchingTimeout() const override { return false; }
    std::vector<VQUGlobalUITaskClass> internalGlobalUITaskClasses() const override {
        return {VQUGlobalUITaskClass::of<VQUGlobalUITaskConnectToSpotify>()};
    }

    // The delegate is held strongly, as the streaming service that starts the task expects.
    void setDelegate(std::shared_ptr<VQUGlobalUITaskConnectToSpotifyDelegate> delegate) { delegate_ = std::move(delegate); }
    void setCompletionBlock(std::function<void()> completion) { completion_ = std::move(completion); }
    const std::optional<std::string>& trackIDToForAddingAfterConnection() const { return trackID_; }

    void start() override;
    void connectToSpotify();
    void showVQAccountRequiredPopup();
    void linkToVarnelloAccountUserTappedCreateButton();
    void linkToVarnelloAccountUserTappedSignInButton();
    void continueConnectingToSpotifyAfterUserLoggedIn();
    void showSuccessfullyConnectedPopup();
    void spotifySuccessfullyConnectedGotItButtonTapped();
    void alertViewDidDismissWithButtonIndex(long alertTag, long buttonIndex);
    // Window controller calls: before an alert closes by a tap outside it, after it has closed.
    void alertViewControllerWillDismissByCancellationPolicy(const platform::ViewControllerPtr& controller);
    void didDismissAlertViewController(const platform::ViewControllerPtr& controller);
    void cancelAnimated(bool animated) override;

    bool isUIConnectingToSpotify() const { return flowState_ == AccountPrompt || flowState_ == Authorising; }
    FlowState flowState() const { return flowState_; }

    const std::shared_ptr<VQUStreamingServiceConnectViewController>& currentSpotifyLinkToVarnelloVC() const { return linkVC_; }
    const std::shared_ptr<VQUStreamingServiceConnectViewController>& successfulSpotifyConnectionViewController() const {
        return successVC_;
    }
    bool isShowingFailureAlert() const { return failureAlertShown_; }
    const std::optional<std::string>& connectToSpotifyTaskProgressIdentifier() const { return progressIdentifier_; }

private:
    void attemptToConnectToSpotify();
    void authorisationCompleted(bool success, std::optional<long> errorCode,
                                const std::shared_ptr<VQUGlobalUITaskConnectToSpotifyDelegate>& notedDelegate);
    void removeProgressRecord();
    std::weak_ptr<VQUGlobalUITaskConnectToSpotify> weakSelf() {
        return std::static_pointer_cast<VQUGlobalUITaskConnectToSpotify>(weak_from_this().lock());
    }
    void finishTask();
    void cancelBase();
    platform::ViewPtr makeButtonArea(bool single);
    void present(const std::shared_ptr<VQUStreamingServiceConnectViewController>& controller, const std::string& subscription);
    std::string streamingServiceType() const { return "spotify"; }
    std::string subscriptionType() const;

    std::shared_ptr<VQUConnectToSpotifyServices> services_;
    std::optional<std::string> trackID_;
    std::shared_ptr<VQUGlobalUITaskConnectToSpotifyDelegate> delegate_;
    std::function<void()> completion_;
    std::shared_ptr<VQUStreamingServiceConnectViewController> linkVC_;
    std::shared_ptr<VQUStreamingServiceConnectViewController> successVC_;
    bool failureAlertShown_ = false;
    unsigned failureAlertGeneration_ = 0; // a cleared alert delegate ignores late calls
    std::optional<std::string> progressIdentifier_;
    FlowState flowState_ = Idle;
};
