#include "Classes/playerscreens/mini/FloatyPlayerFixture.h"

#include "Classes/Model/PeravoQuery.h"
#include "Classes/player/VQDQueryPlayerService.h"
#include "support/AudioFixtures.h"

#include "platform/foundation/FileManager.h"

namespace {
class FloatyQueryEntryTest : public FloatyPlayerHostTest {};
} // namespace

// The recorded-search back end offers no controls view: a swipe passes over a recording in the
// queue to the entry after it, even though the recording could be played.
TEST_F(FloatyQueryEntryTest, ASwipePassesOverARecordedSearch) {
    VQDPlayerCoordinator::setPlayerServiceMaker(VQDPlayerServiceTypeQuery,
                                                [] { return std::make_shared<VQDQueryPlayerService>(); });
    auto recording = PeravoQuery::initWithDate(platform::Date(1000));
    const auto wav = env.dataRoot() / "recording.wav";
    testsupport::writeToneWav(wav, 440, 16000, 1.0);
    recording->writeAudioData(platform::FileManager::contentsOfFile(wav).value());
    ASSERT_TRUE(coordinator->playerServiceOfType(VQDPlayerServiceTypeQuery)->player()->canPlayItem(recording));
    load({VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview, testsupport::makeTrack("0")),
          VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypeQuery, recording),
          VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview, testsupport::makeTrack("2"))});
    play(0);
    floaty->nowPlayingIndexChanged();
    pan({-150, 0}, {-500, 0});
    EXPECT_EQ(floaty->nextPreviousIndex(), 2);
    EXPECT_EQ(coordinator->nowPlayingIndex(), 2);
    ASSERT_TRUE(floaty->currentControlsView());
    EXPECT_EQ(floaty->currentControlsView()->playlistIndex(), 2);
}
