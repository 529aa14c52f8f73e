#include "../recognition/FreshSearchHistory.h"
#include "AppShellTestFixture.h"

#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/VQDSearchHistoryRecords.h"
#include "Classes/app/VQHeadlessApplication.h"
#include "Classes/app/VQHistoryCommand.h"
#include "Classes/app/VQRecognizeCommand.h"
#include "Classes/app/VQResendCommand.h"
#include "Classes/app/VQSearchListing.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/itempages/VQUInfoScreensHookup.h"
#include "Classes/itempages/VQUResultPagePresenter.h"
#include "Classes/itempages/VQUTrackPageViewController.h"
#include "Classes/net/VQDNetworkCenter.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/pages/SearchResultsViewController.h"
#include "Classes/recognition/VQAudioSearchTransaction.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "Classes/recognition/VQRecognitionRun.h"
#include "Classes/recognition/VQSocketFileStreamer.h"
#include "library/StreamWire/TestTls.h"
#include "platform/foundation/Hashing.h"
#include "platform/net/NetworkReachability.h"
#include "platform/net/ReachabilityFlags.h"
#include "platform/system/LocationManager.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "support/AudioFixtures.h"
#include "support/LoopbackServer.h"
#include "support/TestClockWaiter.h"
#include "tools/service/TlsListener.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <condition_variable>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr double kSampleSeconds = 1.5;

// The commands as the program runs them, on the test clock: the application is launched
// headless by the command, the service runs in-process on 127.0.0.1.
class RecognizeCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        PeravoAppServerClient::setCurrent(std::make_shared<FakeServerClient>());
        sample_ = env_.dataRoot() / "tone.wav";
        testsupport::writeToneWav(sample_, 440, 8000, kSampleSeconds);
        // The service's fixtures plus an answer that carries an error message.
        fixtures_ = env_.dataRoot() / "fixtures";
        fs::create_directories(fixtures_);
        for (const auto& entry : fs::directory_iterator(service::ResultFixtures::defaultDirectory()))
            fs::copy(entry.path(), fixtures_ / entry.path().filename(), fs::copy_options::recursive);
        std::ofstream(fixtures_ / "recognition-error-message.xml")
            << "<?xml version=\"1.0\"?><corvane search_id=\"S-err\" content_type=\"omr\" message_type=\"error\" "
               "message_persistence=\"always\" message_id=\"4\" message_title=\"Sorry\" message_text=\"Nothing to hear.\">"
               "<tracks name=\"Results\"/></corvane>";
    }

    std::uint16_t startService(const std::string& answer = "one-track") {
        service::ServiceConfig config;
        config.resources = fixtures_;
        config.recognition.answer = answer;
        service_ = std::make_unique<service::VarnelloService>(config);
        auto port = service_->start(0);
        EXPECT_TRUE(port);
        EXPECT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(port ? *port : 0)));
        return port ? *port : 0;
    }

    struct Run {
        int code;
        std::string out;
        std::string err;
    };
    // How the test clock moves while a command waits: as the shared waiter moves it, or not at
    // all, for a command that must finish without any clock time passing.
    enum class Clock { Moves, StandsStill };
    template <typename Command>
    Run runCommand(Command command, bool terminal = false, Clock clock = Clock::Moves) {
        std::ostringstream out, err;
        waited_ = 0;
        // Capture, upload and answer run on real threads; the clock follows them.
        VQCommandIO io{out, err,
                       [this, clock](const std::function<bool()>& done, double timeout) {
                           if (clock == Clock::StandsStill) return env_.runUntil(done, 60);
                           for (double t = 0; t < timeout && !done();) {
                               const double moved = testsupport::testClockTurn(env_, done);
                               t += moved;
                               waited_ += moved;
                           }
                           return done();
                       },
                       terminal};
        const int code = command(io);
        env_.drain();
        return {code, out.str(), err.str()};
    }
    Run recognize(VQRecognizeCommand::Options options, bool terminal = false, Clock clock = Clock::Moves) {
        return runCommand([&](VQCommandIO& io) { return VQRecognizeCommand::run(options, io); }, terminal, clock);
    }
    Run recognizeSample(bool json = false) { return recognize({.file = sample_, .json = json}); }

    std::vector<std::shared_ptr<PeravoQuery>> pending() { return VQDSearchHistoryRecords::pendingQueries().value(); }
    std::vector<std::shared_ptr<PeravoQuery>> history() { return VQDSearchHistoryRecords::allQueries().value(); }

    platform::TestEnvironment env_;
    FreshSearchHistory store_;
    fs::path fixtures_;
    fs::path sample_;
    std::unique_ptr<service::VarnelloService> service_;
    double waited_ = 0; // test-clock seconds the last command waited
};

