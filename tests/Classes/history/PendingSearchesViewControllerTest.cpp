/*
 * Drives the pending searches screen in a window, from one stored recording to its resend, cancel,
 * failure or deletion. A tap on the row starts the resender, which uploads to a local service or
 * meets a refused port. The outcome is read from the table, the history, the presenter and a count
 * of connection alerts. Most steps finish asynchronously, so the tests wait for a condition or
 * move the test clock before they check.
 */
#include "HistorySeed.h"

#include "Classes/recognition/StageFeeding.h"
#include "Classes/recognition/VQDAudioEncoderBase.h"
#include "support/AudioFixtures.h"

#include "Classes/Model/VQDSearchHistoryRecords.h"
#include "Classes/history/PendingSearchesViewController.h"
#include "Classes/history/VQUHistoryHooks.h"
#include "Classes/history/VQUPUSAsyncCoreDataDataSource.h"
#include "Classes/history/VQUPendingSearchResender.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/recognition/VQAudioSearchTransaction.h"
#include "Classes/recognition/VQSearchResultPresenter.h"
#include "Classes/ui/VQUIAlertView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Window.h"
#include "support/LoopbackServer.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

namespace {

// The shell's presenter, reduced to a record of the result pages it was asked to show.
class RecordingPresenter : public VQSearchResultPresenter {
public:
    // Returns a new empty page for any answer, so the tests can count pages without building real
    // result screens.
    platform::ViewControllerPtr resultPageForAnswer(const VQSearchResultAnswer&) override {
        return std::make_shared<platform::ViewController>();
    }
    void presentResultPage(const platform::ViewControllerPtr& page) override { shown.push_back(page); }
    bool isResultPageReady(const platform::ViewControllerPtr&) const override { return true; }
    std::vector<platform::ViewControllerPtr> shown;
};

class PendingSearchesViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A recording the service can decode: two seconds of tone in Speex.
        auto encoder = VQDAudioEncoderBase::encoderOfType("speex");
        encoder->setEncodingOptions({"speex", 8000, 8});
        // The service really decodes the upload, so the audio must be valid; the filler bytes used
        // for other seeded searches would not do.
        const StageOutput encoded = feedStage(env, encoder, 8000, pcmBytes(testsupport::toneSamples(440, 8000, 2.0)));
        ASSERT_TRUE(VQPendingSearches::storeUnsentSearch(historySeedDay(0, 15), platform::Data(encoded.bytes), 1.5f));
        VQUHistoryHooks hooks;
        hooks.showConnectionErrorAlert = [this] { ++connectionAlerts; };
        VQUHistoryHooks::install(std::move(hooks));
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        // The data source arrives some time after the window appears. Without this wait the row
        // count could be read before there is a list.
        ASSERT_TRUE(env.runUntil([&] { return screen->searchHistoryAsyncDataSource() != nullptr; }));
        screen->resender()->setHistoryDelay(1.0);
        // The presenter is shared by the whole process, so the earlier one is kept before it is
        // replaced and TearDown puts it back.
        previousPresenter = VQSearchResultPresenter::installed();
        VQSearchResultPresenter::install(presenter);
    }
    void TearDown() override { VQSearchResultPresenter::install(previousPresenter); }
    void startService() {
        service = std::make_unique<service::VarnelloService>();
        // Port 0 leaves the choice to the service, and the override then sends searches to the
        // port it reports.
        auto port = service->start(0);
        ASSERT_TRUE(port);
        ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(*port)));
    }
    long rows() { return screen->numberOfRowsInSection(*screen->tableView(), 0); }
    // The alert must be up right after the tap, with no waiting; the cancel test relies on this to
    // press its button.
    void tapFirstRow() {
        screen->tableView()->selectRowByUser({0, 0});
        ASSERT_TRUE(screen->resender()->searchAlert());
    }

    // Members are destroyed in reverse order, so the environment, declared first, outlives the
    // stores, and both outlive the screen that uses them.
    platform::TestEnvironment env;
    HistoryStoresForTest stores;
    std::unique_ptr<service::VarnelloService> service;
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>(platform::Rect{0, 0, 320, 568});
    std::shared_ptr<PendingSearchesViewController> screen = std::make_shared<PendingSearchesViewController>();
    std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();
    std::shared_ptr<VQSearchResultPresenter> previousPresenter;
    int connectionAlerts = 0;
};

} // namespace

