#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform {

class Button;
class CloudServiceSetupViewController;

// Option keys and values of the subscription sheet's load.
inline constexpr const char* CloudServiceSetupOptionsActionKey = "action";
inline constexpr const char* CloudServiceSetupActionSubscribe = "subscribe";
inline constexpr const char* StoreProductParameterAffiliateToken = "at";
inline constexpr const char* StoreProductParameterCampaignToken = "ct";

class CloudServiceSetupViewControllerDelegate {
public:
    virtual ~CloudServiceSetupViewControllerDelegate() = default;
    // The sheet has left the screen, whether the user subscribed or not.
    virtual void cloudServiceSetupViewControllerDidDismiss(CloudServiceSetupViewController& controller) = 0;
};

// The system's subscription sheet of the music service. Loading asks the store for the offer the
// options name (only the subscribe action exists); the sheet is then presented like any
// controller. Its Subscribe button subscribes the account (CloudServiceController), its Not Now
// button leaves it as it was; either dismisses the sheet, and the delegate hears once it has gone.
// Main thread; the load's handler runs on the main queue.
class CloudServiceSetupViewController : public ViewController {
public:
    using LoadHandler = std::function<void(bool loaded, std::optional<Error> error)>;
    static constexpr int kSubscribeButtonTag = 1;
    static constexpr int kNotNowButtonTag = 2;

    // The sheet on screen in the key window's chain of presented controllers, if any.
    static std::shared_ptr<CloudServiceSetupViewController> shownInKeyWindow();

    std::string className() const override { return "CloudServiceSetupViewController"; }
    void setDelegate(std::weak_ptr<CloudServiceSetupViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    // Fails when the action is not subscribe or the account is offered no subscription.
    void loadWithOptions(const Dictionary& options, LoadHandler handler);
    const Dictionary& options() const { return options_; }

    void loadView() override;
    // The user's answers, as the buttons give them.
    void subscribe();
    void notNow();

private:
    void finish(bool subscribed);

    std::weak_ptr<CloudServiceSetupViewControllerDelegate> delegate_;
    Dictionary options_;
    bool finishing_ = false;
    SequenceChecker sequence_;
};

} // namespace platform