// Clients that open uploads and send them at a trickle, each as fast as a slow line would
// (2 KB a second), until the end of their life; the bodies are long enough not to end first.
// Each body is its opening bytes then one piece over and over, kept whole across short sends,
// so a well-formed upload stays well-formed however the socket takes it.
class SlowUploaders {
public:
    struct Upload {
        std::string head; // request head and the body's opening bytes
        std::string piece;
    };
    SlowUploaders(std::uint16_t port, const std::vector<Upload>& uploads) {
        for (const auto& upload : uploads) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(port);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
                (void)!::send(fd, upload.head.data(), upload.head.size(), MSG_NOSIGNAL);
            streams_.push_back({fd, upload.piece, 0});
        }
        sender_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            while (!stopped_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stop_; }))
                for (Stream& stream : streams_) {
                    const std::string& piece = stream.piece;
                    const ssize_t sent =
                        ::send(stream.fd, piece.data() + stream.at, piece.size() - stream.at, MSG_NOSIGNAL | MSG_DONTWAIT);
                    if (sent > 0) stream.at = (stream.at + static_cast<std::size_t>(sent)) % piece.size();
                }
        });
    }
    ~SlowUploaders() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        stopped_.notify_all();
        sender_.join();
        for (const Stream& stream : streams_) ::close(stream.fd);
    }
    std::size_t count() const { return streams_.size(); }

private:
    struct Stream {
        int fd;
        std::string piece;
        std::size_t at; // where in the piece the next send starts
    };
    std::vector<Stream> streams_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::thread sender_;
};

// The opening of a narrowband Speex upload, as the service reads it: its 80-byte header.
std::string speexUploadHeader() {
    std::string header(80, '\0');
    auto put = [&](std::size_t at, std::int32_t value) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xff);
    };
    header.replace(0, 8, "Speex   ");
    header.replace(8, 5, "1.2.1");
    put(28, 1);    // version id
    put(32, 80);   // header size
    put(36, 8000); // rate
    put(40, 0);    // narrowband
    put(44, 4);    // bitstream version
    put(48, 1);    // channels
    put(52, -1);   // bitrate
    put(56, 160);  // frame size
    put(64, 1);    // frames a packet
    return header;
}

} // namespace

