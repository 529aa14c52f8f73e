#pragma once

#include "Classes/app/PRVAppSession.h"
#include "Classes/app/PeravoAppDelegate.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/net/PeravoAppServerClient.h"
#include "Classes/net/VQDRestartAgent.h"
#include "Classes/net/VQDUserAgent.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "Classes/ui/LoggingManager.h"
#include "Classes/ui/PeravoPlayerStatus.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "library/VQFoundation/UIDevice+VQF.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/ApplicationHost.h"
#include "platform/system/Bundle.h"
#include "platform/system/Device.h"
#include "platform/system/Locale.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Window.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A fresh process for the shell: test clock and data root, no shared objects left from an
// earlier test, nothing installed in the shell's hooks.
class AppShellTest : public ::testing::Test {
protected:
    // The launch's update check and the home page's fetch go to a refusing loopback port unless a
    // test points them elsewhere.
    AppShellTest() {
        useRefusingServer();
        noPages_.respond("/v2/", 200, "<corvane/>", "text/xml");
    }
    void useRefusingServer() {
        defaults().setObject(platform::Value("http://127.0.0.1:" + std::to_string(noServer_.port())),
                             PRVAppSession::kAPIBaseURLKey);
    }
    // The test environment resets every singleton and installed service when it starts and ends.
    ~AppShellTest() override {
        host_.reset();
        env_.drain();
    }

    // A fresh process in the middle of a test (one case of a table).
    static void resetShell() { platform::ResetRegistry::resetAll(); }

    platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }

    // Launches the shared delegate the way the platform would.
    platform::ApplicationHost& launch() {
        if (!defaults().objectForKey(PRVAppSession::kAPIBaseURLKey).isString()) useRefusingServer();
        // The home page fetches its page: an empty one, answered at once.
        if (!defaults().objectForKey(VQServerHosts::kSecureAPIBaseURLKey).isString())
            defaults().setObject(platform::Value(noPages_.url("/v2/")), VQServerHosts::kSecureAPIBaseURLKey);
        host_ = std::make_unique<platform::ApplicationHost>(PeravoAppDelegate::sharedInstance());
        EXPECT_TRUE(host_->launch());
        env_.drain();
        return *host_;
    }

    platform::TestEnvironment env_;
    testsupport::RefusingPort noServer_;
    testsupport::LoopbackServer noPages_;
    std::unique_ptr<platform::ApplicationHost> host_;
};

// Collects the names of every notification posted on the main thread while it lives (stores
// announce their saves from their own queues).
class NotificationRecorder {
public:
    NotificationRecorder()
        : observer_(platform::NotificationCenter::defaultCenter(), platform::NotificationCenter::defaultCenter().addObserver(
                                                                       "", nullptr, [this](const platform::Notification& n) {
                                                                           if (platform::RunLoop::isMainThread())
                                                                               names.push_back(n.name);
                                                                       })) {}

    int count(const std::string& name) const {
        int n = 0;
        for (const auto& posted : names) n += posted == name;
        return n;
    }

    std::vector<std::string> names;

private:
    platform::ScopedObserver observer_;
};

// Records what the delegate asks of the server client.
class FakeServerClient : public PeravoAppServerClient {
public:
    void setApiRetries(int retries) override { calls.push_back("apiRetries " + std::to_string(retries)); }
    void setImageRetries(int retries) override { calls.push_back("imageRetries " + std::to_string(retries)); }
    void pauseImageDownloader() override { calls.push_back("pause images"); }
    void unpauseImageDownloader() override { calls.push_back("unpause images"); }
    void pauseApiConnectionGroup() override { calls.push_back("pause api"); }
    void unpauseApiConnectionGroup() override { calls.push_back("unpause api"); }
    std::string apiHostName() const override { return "api.example.test"; }
    void setDefaultTrackingHostName(const std::string& host) override { calls.push_back("tracking " + host); }
    void startNetwork() override { calls.push_back("start network"); }
    void stopNetwork() override { calls.push_back("stop network"); }

    std::vector<std::string> calls;
};

class FakePlayerStatus : public PeravoPlayerStatus {
public:
    int playerState() const override { return state; }
    bool isPlaying() const override { return state == 4; }
    int state = 1;
};