TEST_F(PendingSearchesViewControllerTest, AResentSearchReplacesItsPendingRowASecondAfterTheAnswer) {
    startService();
    ASSERT_EQ(rows(), 1);
    tapFirstRow();
    // The transaction is dropped once the resend is over, so its absence marks the moment of the
    // answer.
    ASSERT_TRUE(env.runUntil([&] { return !screen->resender()->transaction(); }));
    ASSERT_TRUE(env.runUntil([&] { return service->recognition().uploads().size() == 1; }));
    const auto target = service->recognition().uploads()[0].target;
    EXPECT_NE(target.find("&missed=Unsent%20Search"), std::string::npos) << target;
    // This is the 1.5 stored with the recording in SetUp, printed with six decimals.
    EXPECT_NE(target.find("&prebuffer=1.500000"), std::string::npos) << target;
    // Read before the clock is advanced. The new history entry must carry the time of the answer,
    // not the time one second later when it is written, nor that of the recording.
    const platform::Date answered = platform::Date::now();
    EXPECT_EQ(rows(), 1); // the history changes a second after the answer
    env.advance(1.0);
    ASSERT_TRUE(env.runUntil([&] { return rows() == 0; }));
    auto searches = VQDSearchHistoryRecords::allQueries();
    ASSERT_TRUE(searches);
    ASSERT_EQ(searches->size(), 1u);
    EXPECT_EQ(searches->front()->when(), answered);
    EXPECT_FALSE(screen->resender()->searchAlert());
    EXPECT_EQ(connectionAlerts, 0);
    // The answer opens the page of what it found, as a first search's does.
    EXPECT_EQ(presenter->shown.size(), 1u);
}

TEST_F(PendingSearchesViewControllerTest, ACancelledOrFailedResendKeepsTheRecordAndDeselects) {
    startService();
    tapFirstRow();
    auto alert = screen->resender()->searchAlert();
    alert->tapButton(alert->cancelButtonIndex());
    EXPECT_FALSE(screen->resender()->transaction());
    EXPECT_FALSE(screen->tableView()->indexPathForSelectedRow());
    // Lets queued work run, so that a late deletion would show up in the row count.
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(rows(), 1);

    testsupport::RefusingPort refusing;
    ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(refusing.port())));
    // Set before the tap so that the new search runs with the short timeout.
    platform::UserDefaults::standardUserDefaults().setDouble(1.0, VQPendingSearches::kSearchTimeoutDefaultsKey);
    tapFirstRow();
    // Each round moves the clock by half a second and then gives the network work a chance to run.
    // It stops at the first alert, or after 40 rounds, which is 20 seconds of test time.
    for (int i = 0; i < 40 && connectionAlerts == 0; ++i) {
        env.advance(0.5);
        (void)env.runUntil([&] { return connectionAlerts > 0; }, 0.2);
    }
    EXPECT_EQ(connectionAlerts, 1);
    EXPECT_FALSE(screen->resender()->searchAlert());
    EXPECT_FALSE(screen->tableView()->indexPathForSelectedRow());
    EXPECT_EQ(rows(), 1);
}

TEST_F(PendingSearchesViewControllerTest, ASwipeDeletesThePendingSearchAndTheEmptyTextTakesItsPlace) {
    EXPECT_TRUE(screen->emptyLabel()->isHidden());
    EXPECT_EQ(screen->title(), "Pending");
    EXPECT_TRUE(screen->canEditRowAtIndexPath(*screen->tableView(), {0, 0}));
    screen->commitEditingStyleForRowAtIndexPath(*screen->tableView(), PendingSearchesViewController::kEditingStyleDelete, {0, 0});
    ASSERT_TRUE(env.runUntil([&] { return rows() == 0; }));
    // An empty list has no sections at all, not one section with zero rows.
    EXPECT_EQ(screen->numberOfSectionsInTableView(*screen->tableView()), 0);
    EXPECT_FALSE(screen->emptyLabel()->isHidden());
    // Only the first 31 characters, exactly this sentence, are compared; more text may follow.
    EXPECT_EQ(screen->emptyLabel()->text().substr(0, 31), "No searches waiting to be sent.");
}
