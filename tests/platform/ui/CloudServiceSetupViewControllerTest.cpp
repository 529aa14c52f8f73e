/*
 * Drives the subscription sheet through loading, presentation and its two buttons, then checks
 * what the delegate hears and what the account may do afterwards. The fixture puts a root
 * controller in a key window and drains the main queue after a load, so the asynchronous answer
 * can be compared as a plain value. Capabilities are static state on the cloud controller, so a
 * test sets them before it makes its sheet.
 */
#include "platform/ui/CloudServiceSetupViewController.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/CloudServiceController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

using Cloud = CloudServiceController;

class SheetAnswers : public CloudServiceSetupViewControllerDelegate {
public:
    void cloudServiceSetupViewControllerDidDismiss(CloudServiceSetupViewController& sheet) override {
        ++dismissals;
        // Sampled inside the callback because the order matters: the sheet must already have lost
        // its presenter when the delegate hears of the dismissal.
        stillPresented = sheet.presentingViewController() != nullptr;
    }
    int dismissals = 0;
    // Starts as true so that a callback that never comes fails the check as well.
    bool stillPresented = true;
};

class CloudServiceSetupViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    // Gives three outcomes: empty when the handler never ran, true for success without an error,
    // false for the rest. The handler writes to a local by reference, so it has to run before this
    // returns.
    std::optional<bool> load(CloudServiceSetupViewController& sheet, const Dictionary& options) {
        std::optional<bool> loaded;
        sheet.loadWithOptions(options, [&](bool ok, std::optional<Error> error) { loaded = ok && !error; });
        // Asks whether there is an answer, not what it is, so even a refusal given inside the call
        // fails here.
        EXPECT_FALSE(loaded) << "answered on the main queue, not inside the call";
        env.drain();
        return loaded;
    }
    static Dictionary subscribeOptions() {
        return {{CloudServiceSetupOptionsActionKey, Value(CloudServiceSetupActionSubscribe)},
                {StoreProductParameterAffiliateToken, Value("8pQzr")}};
    }
    // Declared first, so it is built before the window and the controller and destroyed after
    // them.
    TestEnvironment env;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 375, 667));
    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
};

// The offer loads only for the subscribe action and an account that may subscribe.
TEST_F(CloudServiceSetupViewControllerTest, LoadsOnlyASubscriptionTheAccountIsOffered) {
    // The second account can play but is not eligible, so holding some capability is not enough.
    // The last two cases keep the eligible account and vary only the action.
    const struct {
        const char* name;
        std::uint64_t capabilities;
        Dictionary options;
        bool loads;
    } cases[] = {
        {"eligible", Cloud::CapabilityMusicCatalogSubscriptionEligible, subscribeOptions(), true},
        {"not eligible", Cloud::CapabilityMusicCatalogPlayback, subscribeOptions(), false},
        {"no action", Cloud::CapabilityMusicCatalogSubscriptionEligible, {}, false},
        {"another action",
         Cloud::CapabilityMusicCatalogSubscriptionEligible,
         {{CloudServiceSetupOptionsActionKey, Value("browse")}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Cloud::setCapabilities(c.capabilities);
        auto sheet = std::make_shared<CloudServiceSetupViewController>();
        EXPECT_EQ(load(*sheet, c.options), std::optional<bool>(c.loads));
        // The options are kept even when the load is refused.
        EXPECT_EQ(sheet->options(), c.options);
    }
}

// Each button answers once, after the sheet has gone; only Subscribe changes the account.
TEST_F(CloudServiceSetupViewControllerTest, ItsButtonsDismissItAndSubscribeOnlyWhenAsked) {
    for (const long tag :
         {CloudServiceSetupViewController::kNotNowButtonTag, CloudServiceSetupViewController::kSubscribeButtonTag}) {
        const bool subscribes = tag == CloudServiceSetupViewController::kSubscribeButtonTag;
        SCOPED_TRACE(subscribes ? "subscribe" : "not now");
        // Set again on each pass, because the Subscribe button changes this shared state and a
        // pass must begin with an account that has the offer.
        Cloud::setCapabilities(Cloud::CapabilityMusicCatalogSubscriptionEligible);
        auto sheet = std::make_shared<CloudServiceSetupViewController>();
        auto answers = std::make_shared<SheetAnswers>();
        sheet->setDelegate(answers);
        ASSERT_EQ(load(*sheet, subscribeOptions()), std::optional<bool>(true));
        ASSERT_TRUE(root->presentViewController(sheet, true));
        env.drain();
        EXPECT_EQ(CloudServiceSetupViewController::shownInKeyWindow(), sheet);
        auto button = std::dynamic_pointer_cast<Button>(sheet->view()->viewWithTag(tag));
        ASSERT_TRUE(button);
        // Two touches with no drain between them act as a quick double press, which must still
        // give one dismissal.
        button->sendActionsForControlEvents(ControlEventTouchUpInside);
        button->sendActionsForControlEvents(ControlEventTouchUpInside);
        env.drain();
        EXPECT_EQ(answers->dismissals, 1);
        EXPECT_FALSE(answers->stillPresented);
        EXPECT_FALSE(root->presentedViewController());
        EXPECT_FALSE(CloudServiceSetupViewController::shownInKeyWindow());
        EXPECT_EQ(Cloud::isSubscriptionOffered(), !subscribes);
        Cloud::setAuthorizationStatus(Cloud::AuthorizationStatus::Authorized);
        std::uint64_t bits = 0;
        // The controller is a temporary destroyed at the end of this statement, while the answer
        // is read after the drain, so the request cannot count on the object staying alive.
        Cloud().requestCapabilitiesWithCompletionHandler([&](std::uint64_t b, std::optional<Error>) { bits = b; });
        env.drain();
        // The pass began with eligibility alone, so both this bit and the library one can only
        // come from subscribing.
        EXPECT_EQ((bits & Cloud::CapabilityMusicCatalogPlayback) != 0, subscribes);
        EXPECT_EQ((bits & Cloud::CapabilityAddToCloudMusicLibrary) != 0, subscribes);
    }
}

} // namespace
