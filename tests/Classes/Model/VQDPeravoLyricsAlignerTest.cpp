#include "Classes/Model/VQDPeravoLyricsAligner.h"
#include "Classes/Model/PeravoAlignedLyrics.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/XMLParser.h"
#include "platform/system/ApplicationDelegate.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Aligned whenever the track has synchronised lyrics; the time is fixed.
class FixedAligner : public VQDPeravoLyricsAligner {
public:
    using VQDPeravoLyricsAligner::VQDPeravoLyricsAligner;
    void run() override {
        setIsRunning(true);
        runLiveAlignment();
    }
    void stop() override {
        setIsRunning(false);
        stopLiveAlignment();
    }
    void updateAlignmentState() override {
        ++updates;
        setAlignmentState(track() && track()->lyricsAligned() ? kAlignmentAligned : kAlignmentNotFound);
    }
    double alignmentTime() override { return 7.5; }
    int updates = 0;
};

struct Listener : VQDPeravoLyricsAlignerDelegate {
    void lyricsAlignerStateDidChange(VQDPeravoLyricsAligner&, bool running) override {
        events.push_back(running ? "run" : "stop");
    }
    void lyricsAlignerLookupStateDidChange(VQDPeravoLyricsAligner&, std::int32_t s) override {
        events.push_back("lookup " + std::to_string(s));
    }
    void lyricsAlignerAlignmentStateDidChange(VQDPeravoLyricsAligner&, std::int64_t s) override {
        events.push_back("alignment " + std::to_string(s));
    }
    void lyricsAlignerAlignmentTimeDidChange(VQDPeravoLyricsAligner&, double t) override { times.push_back(t); }
    std::vector<std::string> events;
    std::vector<double> times;
};

std::shared_ptr<PeravoTrack> trackWithLyrics() {
    struct Outer : XMLParserDelegate {
        void parserDidStartElement(XMLParser& parser, const std::string& name, const std::optional<std::string>&,
                                   const std::optional<std::string>&, const platform::XMLAttributes& attributes) override {
            if (name == "track") track = PeravoTrack::initWithAttributes(attributes.dictionary(), std::nullopt, &parser);
        }
        std::shared_ptr<PeravoTrack> track;
    };
    const std::string xml = "<r><track track_id='1' track_name='Song'><aligned_lyrics offset='3' duration='60'>"
                            "<lyric text='A' start='1'/></aligned_lyrics></track></r>";
    auto outer = std::make_shared<Outer>();
    XMLParser parser(Data(xml.begin(), xml.end()));
    parser.setDelegate(outer);
    EXPECT_TRUE(parser.parse());
    return outer->track;
}

TEST(VQDPeravoLyricsAlignerTest, ListenersHearChangesOnceAndTicksWhileAligned) {
    TestEnvironment env;
    auto aligner = VQDPeravoLyricsAligner::create<FixedAligner>(VQDMediaContainer::initWithItem(trackWithLyrics()));
    EXPECT_EQ(aligner->alignmentState(), VQDPeravoLyricsAligner::kAlignmentAligned);
    auto listener = std::make_shared<Listener>();
    aligner->addListener(listener);
    aligner->addListener(listener);
    EXPECT_EQ(aligner->listenerCount(), 1u);
    {
        auto gone = std::make_shared<Listener>();
        aligner->addListener(gone);
    }
    aligner->removeListener(std::make_shared<Listener>()); // not listed: nothing changes
    EXPECT_EQ(aligner->listenerCount(), 1u);

    aligner->setLookupState(VQDPeravoLyricsAligner::kLookupIdle); // unchanged: nothing sent
    aligner->run();
    aligner->runLiveAlignment(); // a second call keeps the one timer
    env.advance(0.5);
    EXPECT_EQ(listener->times, (std::vector<double>{7.5, 7.5, 7.5, 7.5}));
    aligner->setAlignmentState(VQDPeravoLyricsAligner::kAlignmentNotFound);
    env.advance(0.125); // a change of state does not stop the ticks
    EXPECT_EQ(listener->times.size(), 5u);

    // Resigning stops a running aligner; becoming active runs it again.
    NotificationCenter::defaultCenter().post(UIApplicationWillResignActiveNotification);
    EXPECT_FALSE(aligner->isRunning());
    NotificationCenter::defaultCenter().post(UIApplicationDidBecomeActiveNotification);
    EXPECT_TRUE(aligner->isRunning());
    aligner->stop();
    NotificationCenter::defaultCenter().post(UIApplicationWillResignActiveNotification);
    NotificationCenter::defaultCenter().post(UIApplicationDidBecomeActiveNotification);
    EXPECT_FALSE(aligner->isRunning());
    EXPECT_EQ(listener->events, (std::vector<std::string>{"run", "alignment 4", "stop", "run", "stop"}));
}

TEST(VQDPeravoLyricsAlignerTest, LiveAlignmentNeedsAlignedLyricsAndMergeReevaluates) {
    TestEnvironment env;
    auto plain = PeravoTrack::initWithTrackId("1", "Song", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    auto aligner = VQDPeravoLyricsAligner::create<FixedAligner>(VQDMediaContainer::initWithItem(plain));
    EXPECT_EQ(aligner->alignmentState(), VQDPeravoLyricsAligner::kAlignmentNotFound);
    aligner->runLiveAlignment();
    EXPECT_FALSE(aligner->isLiveAlignmentRunning());

    const int before = aligner->updates;
    aligner->mergeWithVersefallTrack(nullptr);
    EXPECT_EQ(aligner->updates, before + 1);
    EXPECT_EQ(aligner->track(), plain);
    aligner->mergeWithVersefallTrack(trackWithLyrics());
    EXPECT_EQ(aligner->track(), plain); // keeps its track, takes the lyrics
    EXPECT_TRUE(plain->lyricsAligned());
    EXPECT_EQ(aligner->alignmentState(), VQDPeravoLyricsAligner::kAlignmentAligned);

    for (std::int64_t state : {0, 6}) EXPECT_FALSE(VQDPeravoLyricsAligner::alignmentStateString(state));
    EXPECT_EQ(VQDPeravoLyricsAligner::alignmentStateString(3), "NoAlignment:Cloud");
    EXPECT_EQ(VQDPeravoLyricsAligner::lookupStateString(2), "Recording");
}

} // namespace
