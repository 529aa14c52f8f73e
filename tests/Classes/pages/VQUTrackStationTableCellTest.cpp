/*
 * Checks the text that a station row shows in its artist line: the artist, a bullet and the play
 * time. One row is bound to two tracks in turn and then refreshed, so that a time left over from
 * an earlier binding or added a second time would show up in the label.
 */
#include "Classes/pages/VQUTrackStationTableCell.h"

#include "Classes/Model/PeravoTrack.h"

#include "platform/foundation/TestEnvironment.h"
#include "tests/support/FakePlayButton.h"

#include <gtest/gtest.h>

TEST(VQUTrackStationTableCellTest, TheArtistLineEndsWithThePlayTimeOnEveryBinding) {
    platform::TestEnvironment env;
    // Installed before the row is made, so that a play button requested by the row is a fake.
    VQDPlayerPlayPauseButtonInterface::installMaker(
        [](long style) { return std::make_shared<testsupport::FakePlayButton>(style); });
    auto row = VQUTrackStationTableCell::initWithItemListHost({});
    EXPECT_EQ(row->reuseIdentifier(), "VQUTrackStationTableCell");
    auto played = [](const std::string& id, const std::string& artist, const std::string& time) {
        // The five arguments after the title come down to an artist and four absent values; the
        // play time is set separately afterwards.
        auto track = PeravoTrack::initWithTrackId(id, std::string("Song ") + id, artist, std::nullopt, std::nullopt, std::nullopt,
                                                  std::nullopt);
        track->setPlayTime(time);
        return track;
    };
    row->setItem(played("1", "Mira Vale", "14:05"));
    EXPECT_EQ(row->artistLabel()->text(), "Mira Vale \u2022 14:05");
    // A reused row shows the new track's time once, not the old one's too.
    row->setItem(played("2", "Okra", "14:09"));
    EXPECT_EQ(row->artistLabel()->text(), "Okra \u2022 14:09");
    row->updateDisplay();
    EXPECT_EQ(row->artistLabel()->text(), "Okra \u2022 14:09") << "a refresh does not append twice";
}