TEST_F(RecognizeCommandTest, TheSampleIsRecordedStreamedAnsweredPrintedAndKept) {
    startService();
    Run run = recognize({.file = sample_, .realtime = true}, true);
    EXPECT_EQ(run.code, VQRecognizeCommand::Found);
    EXPECT_EQ(run.out, "Harbour Lights - The Lanterns - Night Ferry\n");
    EXPECT_NE(run.err.find("\rListening: "), std::string::npos) << run.err; // progress on a terminal

    // The whole file went up as one valid Speex stream, recorded through the audio manager.
    ASSERT_TRUE(env_.runUntil([&] { return service_->recognition().uploads().size() == 1; }));
    const auto upload = service_->recognition().uploads()[0];
    EXPECT_TRUE(upload.valid) << upload.error;
    EXPECT_NEAR(upload.seconds, kSampleSeconds, 0.05);
    EXPECT_EQ(upload.target.rfind("/v2/?method=search&type=identify&lang=all&recordsPerPage=7&rate=", 0), 0u) << upload.target;

    auto stored = history();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->numResults(), 1);
    EXPECT_EQ(stored[0]->topResults()->front(), "Harbour Lights - The Lanterns");
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey("kOMRSearchId"), "6f1c2a90-0001");

    // One ID names the search everywhere: the one printed is the one listed, and the server's
    // search ID finds the same search.
    ASSERT_TRUE(stored[0]->syncID());
    const std::string id = *stored[0]->syncID();
    EXPECT_NE(run.err.find("1 track found (search " + id + ")"), std::string::npos) << run.err;
    Run listing = runCommand([](VQCommandIO& io) { return VQHistoryCommand::run(false, false, io); });
    EXPECT_EQ(listing.code, 0);
    EXPECT_NE(listing.out.find("found    Harbour Lights - The Lanterns"), std::string::npos) << listing.out;
    EXPECT_NE(listing.out.find("[" + id + "]"), std::string::npos) << listing.out;
    Run json = runCommand([](VQCommandIO& io) { return VQHistoryCommand::run(false, true, io); });
    EXPECT_NE(json.out.find("\"id\":\"" + id + "\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"serverSearchId\":\"6f1c2a90-0001\""), std::string::npos) << json.out;
    EXPECT_EQ(VQSearchListing::find(stored, "6f1c2a90-0001"), stored[0]);
    EXPECT_EQ(VQSearchListing::find(stored, id), stored[0]);
    EXPECT_EQ(VQSearchListing::find(stored, "nosuch"), nullptr);
}

namespace {

// The application's presenter, noting the page it made and whether it was on top when shown.
class NotingPresenter : public VQUResultPagePresenter {
public:
    platform::ViewControllerPtr resultPageForAnswer(const VQSearchResultAnswer& answer) override {
        page = VQUResultPagePresenter::resultPageForAnswer(answer);
        return page;
    }
    void presentResultPage(const platform::ViewControllerPtr& shown) override {
        VQUResultPagePresenter::presentResultPage(shown);
        auto navigation = VarnelloController::sharedInstance()->navigationController();
        onTop = navigation && navigation->topViewController() == shown;
    }
    platform::ViewControllerPtr page;
    bool onTop = false;
};

// Width and height from a PNG's header; zeros when the file is not a PNG.
std::pair<std::uint32_t, std::uint32_t> pngSize(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    if (in.gcount() != sizeof head || head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return {0, 0};
    auto word = [&](int at) {
        return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 | std::uint32_t(head[at + 2]) << 8 |
               head[at + 3];
    };
    return {word(16), word(20)};
}

} // namespace

TEST_F(RecognizeCommandTest, AListAnswerEndsOnItsResultsScreenWhichIsDrawnOnRequest) {
    VQUInfoScreensHookup::install();
    auto presenter = std::make_shared<NotingPresenter>();
    VQSearchResultPresenter::install(presenter);
    startService("results-with-messages");
    const fs::path png = env_.dataRoot() / "results.png";
    Run run = recognize({.file = sample_, .png = png});
    EXPECT_EQ(run.code, VQRecognizeCommand::Found) << run.err;
    // The printed result is the same as without a screen; the inline messages are the screen's.
    EXPECT_EQ(run.out, "Paper Moon Waltz - Ada Merrow - Small Hours\nPaper Moon Waltz (Live) - Ada Merrow - Live at the Quay\n");
    EXPECT_EQ(run.err, "varnello: 2 tracks found (search " + history().at(0)->syncID().value_or("?") + ")\n");
    auto screen = std::dynamic_pointer_cast<SearchResultsViewController>(presenter->page);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(presenter->onTop);
    EXPECT_TRUE(screen->resultHeaderView());
    EXPECT_TRUE(screen->resultFooterView());
    EXPECT_EQ(screen->itemList()->count(), 2u);
    const auto [width, height] = pngSize(png);
    // The phone's whole window at twice its points.
    EXPECT_EQ(width, platform::Screen::bounds().width() * VQRecognizeCommand::kDrawingScale);
    EXPECT_EQ(height, platform::Screen::bounds().height() * VQRecognizeCommand::kDrawingScale);

    // One track opens its page; a drawing that cannot be written fails the command after the
    // result was printed.
    startService("one-track");
    run = recognize({.file = sample_, .png = env_.dataRoot() / "missing" / "one.png"});
    EXPECT_EQ(run.code, VQRecognizeCommand::Failure);
    EXPECT_EQ(run.out, "Harbour Lights - The Lanterns - Night Ferry\n") << run.err;
    EXPECT_TRUE(std::dynamic_pointer_cast<VQUTrackPageViewController>(presenter->page));
}

TEST_F(RecognizeCommandTest, TheSearchIsKeptWithTheUsersPlace) {
    platform::Location madrid;
    madrid.latitude = 40.42;
    madrid.longitude = -3.70;
    platform::LocationManager::setFixedLocation(madrid);
    platform::LocationManager::setAuthorizationStatus(platform::LocationAuthorizationStatus::AuthorizedWhenInUse);
    startService();
    // The fake server client tracks no host: the service's is followed here, reachable.
    platform::NetworkReachability::setFlagsForTesting("127.0.0.1", platform::kReachabilityFlagsReachable);
    VQDNetworkCenter::sharedVQDNetworkCenter().setDefaultTrackingHostName("127.0.0.1");
    VQDNetworkCenter::sharedVQDNetworkCenter().startNetwork();
    Run run = recognizeSample();
    EXPECT_EQ(run.code, VQRecognizeCommand::Found) << run.err;
    auto stored = history();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->locationString(), "Madrid, Comunidad de Madrid");
    Run listing = runCommand([](VQCommandIO& io) { return VQHistoryCommand::run(false, false, io); });
    EXPECT_NE(listing.out.find("Harbour Lights - The Lanterns  @ Madrid, Comunidad de Madrid  ["), std::string::npos)
        << listing.out;

