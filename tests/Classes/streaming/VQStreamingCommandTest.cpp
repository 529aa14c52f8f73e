/*
 * Runs the streaming command in-process against a local service and checks its exit codes and
 * output. SetUp points the server hosts at that service and installs the streaming hooks; each run
 * then gets its own streams and a waiter driven by the test clock.
 */
#include "Classes/streaming/VQStreamingCommand.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/streaming/StreamingInstaller.h"
#include "Classes/streaming/VQUStreamingServiceManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/TestClockWaiter.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// `varnello streaming` against the local service, whose session document offers both services.
class StreamingCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        service_ = std::make_unique<service::VarnelloService>(service::ServiceConfig{});
        // Port 0 lets the system pick a free one; start() returns the port, or nothing on failure,
        // so it is checked before use.
        auto port = service_->start(0);
        ASSERT_TRUE(port);
        ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(*port)));
        StreamingInstaller::install();
    }
    // The host override is static and would outlive this service.
    void TearDown() override { (void)VQServerHosts::setServiceOverride(std::nullopt); }

    struct Run {
        int code;
        std::string out, err;
    };
    Run run(VQStreamingCommand::Options options) {
        std::ostringstream out, err;
        VQCommandIO io{out, err, testsupport::testClockWaiter(env)};
        const int code = VQStreamingCommand::run(options, io);
        // Drained before the streams are read, so work the command left queued is done first.
        env.drain();
        return {code, out.str(), err.str()};
    }

    platform::TestEnvironment env;
    std::unique_ptr<service::VarnelloService> service_;
};

TEST_F(StreamingCommandTest, StatusAutoAddAndRefusals) {
    auto status = run({"status", ""});
    EXPECT_EQ(status.code, 0) << status.err;
    EXPECT_EQ(status.out, "active: none\navailable: spotify applemusic\nauto-add: off\n");

    auto autoAdd = run({"auto-add", "on"});
    EXPECT_EQ(autoAdd.code, 0) << autoAdd.err;
    EXPECT_NE(autoAdd.out.find("auto-add: on\n"), std::string::npos) << autoAdd.out;

    // Nothing connected: a disconnection has nothing to tell the server.
    EXPECT_EQ(run({"disconnect", ""}).code, 0);

    // Code 2 marks a refused command line: a service spelled "Spotify" rather than "spotify", an
    // auto-add value other than on or off, and an unknown action.
    const struct {
        VQStreamingCommand::Options options;
        int code;
    } refused[] = {
        {{"connect", "Spotify"}, 2},
        {{"auto-add", "maybe"}, 2},
        {{"switch", ""}, 2},
    };
    for (const auto& r : refused) EXPECT_EQ(run(r.options).code, r.code) << r.options.action << ' ' << r.options.argument;
}

} // namespace
