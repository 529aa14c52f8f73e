#include "AppShellTestFixture.h"

#include "Classes/net/PeravoGrabber.h"
#include "Classes/net/VQDAPICenter.h"
#include "Classes/net/VQDAppServerClient.h"
#include "Classes/net/VQDDataElementBlocks.h"
#include "Classes/net/VQDImageCache.h"
#include "Classes/net/VQDImageCenter.h"
#include "Classes/net/VQDNetworkCenter.h"
#include "Classes/net/VQDXMLDocumentParserPX.h"
#include "Classes/net/VQDataCache.h"
#include "platform/foundation/FileManager.h"
#include "platform/media/AudioSession.h"
#include "platform/net/NetworkReachability.h"
#include "platform/net/ReachabilityFlags.h"
#include "platform/system/MemoryWarning.h"

#include <atomic>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// The launched application wired to the caches, the network centre and the audio session.
class AppWiringTest : public AppShellTest {
protected:
    static fs::path writeFile(const fs::path& path, const std::string& text = "bytes") {
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(AppWiringTest, EnteringTheBackgroundSavesTheDataCacheIndexAndPrunesTheImageCache) {
    platform::ApplicationHost& host = launch();
    auto imageCache = VQSession::sharedInstance()->imageCache();
    ASSERT_TRUE(imageCache);
    EXPECT_EQ(imageCache, VQSession::sharedInstance()->imageCache());
    const fs::path images = VQDImageCache::imageFolderPath();
    ASSERT_TRUE(fs::is_directory(images));

    // Three images written before the cut-off and one at it: birth times move in clock ticks,
    // so the last is rewritten until it is stamped later than the others.
    std::vector<fs::path> old;
    for (int i = 0; i < 3; ++i) old.push_back(writeFile(images / ("old" + std::to_string(i))));
    platform::Date newest = *platform::FileManager::attributesOfItem(old.back())->creationDate;
    fs::path kept;
    platform::Date keptCreated = newest;
    while (!(newest < keptCreated)) {
        fs::remove(images / "kept");
        kept = writeFile(images / "kept");
        keptCreated = *platform::FileManager::attributesOfItem(kept)->creationDate;
    }
    // The application goes to the background 15 days after the kept image was made.
    env_.clock().setNow(keptCreated.addingTimeInterval(VQDImageCache::kPruneAge));

    // The first filing saves the index at once; the second, within the minute, waits.
    auto dataCache = VQDataCache::instance();
    auto file = [&](const std::string& url) {
        auto path = dataCache->uniqueCacheFilePath();
        ASSERT_TRUE(path);
        writeFile(*path, url);
        // The completion runs on the cache's own queue.
        std::atomic<bool> filed{false};
        dataCache->cacheFileAtPath(path, url, std::nullopt, [&] { filed = true; });
        ASSERT_TRUE(env_.runUntil([&] { return filed.load(); }));
        env_.drain();
    };
    file("http://images.test/first");
    file("http://images.test/second");

    host.enterBackground();
    env_.drain();

    for (const fs::path& path : old) EXPECT_FALSE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_FALSE(VQDImageCache::isPruning());

    // A fresh start reads the second entry from the index the background wrote.
    dataCache.reset();
    VQDataCache::resetForTesting();
    auto restarted = VQDataCache::instance();
    env_.drain();
    auto bytes = restarted->dataForURL("http://images.test/second");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "http://images.test/second");
}

TEST_F(AppWiringTest, AMemoryWarningGivesBackWhatParsesKeptForLater) {
    launch();
    env_.drain(); // no parse of the launch may finish after the warning
    struct Ignorer : VQDXMLDocumentParserPXDelegate {
        void XMLDocumentParserDidFailWithError(VQDXMLDocumentParserPX&, const platform::Error&) override {}
        void XMLDocumentParserDidEndParsing(VQDXMLDocumentParserPX&) override {}
    };
    std::string xml = "<r>";
    for (int i = 0; i < 1000; ++i) xml += "<e/>";
    xml += "</r>";
    auto delegate = std::make_shared<Ignorer>();
    VQDXMLDocumentParserPX::parserWithXML(platform::Data(xml.begin(), xml.end()), delegate)->parse();
    ASSERT_GT(VQDDataElementBlocks::spareBytes(), 0u);

    platform::NotificationCenter::defaultCenter().post(platform::UIApplicationDidReceiveMemoryWarningNotification);
    EXPECT_EQ(VQDDataElementBlocks::spareBytes(), 0u);
}

TEST_F(AppWiringTest, TheCentralControllerHearsTheDefaultHostsReachability) {
    const std::string host = PeravoGrabber::kServiceDomain;
    platform::NetworkReachability::setFlagsForTesting(host, platform::kReachabilityFlagsReachable);
    PeravoAppServerClient::setCurrent(std::make_shared<VQDAppServerClient>());
    NotificationRecorder recorder;
    launch();
    auto controller = VQSession::sharedInstance()->vqController();
    ASSERT_TRUE(env_.runUntil([&] { return controller->reachabilityFlags().has_value(); }));
    EXPECT_EQ(controller->networkString(), "&network=wifi");
    EXPECT_EQ(recorder.count(kVarnelloNetworkReachabilityDidChangeNotification), 0); // the first report

    platform::NetworkReachability::setFlagsForTesting(host,
                                                      platform::kReachabilityFlagsReachable | platform::kReachabilityFlagsIsWWAN);
    ASSERT_TRUE(env_.runUntil([&] { return recorder.count(kVarnelloNetworkReachabilityDidChangeNotification) == 1; }));
    EXPECT_EQ(controller->networkString(), "&network=cell");
}

TEST_F(AppWiringTest, TheAudioSessionIsSetUpWhenTheApplicationBecomesActive) {
    auto& session = platform::AudioSession::sharedInstance();
    platform::ApplicationHost& host = launch();
    EXPECT_TRUE(session.isActive());
    EXPECT_EQ(session.category(), platform::AudioSession::kCategoryPlayAndRecord);

    // Back from the background the session is taken again.
    host.enterBackground();
    ASSERT_TRUE(session.setActive(false));
    host.enterForeground();
    env_.drain();
    EXPECT_TRUE(session.isActive());
}