    // Where the geocoding service names no place, the search is kept without one.
    std::ofstream(fixtures_ / "geocoder" / "places.json") << "[{\"lat\": 40.4";
    run = recognizeSample();
    EXPECT_EQ(run.code, VQRecognizeCommand::Found) << run.err;
    stored = history();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(std::count_if(stored.begin(), stored.end(),
                            [](const auto& q) { return q->locationString() == "Madrid, Comunidad de Madrid"; }),
              1);
}

TEST_F(RecognizeCommandTest, AnswersWithoutTracksPrintTheirMessageAndExitOneAndMayBeKept) {
    struct Case {
        const char* answer;
        bool json;
        std::string out;
    };
    const Case cases[] = {
        {"error-message", false, "Sorry: Nothing to hear.\n"},
        {"error-message", true,
         "{\"message\":{\"text\":\"Nothing to "
         "hear.\",\"title\":\"Sorry\",\"type\":1},\"result\":\"message\",\"searchId\":\"S-err\","
         "\"tracks\":[]}\n"},
        {"server-message", false, "Search unavailable: We could not finish your search. Please try again.\n"},
        {"no-result", false, ""},
        {"no-result", true, "{\"result\":\"no result\",\"searchId\":\"6f1c2a90-0003\",\"tracks\":[]}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + (c.json ? " json" : ""));
        startService(c.answer);
        Run run = recognizeSample(c.json);
        EXPECT_EQ(run.code, VQRecognizeCommand::NoResult) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
    EXPECT_TRUE(history().empty());

    // Saved, a search without a match waits as pending with the answer's search ID and its audio.
    startService("no-result");
    Run saved = recognize({.file = sample_, .saveUnmatched = true});
    EXPECT_EQ(saved.code, VQRecognizeCommand::NoResult) << saved.err;
    auto kept = pending();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->pendingSearchTypeName(), "Unmatched Search");
    EXPECT_EQ(kept[0]->pendingSearchSearchId(), "6f1c2a90-0003");
    ASSERT_TRUE(kept[0]->readAudioData());
    EXPECT_FALSE(kept[0]->readAudioData()->empty());
    startService("one-track");
    Run resent = runCommand([](VQCommandIO& io) { return VQResendCommand::run(io); });
    EXPECT_EQ(resent.code, 0);
    ASSERT_TRUE(env_.runUntil([&] { return service_->recognition().uploads().size() == 1; }));
    EXPECT_NE(service_->recognition().uploads()[0].target.find("&missed=Unmatched%20Search"), std::string::npos);
    EXPECT_TRUE(pending().empty());
}

// A recording that got no audio (a file without a sample, a microphone that gave nothing) is no
// search: nothing goes to the service as if it were one, nothing is kept to send again, and the
// user is told why.
TEST_F(RecognizeCommandTest, ARecordingWithoutAudioIsNeitherSentNorKept) {
    startService();
    const fs::path empty = env_.dataRoot() / "empty.wav";
    testsupport::writeWav(empty, {}, 8000);
    Run run = recognize({.file = empty});
    EXPECT_EQ(run.code, VQRecognizeCommand::Failure);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "varnello: the search failed: no audio was recorded: nothing was sent\n");
    Run json = recognize({.file = empty, .json = true});
    EXPECT_EQ(json.code, VQRecognizeCommand::Failure);
    EXPECT_NE(json.out.find("\"error\":\"no audio was recorded: nothing was sent\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"pending\":false"), std::string::npos) << json.out;
    EXPECT_TRUE(pending().empty());
    EXPECT_TRUE(history().empty());
    for (const auto& upload : service_->recognition().uploads()) EXPECT_FALSE(upload.valid) << upload.byteCount;

    // The next search, of a file with audio, is sent and answered as ever.
    run = recognizeSample();
    EXPECT_EQ(run.code, VQRecognizeCommand::Found) << run.err;
}

