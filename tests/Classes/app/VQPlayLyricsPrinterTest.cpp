#include "Classes/app/VQPlayLyricsPrinter.h"

#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/PlayerSDK/PlayerCoordinatorFixture.h"
#include "PlayerSDK/VQDPlayerLyricsAligner.h"
#include "support/LyricsFixtures.h"

#include <sstream>

namespace {

// The printer over a back end that plays whole songs, so its service times their lyrics by the
// player's position (a streaming account's, linked and premium).
class PlayLyricsPrinterTest : public PlayerCoordinatorTest {
protected:
    void SetUp() override {
        PlayerCoordinatorTest::SetUp();
        auto hooks = coordinator->hooks();
        hooks.isPremiumUser = [] { return true; };
        coordinator->setHooks(hooks);
        VQDPlayerService::setPlayerLyricsAlignerMaker([](const std::shared_ptr<VQDMediaContainer>& container) {
            return VQDPeravoLyricsAligner::create<VQDPlayerLyricsAligner>(container);
        });
        printer = VQPlayLyricsPrinter::create(out);
    }
    void TearDown() override {
        printer.reset();
        PlayerCoordinatorTest::TearDown();
    }
    // Plays a track whose details are already known, so no lookup goes out.
    std::shared_ptr<testsupport::FakePlayer> playTrack(const std::shared_ptr<PeravoTrack>& track) {
        track->setGotMoreInfo(true);
        load({VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypeSpotify, std::shared_ptr<PeravoItem>(track))});
        play(0);
        auto player = fakes.player(VQDPlayerServiceTypeSpotify);
        player->reportState();
        env.drain();
        return player;
    }

    std::ostringstream out;
    std::shared_ptr<VQPlayLyricsPrinter> printer;
};

} // namespace

TEST_F(PlayLyricsPrinterTest, EachTimedLineIsPrintedOnceAsThePlayerReachesIt) {
    auto player = playTrack(testsupport::trackWithAlignedLyrics("7", {{"First", 1}, {"Second", 2}, {"Third", 3}}));
    ASSERT_TRUE(printer->lyricsView()->lyricsAligner());
    for (double time : {0.2, 0.6, 1.0, 1.4, 1.6, 2.6, 2.7, 3.0}) {
        player->time = time;
        env.advance(0.125);
        env.drain();
    }
    EXPECT_EQ(out.str(), "First\nSecond\nThird\n");
}
