#pragma once

#include "Classes/accountui/VQUAccountCreationViewControllerDelegate.h"
#include "Classes/accountui/VQUAccountSignInViewControllerDelegate.h"
#include "Classes/accountui/VQUChooseAccountCreationSignInViewControllerDelegate.h"

#include "platform/foundation/SequenceChecker.h"
#include "platform/foundation/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class PeravoNavigationController;
class VQDGrabberOperation;
namespace platform {
class ViewController;
}

// The one way into the sign-in and create-account flow, and the owner of the server's
// registration UI configuration (cached in the defaults, with a resource plist behind it). Flow
// operations and configuration reads run on the main thread.
class VQUAccountCreationSignInManager : public VQUChooseAccountCreationSignInViewControllerDelegate,
                                        public VQUAccountSignInViewControllerDelegate,
                                        public VQUAccountCreationViewControllerDelegate,
                                        public std::enable_shared_from_this<VQUAccountCreationSignInManager> {
public:
    using Completion = std::function<void(bool)>;
    static constexpr const char* kConfigDefaultsKey = "registrationUIElementsConfigDefaultsKey";
    static constexpr const char* kConfigResourceName = "RegistrationUIElementsConfig";
    static constexpr const char* kConfigPageID = "registration";
    static constexpr double kConfigRetryInterval = 0.5;
    static constexpr unsigned kConfigMaxRetries = 5;

    // Section name to (attribute key to text).
    using PagesConfig = std::map<std::string, std::map<std::string, std::string>>;
    struct ConfigValue {
        std::optional<std::string> value;
        bool fromServer = false;
    };

    static std::shared_ptr<VQUAccountCreationSignInManager> sharedInstance();
    static void resetForTesting();

    VQUAccountCreationSignInManager();

    // Fetches the configuration page in the background; a failed fetch changes nothing.
    void retrieveUIElementsConfiguration();
    // The server's value (this launch's, else the cached one), else the plist's, key by key.
    ConfigValue uiElementConfigValue(const std::string& key, const std::string& section);
    // A text to show: the server's unchanged, the plist's localised; none when neither has it.
    std::optional<std::string> uiElementConfigText(const std::string& key, const std::string& section);

    // Shows the flow from the main navigation controller; the completion gets the result once the
    // flow is dismissed. Asked for while a flow shows, it answers NO at once and shows nothing.
    void doCreateSignInFlowWithIntroScreenWithCompletionHandler(Completion completion);
    void doCreateSignInFlowWithoutIntroScreenWithCreateAccount(bool createAccount, Completion completion);
    // The flow's endings; without a flow they do nothing.
    void dismissBarButtonTappedWithViewController(platform::ViewController& screen) override;
    void accountCreationWithDidSucceed(bool succeeded) override;
    void accountSigningInDidSucceed(bool succeeded) override;
    const std::shared_ptr<PeravoNavigationController>& navController() const { return navController_; }

    // After an account was created: offers choosing a playlist service (installed by the area that
    // has the streaming services; none: nothing is offered).
    static void setPlaylistServiceChooser(std::function<void()> chooser);

    const std::optional<PagesConfig>& serverPagesConfig() const { return serverPagesConfig_; }
    // True from a fetch's start until its answer is handled (a parsed page: until it is stored).
    bool isFetchingConfiguration() const { return fetchesUnderWay_ > 0; }

    // A dictionary of dictionaries of text, else none.
    static std::optional<PagesConfig> pagesConfigFromValue(const platform::Value& value);
    static platform::Value valueFromPagesConfig(const PagesConfig& config);

private:
    const PagesConfig& defaultPagesConfig();
    bool refuseSecondFlow(Completion& completion);
    void present(const std::shared_ptr<platform::ViewController>& first, bool intro, Completion completion);
    void endFlow(bool result, std::function<void()> followUp);

    std::shared_ptr<PeravoNavigationController> navController_;
    Completion completionHandler_;

    std::shared_ptr<VQDGrabberOperation> configOperation_;
    int fetchesUnderWay_ = 0; // main thread
    std::optional<PagesConfig> serverPagesConfig_;
    std::optional<PagesConfig> defaultPagesConfig_;
    platform::SequenceChecker sequence_;
};