TEST_F(RecognizeCommandTest, SlowUploadsOfEveryKindHeldOpenLeaveEachSearchAnswered) {
    const std::uint16_t port = startService();
    // The searches are valid Speex, frames of silence (a one-byte packet, the null mode), so the
    // service has no reason to cut any of them: only slowness could.
    std::string silence;
    for (int i = 0; i < 66; ++i) silence += std::string("\x00\x01\x00", 3);
    std::vector<SlowUploaders::Upload> uploads;
    for (int i = 0; i < 100; ++i) {
        uploads.push_back(
            {"POST /v2/?method=search&type=identify&lang=all&rate=8000 HTTP/1.1\r\nContent-Length: 10000000\r\n\r\n" +
                 speexUploadHeader(),
             silence});
        uploads.push_back({"POST /v2/events HTTP/1.1\r\nContent-Length: 10000000\r\n\r\n", std::string(200, 'x')});
    }
    SlowUploaders attack(port, uploads);
    ASSERT_TRUE(env_.runUntil([&] { return service_->openConnections() >= attack.count(); }, 20));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Run run = recognizeSample();
        EXPECT_EQ(run.code, VQRecognizeCommand::Found) << run.out << run.err;
    }
    EXPECT_EQ(service_->refusedBusy(), 0u);
    EXPECT_GE(service_->openConnections(), attack.count()) << "the slow uploads were cut before the searches ran";
}

TEST_F(RecognizeCommandTest, ARefusedConnectionFailsTheSearchAtOnceAndKeepsItPending) {
    testsupport::RefusingPort refusing;
    ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(refusing.port())));
    // At once: with the clock standing still no retry window can pass, so the failure comes from
    // the refusal itself, however slow the machine.
    Run failed = recognize({.file = sample_, .json = true}, true, Clock::StandsStill);
    EXPECT_EQ(failed.code, VQRecognizeCommand::Failure);
    EXPECT_EQ(failed.err.find("retrying"), std::string::npos) << failed.err;
    EXPECT_NE(failed.out.find("Connection refused"), std::string::npos) << failed.out;
    EXPECT_NE(failed.out.find("\"pending\":true"), std::string::npos) << failed.out;
    EXPECT_EQ(pending().size(), 1u);
}

