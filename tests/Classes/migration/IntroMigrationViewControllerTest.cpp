/*
 * Presents the migration screen in a real navigation stack and follows it until it dismisses
 * itself and sends its report. Presenting starts the shared migration engine; queued work then
 * runs in drain and timers move with advance, so nothing waits in real time. One test lets the
 * migration finish at once, the other holds its first step to keep the screen up.
 */
#include "Classes/migration/IntroMigrationViewController.h"
#include "Classes/migration/PRVModelMigration1.h"
#include "Classes/migration/PRVModelMigrationEngine.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace {

// Both calls go into one list, so the order of "will" and "did" is checked along with their
// number.
struct DismissRecorder : IntroMigrationViewControllerAppearanceDelegate {
    std::vector<std::string> calls;
    void migrationViewControllerWillDismiss(IntroMigrationViewController&) override { calls.push_back("will"); }
    void migrationViewControllerDidDismiss(IntroMigrationViewController&) override { calls.push_back("did"); }
};

// A first step that reports only when told, so the screen stays up.
class HeldStep : public PRVModelMigrationStepPerformerProtocol {
public:
    // Keeps the running step alive and within reach of the test. Being static, it outlives a test
    // unless TearDown resets it.
    static inline std::shared_ptr<HeldStep> current;
    void performStep() override { current = std::static_pointer_cast<HeldStep>(shared_from_this()); }
};

class IntroMigrationViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sender captures this fixture, so TearDown has to replace it before the fixture is
        // gone; a later report would otherwise call into a destroyed object.
        IntroMigrationViewController::setReportSender([this](const std::string& xml) { reports.push_back(xml); });
        window = std::make_shared<platform::Window>(platform::Screen::bounds());
        navigation = platform::NavigationController::withRootViewController(std::make_shared<platform::ViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        IntroMigrationViewController::setReportSender({});
        HeldStep::current.reset();
    }

    std::shared_ptr<IntroMigrationViewController> present() {
        auto screen = std::make_shared<IntroMigrationViewController>();
        screen->setAppearanceDelegate(recorder);
        // Presented without animation, so the screen is up when the call returns and the caller
        // can check it straight away.
        EXPECT_TRUE(navigation->presentViewController(screen, false));
        return screen;
    }

    // Declared first, so it is built before the window and the controllers and destroyed after
    // them.
    platform::TestEnvironment env;
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<platform::NavigationController> navigation;
    std::shared_ptr<DismissRecorder> recorder = std::make_shared<DismissRecorder>();
    std::vector<std::string> reports;
};

} // namespace

TEST_F(IntroMigrationViewControllerTest, StartsTheMigrationAndLeavesWithOneReportWhenItEnds) {
    auto screen = present();
    EXPECT_EQ(PRVModelMigrationEngine::sharedPRVModelMigrationEngine()->migrationState(), PRVModelMigrationEngine::Migrating);
    const auto log = platform::FileLocations::libraryDirectory() / "MigrationModel.SQLStore";
    EXPECT_FALSE(platform::FileManager::fileExists(log)) << "the screen's first frame does not wait for the log's store";
    // Runs the whole migration: the log's store is created, the steps finish and the screen is
    // dismissed, all within this call.
    env.drain();
    EXPECT_TRUE(platform::FileManager::fileExists(log));
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey(PRVModelMigration1::kRanKey));
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"will", "did"}));
    // The local pointer keeps the dismissed screen alive, so its label can still be read.
    EXPECT_EQ(screen->warningLabel()->alpha(), 0) << "a quick migration never shows the message";

    EXPECT_TRUE(reports.empty()) << "the report waits 3 s";
    env.advance(IntroMigrationViewController::kReportDelay);
    env.drain();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("<migrations"), std::string::npos);
    EXPECT_NE(reports[0].find("PRVModelMigration1_Cleanup"), std::string::npos) << "steps and events included";
}

TEST_F(IntroMigrationViewControllerTest, ALongMigrationShowsTheMessageAndStepProgressKeepsTheScreen) {
    // The factory has to be replaced before present, because presenting the screen already starts
    // the steps.
    PRVModelMigration1::setStepFactoryForTesting("PRVModelMigration1_MoveICloudSearchHistoryData",
                                                 [] { return std::make_shared<HeldStep>(); });
    auto screen = present();
    env.drain();
    ASSERT_TRUE(HeldStep::current);
    // Stops one second short of the delay, where the message must still be hidden; the next second
    // reaches it exactly and the message appears.
    env.advance(IntroMigrationViewController::kWarningDelay - 1);
    env.drain();
    EXPECT_EQ(screen->warningLabel()->alpha(), 0);
    env.advance(1);
    env.drain();
    EXPECT_EQ(screen->warningLabel()->alpha(), 1);
    EXPECT_EQ(navigation->presentedViewController(), screen);

    // Reporting lets the engine go on to the remaining steps, and the screen leaves once they are
    // done.
    HeldStep::current->report();
    env.drain();
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}
