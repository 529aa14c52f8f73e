#include "QuilloSDK/Quillo.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/media/AudioSession.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using platform::AudioSession;
using platform::TestEnvironment;

namespace {

// The log file's text, read back from UTF-16 (the lines written here are ASCII).
std::string logText() {
    const auto path = QuilloCommon::instance()->fileNameWithPath();
    if (!path) return {};
    std::ifstream in(*path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    for (std::size_t i = 2; i < bytes.size(); i += 2) text += bytes[i];
    return text;
}

bool logFolderEmpty(const TestEnvironment& env) {
    std::error_code error;
    return std::filesystem::is_empty(env.dataRoot() / "Documents", error) ||
           !std::filesystem::exists(env.dataRoot() / "Documents");
}

} // namespace

TEST(QuilloEventTraceTest, TheEventBitAloneRecordsButWritesNothing) {
    TestEnvironment env;
    Quillo::setLoggingOption(QuilloLoggingOptionEventTrace);
    Quillo::cacheLogContent("dropped line");
    AudioSession::sharedInstance().simulateInterruption(true);
    EXPECT_EQ(QuilloCommon::instance()->fileNameWithPath(), std::nullopt);
    EXPECT_EQ(QuilloCommon::instance()->cachedLogs(), std::nullopt);
    EXPECT_EQ(QuilloCommon::instance()->storedAudioSessionInterrupted().size(), 1u);
    Quillo::logAudioSession();
    EXPECT_FALSE(Quillo::writeCacheToFile());
    EXPECT_TRUE(logFolderEmpty(env));
}

TEST(QuilloEventTraceTest, RecordsReachTheReportOnceAndStopWithTheBit) {
    TestEnvironment env;
    Quillo::setLoggingOption(QuilloLoggingOptionDataTrace | QuilloLoggingOptionEventTrace);
    auto& session = AudioSession::sharedInstance();
    session.simulateRouteChange(5); // a reason without a text still makes a record
    session.simulateRouteChange(1);
    session.simulateInterruption(true);
    session.simulateMediaServicesLost();
    session.simulateMediaServicesReset();
    session.simulateSilenceSecondaryAudioHint(true);
    const auto common = QuilloCommon::instance();
    const auto routes = common->storedAudioSessionRouteChange();
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_EQ(routes[0].rfind("Previous Route: (", 0), 0u) << routes[0];
    EXPECT_NE(routes[0].find(", Current Route: (null) ("), std::string::npos) << routes[0];
    EXPECT_NE(routes[1].find(", Current Route: NewDeviceAvailable ("), std::string::npos) << routes[1];
    EXPECT_NE(routes[1].find(" kHz] at "), std::string::npos) << routes[1];
    EXPECT_EQ(common->storedAudioSessionInterrupted().front().rfind("Type: 1 Option: (null) Date ", 0), 0u);
    EXPECT_EQ(common->storedAudioSessionMediaServicesWereLost().front().rfind("Media Services Lost at ", 0), 0u);
    EXPECT_EQ(common->storedAudioSessionMediaServicesWereReset().front().rfind("Media Services Reset at ", 0), 0u);
    EXPECT_EQ(common->storedAudioSessionSilenceSecondaryAudioHint().front().rfind("Hint Type: 1 at ", 0), 0u);

    Quillo::cacheLogContent("QLSDK: before the report");
    Quillo::logAudioSession();
    const auto text = logText();
    const auto line = text.find("QLSDK: before the report\n");
    const auto observed = text.rfind("---- Observed Notification Values ----");
    ASSERT_NE(line, std::string::npos);
    ASSERT_NE(observed, std::string::npos);
    EXPECT_LT(line, observed);
    EXPECT_NE(text.find("QLSDK: AVAudioSessionRouteChangeNotification: (Previous Route: ", observed), std::string::npos);
    EXPECT_TRUE(common->storedAudioSessionRouteChange().empty());

    // Without the event bit nothing is recorded any more; the cached lines stay.
    Quillo::setLoggingOption(QuilloLoggingOptionDataTrace);
    Quillo::cacheLogContent("QLSDK: kept");
    session.simulateInterruption(false);
    EXPECT_TRUE(common->storedAudioSessionInterrupted().empty());
    EXPECT_EQ(common->cachedLogs(), "QLSDK: kept\n");
}

TEST(QuilloEventTraceTest, RecordsAreCapped) {
    TestEnvironment env;
    Quillo::setLoggingOption(QuilloLoggingOptionEventTrace);
    for (std::size_t i = 0; i < QuilloCommon::kMaxRecords + 20; ++i) AudioSession::sharedInstance().simulateMediaServicesReset();
    EXPECT_EQ(QuilloCommon::instance()->storedAudioSessionMediaServicesWereReset().size(), QuilloCommon::kMaxRecords);
}