TEST_F(RecognizeCommandTest, AFailedSearchIsKeptAsPendingAndTheResendMovesItToTheHistory) {
    testsupport::ClosingServer closing;
    const std::string host = "127.0.0.1:" + std::to_string(closing.port());
    ASSERT_TRUE(VQServerHosts::setServiceOverride(host));
    // On a terminal the wait for the server is said, with the time left to try.
    Run failed = recognize({.file = sample_, .json = true}, true);
    EXPECT_EQ(failed.code, VQRecognizeCommand::Failure);
    EXPECT_NE(failed.err.find("\rno answer from the search server " + host + ": retrying, 9 s left"), std::string::npos)
        << failed.err;
    EXPECT_NE(failed.out.find("\"pending\":true"), std::string::npos) << failed.out;
    auto kept = pending();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->pendingSearchTypeName(), "Unsent Search");
    const auto audio = kept[0]->readAudioData();
    ASSERT_TRUE(audio);

    // Nothing answers the resend either: the record stays.
    Run refused = runCommand([](VQCommandIO& io) { return VQResendCommand::run(io); });
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(pending().size(), 1u);

    startService();
    Run resent = runCommand([](VQCommandIO& io) { return VQResendCommand::run(io); });
    EXPECT_EQ(resent.code, 0) << resent.err;
    EXPECT_EQ(resent.out, "Harbour Lights - The Lanterns - Night Ferry\n");
    EXPECT_TRUE(pending().empty());
    EXPECT_EQ(history().size(), 1u);

    // The stored audio went up again as it was recorded, to the resend URL.
    ASSERT_TRUE(env_.runUntil([&] { return service_->recognition().uploads().size() == 1; }));
    const auto upload = service_->recognition().uploads()[0];
    EXPECT_TRUE(upload.valid) << upload.error;
    EXPECT_EQ(upload.byteCount, audio->size());
    EXPECT_EQ(upload.sha1, platform::Hashing::sha1Hex(*audio));
    EXPECT_NE(upload.target.find("&missed=Unsent%20Search"), std::string::npos) << upload.target;
}

TEST_F(RecognizeCommandTest, AFileThatCannotBeReadFailsWithoutKeepingAnything) {
    startService();
    const fs::path notAudio = env_.dataRoot() / "notes.txt";
    std::ofstream(notAudio) << "not audio";
    for (const fs::path& file : {notAudio, env_.dataRoot() / "missing.wav"}) {
        SCOPED_TRACE(file.string());
        Run run = recognize({.file = file});
        EXPECT_EQ(run.code, VQRecognizeCommand::Failure);
        EXPECT_NE(run.err.find(file.string()), std::string::npos) << run.err;
    }
    EXPECT_TRUE(pending().empty());
    EXPECT_TRUE(service_->recognition().uploads().empty());
}

TEST_F(RecognizeCommandTest, AFileGoesAtFileSpeedAndDecodesAsInRealTimeWithNoWaitAfterTheAnswer) {
    // A file long enough that real-time pacing shows in the wait.
    const fs::path file = env_.dataRoot() / "four-seconds.wav";
    testsupport::writeToneWav(file, 440, 8000, 4);
    startService();
    struct Case {
        bool realtime;
        double leastWait;
        double mostWait;
    } cases[] = {
        // Read as fast as it uploads: done well before the audio's length.
        {false, 0, 3.9},
        // Paced: the audio's length, then the answer is printed and kept without the second the
        // history once waited for.
        {true, 4, 4.9},
    };
    std::size_t searches = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.realtime ? "real time" : "file speed");
        Run run = recognize({.file = file, .realtime = c.realtime});
        EXPECT_EQ(run.code, VQRecognizeCommand::Found) << run.err;
        EXPECT_EQ(run.out, "Harbour Lights - The Lanterns - Night Ferry\n");
        EXPECT_GE(waited_, c.leastWait);
        EXPECT_LE(waited_, c.mostWait);
        EXPECT_EQ(history().size(), ++searches) << run.err;
    }
    ASSERT_TRUE(env_.runUntil([&] { return service_->recognition().uploads().size() == 2; }));
    const auto fast = service_->recognition().uploads()[0];
    const auto paced = service_->recognition().uploads()[1];
    ASSERT_TRUE(fast.valid && paced.valid) << fast.error << paced.error;
    EXPECT_NEAR(fast.seconds, 4, 0.05);
    EXPECT_EQ(fast.samples, paced.samples);
    EXPECT_EQ(fast.pcmSha1, paced.pcmSha1);
}

