/*
 * Checks that the lyrics aligner runs only for a track with aligned lyrics and takes its time from
 * the player only while that player has the same track. The tests put a track in the fake preview
 * player, set its clock by hand and build an aligner for a track of their own. Moving the test
 * environment's time forward fires the aligner's timer, and a listener records what comes out.
 */
#include "PlayerSDK/VQDPlayerLyricsAligner.h"

#include "Classes/Model/VQDMediaContainer.h"
#include "PlayerCoordinatorFixture.h"
#include "support/LyricsFixtures.h"

namespace {

// Keeps state changes and times in separate lists, so the order of run and stop can be checked
// without the stream of times in between.
struct AlignerListener : VQDPeravoLyricsAlignerDelegate {
    void lyricsAlignerStateDidChange(VQDPeravoLyricsAligner&, bool running) override {
        events.push_back(running ? "run" : "stop");
    }
    void lyricsAlignerLookupStateDidChange(VQDPeravoLyricsAligner&, std::int32_t) override {}
    void lyricsAlignerAlignmentStateDidChange(VQDPeravoLyricsAligner&, std::int64_t s) override {
        events.push_back("alignment " + std::to_string(s));
    }
    void lyricsAlignerAlignmentTimeDidChange(VQDPeravoLyricsAligner&, double t) override { times.push_back(t); }
    std::vector<std::string> events;
    std::vector<double> times;
};

class PlayerLyricsAlignerTest : public PlayerCoordinatorTest {
protected:
    std::shared_ptr<PeravoTrack> aligned(std::optional<std::string> id) {
        return testsupport::trackWithAlignedLyrics(std::move(id), {{"A", 1}, {"B", 5}});
    }
    // Plays the track in the preview player at the given position.
    void playing(const std::shared_ptr<PeravoTrack>& track, double time) {
        load({VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview, std::shared_ptr<PeravoItem>(track))});
        play(0);
        // Set after play, so the fake reports exactly this position from then on.
        fakes.player(VQDPlayerServiceTypePreview)->time = time;
    }
    std::shared_ptr<VQDPlayerLyricsAligner> alignerFor(const std::shared_ptr<PeravoTrack>& track) {
        return VQDPeravoLyricsAligner::create<VQDPlayerLyricsAligner>(VQDMediaContainer::initWithItem(track));
    }
};

TEST_F(PlayerLyricsAlignerTest, RunsOnlyAlignedAndReportsThePlayersTimeEightTimesASecond) {
    // Without aligned lyrics, run must leave the aligner stopped.
    auto unaligned = alignerFor(testsupport::makeTrack("1"));
    EXPECT_EQ(unaligned->alignmentState(), VQDPeravoLyricsAligner::kAlignmentNotFound);
    unaligned->run();
    EXPECT_FALSE(unaligned->isRunning());
    EXPECT_FALSE(unaligned->isLiveAlignmentRunning());

    auto track = aligned("1");
    playing(track, 12.5);
    auto aligner = alignerFor(track);
    EXPECT_EQ(aligner->alignmentState(), VQDPeravoLyricsAligner::kAlignmentAligned);
    auto listener = std::make_shared<AlignerListener>();
    aligner->addListener(listener);
    aligner->stop(); // not running: nobody hears of it
    aligner->run();
    aligner->run(); // still one timer
    // One second gives eight reports, one every 0.125 s. A second timer from the repeated run
    // would make sixteen.
    env.advance(1.0);
    EXPECT_EQ(listener->times, std::vector<double>(8, 12.5));
    aligner->stop();
    env.advance(1.0);
    // Still eight after another second, so stop has ended the timer.
    EXPECT_EQ(listener->times.size(), 8u);
    EXPECT_EQ(listener->events, (std::vector<std::string>{"run", "stop"}));
}

TEST_F(PlayerLyricsAlignerTest, TheTimeIsThePlayersOnlyForTheSameTrack) {
    struct Case {
        std::optional<std::string> playingId, alignerId;
        double expected;
    };
    // Each call of aligned builds a new track, so the match is made by ID and not by object. Two
    // missing IDs count as the same track and give 42; an ID on one side only gives 0.
    for (const auto& c : {Case{"1", "1", 42}, Case{"2", "1", 0}, Case{std::nullopt, std::nullopt, 42}, Case{std::nullopt, "1", 0},
                          Case{"1", std::nullopt, 0}}) {
        playing(aligned(c.playingId), 42);
        EXPECT_EQ(alignerFor(aligned(c.alignerId))->alignmentTime(), c.expected)
            << c.playingId.value_or("-") << " " << c.alignerId.value_or("-");
    }
    EXPECT_EQ(alignerFor(testsupport::makeTrack("1"))->alignmentTime(), 0); // no aligned lyrics
}

} // namespace