TEST_F(RecognizeCommandTest, AFileLongerThanTheMaximumSearchLengthIsCutInAudioTime) {
    const fs::path file = env_.dataRoot() / "long.wav";
    const double maximum = VQAudioSearchTransaction::kDefaultMaximumSearchLength;
    testsupport::writeToneWav(file, 440, 8000, maximum + 10);
    startService();
    Run run = recognize({.file = file});
    EXPECT_EQ(run.code, VQRecognizeCommand::Found) << run.err;
    // At file speed the wall clock never reaches the maximum: the audio's own time does.
    EXPECT_LT(waited_, maximum);
    ASSERT_TRUE(env_.runUntil([&] { return service_->recognition().uploads().size() == 1; }));
    const auto upload = service_->recognition().uploads()[0];
    EXPECT_TRUE(upload.valid) << upload.error;
    EXPECT_NEAR(upload.seconds, maximum, 0.05);
}

TEST_F(RecognizeCommandTest, TheUploadGoesOverTlsAndACertificateForAnotherHostKeepsTheSearchPending) {
    const streamwire::test::TestAuthority authority;
    struct Trust {
        explicit Trust(const std::string& pem) { VQSocketFileStreamer::setTrustedCertificatesForTesting(pem); }
        ~Trust() { VQSocketFileStreamer::setTrustedCertificatesForTesting(std::nullopt); }
    } trust(authority.certificatePem());
    const auto port = startService();
    struct Case {
        const char* name;
        std::vector<std::string> certificateNames;
        VQRecognitionRun::Outcome outcome;
        std::size_t pending;
    } cases[] = {
        {"the host's certificate", {"localhost"}, VQRecognitionRun::Outcome::Found, 0},
        {"another host's certificate", {"other.example"}, VQRecognitionRun::Outcome::Failed, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto certificate = authority.issue(c.certificateNames, {});
        service::TlsListener tls(certificate.certificatePem, certificate.keyPem);
        const auto tlsPort = tls.start(0, port);
        ASSERT_TRUE(tlsPort);
        const std::size_t uploadsBefore = service_->recognition().uploads().size();

        VQHeadlessApplication application;
        ASSERT_TRUE(application.launch());
        auto manager = VQSession::sharedInstance()->audioManager();
        ASSERT_TRUE(manager->audioIO()->setInputFile(sample_, platform::AudioCaptureUnit::Pacing::AsFastAsPossible));
        auto run = VQRecognitionRun::live(manager, "localhost");
        ASSERT_EQ(run->transaction()->urlStr().rfind("https://localhost/v2/?method=search", 0), 0u);
        // The named host, at the port the test's listener has.
        run->transaction()->setUrlStr("https://localhost:" + std::to_string(*tlsPort) +
                                      VQAudioSearchTransaction::kSearchPathAndQuery);
        run->start();
        for (double t = 0; t < VQRecognizeCommand::kMaximumWait && !run->isDone(); t += 0.1) {
            env_.advance(0.1);
            env_.runUntil([&] { return run->isDone(); }, 0.02);
        }
        ASSERT_TRUE(run->isDone());
        EXPECT_EQ(run->outcome(), c.outcome) << run->failureReason();
        EXPECT_EQ(pending().size(), c.pending);
        if (c.outcome == VQRecognitionRun::Outcome::Found) {
            ASSERT_TRUE(env_.runUntil([&] { return service_->recognition().uploads().size() == uploadsBefore + 1; }));
            const auto upload = service_->recognition().uploads().back();
            EXPECT_TRUE(upload.valid) << upload.error;
            EXPECT_NEAR(upload.seconds, kSampleSeconds, 0.05);
        } else {
            // A clear reason, and nothing reached the service.
            EXPECT_NE(run->failureReason().find("secure connection"), std::string::npos) << run->failureReason();
            EXPECT_NE(run->failureReason().find("hostname mismatch"), std::string::npos) << run->failureReason();
            EXPECT_EQ(service_->recognition().uploads().size(), uploadsBefore);
        }
        manager->audioIO()->stopCapture();
        application.terminate();
        env_.drain();
    }
}
